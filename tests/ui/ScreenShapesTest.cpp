#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include <engine/core/SceneObject.h>
#include <engine/render/Rect.h>
#include <engine/render/Screen.h>
#include <engine/sdk/PublisherSdk.h>
#include <engine/ui/Button.h>
#include <engine/ui/CanvasGroup.h>
#include <engine/ui/Image.h>
#include <engine/ui/LayoutRebuilder.h>
#include <engine/ui/Mask.h>
#include <engine/ui/RectTransform.h>
#include <engine/ui/Text.h>

#include "game/GameManager.h"
#include "support/GameTestScene.h"
#include "ui/UIManager.h"

namespace zamborra {
namespace {

// The phone and tablet shapes the screens are laid out for: 9:16 at two densities, 9:20, 9:21, 3:4.
struct Shape {
  int width, height;
};
constexpr Shape kShapes[] = {{540, 960}, {1080, 1920}, {720, 1600}, {1080, 2520}, {1200, 1600}};

// The game scene on a screen of one shape, its menu shown.
class OnShape {
 public:
  explicit OnShape(Shape shape) : shape_(shape) {
    engine::Screen::Of(t.engine()).width = shape.width;
    engine::Screen::Of(t.engine()).height = shape.height;
    engine::PublisherSdk::Of(t.engine()).SetAutoConsent(true);
    engine::PublisherSdk::Of(t.engine()).SetFill(false);
    t.prefs().SetInt("TimesPLayed", 1);  // a later start: the menu shows its content
    t.LoadGameScene();
    t.Seconds(3.0);
  }
  engine::SceneObject& Object(const std::string& path) {
    engine::SceneObject* o = t.scene().Find(path);
    if (!o) throw std::runtime_error("no " + path);
    return *o;
  }
  // On screen, in pixels with the origin at the lower left, the layout groups laid out as for drawing.
  engine::Rect Box(const std::string& path) {
    engine::LayoutRebuilder::RebuildAll(t.scene());
    return Object(path).GetComponent<engine::RectTransform>()->ScreenRect();
  }
  // Drawn and not faded out.
  bool Shows(const std::string& path) {
    engine::SceneObject& o = Object(path);
    return o.activeInHierarchy() && engine::CanvasGroup::AlphaAt(o) > 0.01f;
  }
  bool OnScreen(const engine::Rect& r) const {
    return r.x >= -0.5f && r.y >= -0.5f && r.xMax() <= shape_.width + 0.5f &&
           r.yMax() <= shape_.height + 0.5f;
  }
  // What of it is drawn: its box cut to the masks above it.
  engine::Rect Drawn(engine::SceneObject& o) {
    engine::Rect r = o.GetComponent<engine::RectTransform>()->ScreenRect();
    for (engine::SceneObject* up = o.Parent(); up; up = up->Parent())
      if (up->GetComponent<engine::Mask>())
        r = engine::Rect::Intersect(r, up->GetComponent<engine::RectTransform>()->ScreenRect());
    return r;
  }
  static bool Overlap(const engine::Rect& a, const engine::Rect& b) {
    const engine::Rect i = engine::Rect::Intersect(a, b);
    return i.width > 0.5f && i.height > 0.5f;
  }

  testing::GameTestScene t;

