#include "ui/DrawerView.h"

#include <engine/core/Fields.h>
#include <engine/core/SceneObject.h>
#include <engine/tween/Tweens.h>
#include <engine/ui/CanvasGroup.h>
#include <engine/ui/Image.h>
#include <engine/ui/RectTransform.h>
#include <engine/ui/UiTweens.h>

#include "field/AspectRatioCheck.h"
#include "ui/DrawerMenu.h"
#include "ui/NavigationTab.h"
#include "ui/ViewTools.h"

namespace zamborra {

namespace {
using engine::Ease;
using engine::UiTweens;

constexpr float kDrawerHidden = 1900.0f;
constexpr float kDrawerClosed = 1300.0f;
constexpr float kDrawerOpen = 0.0f;

// Where the main menu's lower area goes while a tab is open, on ordinary and on tall screens, and
// whether the drawer's background shows behind the menu.
struct TabLayout {
  float mainY;
  float mainYTall;
  bool background;
};
constexpr TabLayout kTabLayouts[DrawerView::kTabCount] = {
    {-1300.0f, -1200.0f, true},   // upgrades: the closed drawer's place
    {-1300.0f, -1300.0f, false},  // customization: its screen has its own background
    {-1000.0f, -900.0f, true},    // challenges: a shorter list
};

bool TallScreen() {
  return AspectRatioCheck::Instance && AspectRatioCheck::Instance->isIPhoneX;
}
}  // namespace

void DrawerView::Deserialize(const engine::Fields& f) {
  f.RequiredRef("drawer", drawer_);
  f.RequiredRef("background", background_);
  f.RequiredRef("mainContainer", main_);
  f.RequiredRef("blocker", blocker_);
  f.RequiredRefs("tabs", tabs_);
  f.Refs("belowDrawer", below_);
  if (tabs_.size() != kTabCount) f.Fail("tabs", "the tab bar has three tabs");
  // CustomizationUIManager and DailyChallengesUIManager plug in here as their tabs' menus.
  f.Ref("upgradesMenu", menus_[kUpgrades]);
  f.Ref("customizationMenu", menus_[kCustomization]);
  f.Ref("challengesMenu", menus_[kChallenges]);
}

float DrawerView::MainLow() const {
  return TallScreen() ? kTabLayouts[kUpgrades].mainYTall : kTabLayouts[kUpgrades].mainY;
}

void DrawerView::Move(float drawerY, float mainY) {
  UiTweens::AnchorPosY(*drawer_, drawerY, 0.33f).SetEase(Ease::OutBack);
  UiTweens::AnchorPosY(*main_, mainY, 0.2f).SetEase(Ease::OutBack);
}

void DrawerView::FadeBelow(bool shown) {
  for (engine::CanvasGroup* group : below_) {
    group->SetBlocksRaycasts(shown);
    engine::Tweens::Of(engine()).Kill(engine::TweenTarget(*group));
    UiTweens::Fade(*group, shown ? 1.0f : 0.0f, shown ? 0.2f : 0.1f);
  }
}

void DrawerView::ShowBar() {
  Move(kDrawerClosed, MainLow());
}

void DrawerView::HideBar() {
  UiTweens::AnchorPosY(*drawer_, kDrawerHidden, 0.33f).SetEase(Ease::InBack);
}

void DrawerView::SetBlocking(bool on) {
  blocker_->object().SetActive(on);
}

void DrawerView::SetActiveTab(int index, bool turnOffAll) {
  for (std::size_t i = 0; i < tabs_.size(); ++i)
    tabs_[i]->SetActive(static_cast<int>(i) == index && !turnOffAll);
}

void DrawerView::Open(int tab) {
  if (ViewTools::StateIs(GameState::Playing)) return;
  const TabLayout& layout = kTabLayouts[tab];
  background_->SetActive(layout.background);
  Move(kDrawerOpen, TallScreen() ? layout.mainYTall : layout.mainY);
  UiTweens::Fade(*blocker_, 0.3f, 0.25f);
  // The other tabs' menus go at once.
  for (int i = 0; i < kTabCount; ++i)
    if (i != tab && menus_[i]) menus_[i]->HideMenu();
  SetActiveTab(tab, false);
  FadeBelow(false);
  openMenu_ = tab;
  if (menus_[tab]) menus_[tab]->ShowMenu();
}

void DrawerView::CloseTab(int tab) {
  // A menu may animate its screen out first; it closes the drawer when done. A tab without one closes
  // at once.
  if (menus_[tab])
    menus_[tab]->CloseMenu([this] { Close(); });
  else
    Close();
}

void DrawerView::Close() {
  background_->SetActive(true);
  for (DrawerMenu* menu : menus_)
    if (menu) menu->HideMenu();
  Move(kDrawerClosed, MainLow());
  UiTweens::Fade(*blocker_, 0.0f, 0.1f);
  SetActiveTab(kUpgrades, true);
  if (openMenu_ >= 0) FadeBelow(true);
  openMenu_ = -1;
}

}  // namespace zamborra