 private:
  Shape shape_;
};

const std::string kSocial = "Canvas/MainMenu/Social/";
const std::string kGear = "Canvas/MainMenu/SettingsButton";

// On tall phones the social controls stayed at the top while the logo moved down with the screen's
// middle, and the gear stayed at the bottom while the floor rose under it.
TEST(ScreenShapesTest, TheMenuControlsKeepClearOfTheLogoAndTheFloorOnEveryShape) {
  for (const Shape& shape : kShapes) {
    SCOPED_TRACE(::testing::Message() << shape.width << "x" << shape.height);
    OnShape s(shape);
    // The title's letters fill its box but for the lowest quarter, its shadow.
    const engine::Rect title = s.Box("Canvas/MainMenu/Logo1/Title");
    for (const char* control : {"Left/SignIn", "Left/Leaderboard", "Right/Share"}) {
      SCOPED_TRACE(control);
      const engine::Rect box = s.Box(kSocial + control);
      EXPECT_TRUE(s.OnScreen(box));
      EXPECT_LE(box.yMax(), title.y + title.height * 0.25f);
    }
    const engine::Rect gear = s.Box(kGear);
    EXPECT_TRUE(s.OnScreen(gear));
    EXPECT_GT(gear.y, s.Box("Canvas/Floor").yMax()) << "the gear stands on the floor line";
    // The swipe hint read "OSWIPE" on a bright ring of the skyline: it has a dark backing of its own.
    const engine::Rect label = s.Box("Canvas/MainMenu/SwipeBar/Label");
    const engine::Rect back = s.Box("Canvas/MainMenu/SwipeBar/LabelBack");
    const auto* text = s.Object("Canvas/MainMenu/SwipeBar/Label").GetComponent<engine::Text>();
    const float perUnit =
        label.width /
        s.Object("Canvas/MainMenu/SwipeBar/Label").GetComponent<engine::RectTransform>()->rect().width;
    EXPECT_TRUE(back.Contains(label.center()));
    EXPECT_GE(back.width, text->PreferredSize().x * perUnit);
    EXPECT_GE(back.height, text->PreferredSize().y * perUnit);
  }
}

// With a drawer open the level, best score, swipe hint and gear showed between the drawer and its tabs
// and under its totals; they go while a menu is open and come back, the gear taking taps again, when
// it closes.
TEST(ScreenShapesTest, AnOpenDrawerShowsNothingOfTheMenuBetweenItsMenuAndItsTabsAndTotals) {
  const std::string menuParts[] = {"Canvas/MainMenu/Container/LevelHighscore/Best",
                                   "Canvas/MainMenu/SwipeBar/Label",
                                   kGear,
                                   kSocial + "Left/SignIn/Label",
                                   kSocial + "Left/Leaderboard/Label",
                                   kSocial + "Right/Share/Label"};
  const std::string drawerParts[] = {"Canvas/Drawer/TabBar/Tab0", "Canvas/Drawer/TabBar/Tab1",
                                     "Canvas/Drawer/TabBar/Tab2", "Canvas/Drawer/TabBar/Coins",
                                     "Canvas/Drawer/TabBar/Diamonds"};
  for (const Shape& shape : kShapes) {
    SCOPED_TRACE(::testing::Message() << shape.width << "x" << shape.height);
    OnShape s(shape);
    for (int tab = 0; tab < 3; ++tab) {
      SCOPED_TRACE(::testing::Message() << "tab " << tab);
      if (tab == 0) UIManager::Instance->ShowUpgradeMenu();
      if (tab == 1) UIManager::Instance->ShowCustomizationMenu();
      if (tab == 2) UIManager::Instance->ShowChallengesMenu();
      s.t.Seconds(1.0);
      ASSERT_EQ(UIManager::Instance->OpenMenu(), tab);
      // The band of the screen between the drawer's menu and its tabs, across the drawer.
      const engine::Rect drawer = s.Box("Canvas/Drawer");
      const float tabsTop = s.Box("Canvas/Drawer/TabBar/Tab0").yMax();
      const engine::Rect gap{drawer.x, tabsTop, drawer.width, drawer.y - tabsTop};
      for (const std::string& menu : menuParts) {
        if (!s.Shows(menu)) continue;
        EXPECT_FALSE(OnShape::Overlap(s.Box(menu), gap)) << menu << " between the drawer and its tabs";
        for (const std::string& part : drawerParts)
          EXPECT_FALSE(OnShape::Overlap(s.Box(menu), s.Box(part))) << menu << " over " << part;
      }
      UIManager::Instance->HideAllMenus();
      s.t.Seconds(1.0);
      EXPECT_TRUE(s.Shows(kGear));
      EXPECT_TRUE(engine::CanvasGroup::BlocksRaycastsAt(s.Object(kGear)));
    }
  }
}

// On a 3:4 tablet the canvas is wider than the drawer: the carousels' side cells and the skyline
// shop's pages spilled out of it onto the sign-in, scores and share controls beside it.
TEST(ScreenShapesTest, TheCustomizationScreenDrawsNothingOutsideTheDrawer) {
  const std::string lists[] = {"Canvas/Drawer/Customization/Menu/Tank/TopRow/Cells",
                               "Canvas/Drawer/Customization/Menu/Tank/BottomRow/Cells",
                               "Canvas/Drawer/Customization/Menu/Skylines/List/Content"};
  for (const Shape& shape : kShapes) {
    SCOPED_TRACE(::testing::Message() << shape.width << "x" << shape.height);
    OnShape s(shape);
    UIManager::Instance->ShowCustomizationMenu();
    s.t.Seconds(1.0);
    const engine::Rect drawer = s.Box("Canvas/Drawer");
    for (const bool skylines : {false, true}) {
      if (skylines) {
        ASSERT_TRUE(
            s.Object("Canvas/Drawer/Customization/Menu/TabSwitch").GetComponent<engine::Button>()->Click());
        s.t.Seconds(1.0);
      }
      int seen = 0;
      for (const std::string& list : lists) {
        std::vector<engine::Image*> images;
        s.Object(list).GetComponentsInChildren<engine::Image>(images);
        for (engine::Image* image : images) {
          const engine::Rect drawn = s.Drawn(image->object());
          if (!image->object().activeInHierarchy() || drawn.width <= 0.5f || drawn.height <= 0.5f) continue;
          ++seen;
          EXPECT_GE(drawn.x, drawer.x - 0.5f) << image->object().Path();
          EXPECT_LE(drawn.xMax(), drawer.xMax() + 0.5f) << image->object().Path();
        }
      }
      EXPECT_GT(seen, 0);
    }
  }
}

}  // namespace
}  // namespace zamborra
