/*
 * Plays the main menu in and out around the tank, the floor, the logos and the skyline. Show()
 * starts several endless loops (tank, swipe glow, second logo), and the menu counts as shown only
 * once the second logo has landed. Hide() must kill those loops before it sends the same objects
 * elsewhere, since they never finish by themselves. The Player and the skyline may be absent, and
 * the steps that need them are then skipped.
 */
#include "ui/MainMenuView.h"

#include <algorithm>

#include <engine/core/Fields.h>
#include <engine/core/SceneObject.h>
#include <engine/tween/Tweens.h>
#include <engine/ui/CanvasGroup.h>
#include <engine/ui/Image.h>
#include <engine/ui/RectTransform.h>
#include <engine/ui/Text.h>
#include <engine/ui/UiTweens.h>

#include "field/Player.h"
#include "field/Skyline.h"
#include "ui/ViewTools.h"

namespace zamborra {

namespace {
using engine::Ease;
using engine::UiTweens;

// Gives null both for a missing object and for one without a Skyline component, so callers need a
// single test.
Skyline* CurrentSkylineOf(engine::SceneObject* skyline) {
  return skyline ? skyline->GetComponent<Skyline>() : nullptr;
}

// Moves the tank along one world axis (0 x, 1 y). Its steering target moves with it, so the tank's own
// glide after the finger never pulls against the tween.
engine::Tween TankMove(Player& player, int axis, float to, float duration) {
  engine::Transform& tank = player.transform();
  return engine::Tweens::Of(player.engine())
      .To<float>(
          engine::TweenTarget(tank),
          [&tank, axis] { return axis == 0 ? tank.Position().x : tank.Position().y; },
          [&player, &tank, axis](float v) {
            // Reads the position afresh at each step and changes one axis, so a move along y keeps
            // whatever x the tank has.
            engine::Vector3 p = tank.Position();
            (axis == 0 ? p.x : p.y) = v;
            tank.SetPosition(p);
            player.targetPos = p;
          },
          to, duration);
}
}  // namespace

void MainMenuView::Deserialize(const engine::Fields& f) {
  f.RequiredRef("content", content_);
  f.RequiredRef("logo1", logo1_);
  f.RequiredRef("logo2", logo2_);
  f.RequiredRef("floor", floor_);
  f.RequiredRef("floorImage", floorImage_);
  f.RequiredRef("subLogo", subLogo_);
  f.RequiredRef("swipeBar", swipeBar_);
  f.RequiredRef("swipeGlow", swipeGlow_);
  f.RequiredRef("levelAndBest", levelAndBest_);
  f.RequiredRef("social", social_);
  f.RequiredRef("best", best_);
  f.RequiredRef("level", level_);
  // The skyline and the settings button are optional, so they may stay null and are tested before
  // use.
  f.Ref("currentSkyline", currentSkyline_);
  f.Ref("settingsButton", settingsButton_);
  f.Get("tankMenuPosition", tankMenuPosition_);
  f.Get("tankPlayY", tankPlayY_);
  f.Get("settingsAboveFloor", settingsAboveFloor_);
}

void MainMenuView::Start() {
  if (currentSkyline_) currentSkyline_->SetActive(true);
}

void MainMenuView::StopTweens() {
  auto& tweens = engine::Tweens::Of(engine());
  if (Player::Instance) tweens.KillObject(Player::Instance->object());
  tweens.KillObject(swipeGlow_->object());
}

void MainMenuView::ShowContent() {
  content_->SetActive(true);
}

void MainMenuView::Show() {
  auto& tweens = engine::Tweens::Of(engine());
  // Clears the loops of an earlier Show(), or two of them would pull on the tank and the glow at
  // once.
  StopTweens();

  if (Player* player = Player::Instance) {
    player->transform().SetPosition(tankMenuPosition_);
    player->targetPos = tankMenuPosition_;
    // The first move takes the tank to x = -3 in 0.5 s. The loop starts there and swings between
    // -3 and 3, taking 1.2 s each way.
    TankMove(*player, 0, -3.0f, 0.5f).SetEase(Ease::InOutSine).OnComplete([player] {
      TankMove(*player, 0, 3.0f, 1.2f).SetEase(Ease::InOutSine).SetLoops(-1, engine::LoopType::Yoyo);
    });
  }

  swipeBar_->object().SetActive(true);
  if (settingsButton_) {
    settingsButton_->SetActive(true);
    // It stands on the menu's floor line, which the floor fit raises on a tall screen.
    if (auto* gear = settingsButton_->GetComponent<engine::RectTransform>())
      gear->SetAnchoredY(floor_->Size().y + kMenuFloorY + settingsAboveFloor_);
  }
  // Same pattern as the tank: a short run from -50 to the left end at -290, then an endless sweep
  // of 580 units between -290 and 290.
  swipeGlow_->SetAnchoredPosition({-50.0f, 0.0f});
  engine::RectTransform* glow = swipeGlow_;
  UiTweens::AnchorPosX(*glow, -290.0f, 0.4f).SetEase(Ease::InOutSine).OnComplete([glow] {
    UiTweens::AnchorPosX(*glow, 290.0f, 1.2f).SetEase(Ease::InOutSine).SetLoops(-1, engine::LoopType::Yoyo);
  });

  ViewTools::SetYNow(*floor_, kMenuFloorY);
  if (Skyline* skyline = CurrentSkylineOf(currentSkyline_)) skyline->MoveDown();

  UiTweens::Fade(*levelAndBest_, 1.0f, 0.2f).SetDelay(0.55f);
  social_->SetBlocksRaycasts(true);
  UiTweens::Fade(*social_, 1.0f, 0.2f).SetDelay(0.55f);
  tweens.Scale(logo1_->transform(), 1.0f, 0.33f).SetEase(Ease::OutBack).SetDelay(0.33f);
  engine::RectTransform* logo = logo2_;
  // The logo lands after 0.8 + 0.5 = 1.3 s, and only then does the state become Menu. It goes on
  // bobbing between -10 and 0.
  UiTweens::AnchorPosY(*logo, -10.0f, 0.5f).SetEase(Ease::OutBack).SetDelay(0.8f).OnComplete([this, logo] {
    ViewTools::SetState(GameState::Menu);
    shown_ = true;
    UiTweens::AnchorPosY(*logo, 0.0f, 1.0f).SetEase(Ease::InOutSine).SetLoops(-1, engine::LoopType::Yoyo);
  });
}

void MainMenuView::Hide() {
  auto& tweens = engine::Tweens::Of(engine());
  shown_ = false;
  StopTweens();
  // Besides the bobbing, this drops an unfinished landing, whose end action would set the Menu
  // state and shown_ after the menu has gone.
  tweens.KillObject(logo2_->object());

  if (Player* player = Player::Instance) {
    // The sideways loop was stopped above, so the tank rises to its play height at the x where it
    // happened to be.
    TankMove(*player, 1, tankPlayY_, 0.33f).SetEase(Ease::OutBack).OnComplete([player] {
      // Hands the landing point to the player once the tween no longer moves the tank.
      player->SetPosition(player->transform().Position());
    });
  }

  swipeBar_->object().SetActive(false);
  if (settingsButton_) settingsButton_->SetActive(false);

  tweens.KillObject(floor_->object());
  UiTweens::AnchorPosY(*floor_, 0.0f, 0.33f).SetEase(Ease::OutBack);
  if (Skyline* skyline = CurrentSkylineOf(currentSkyline_)) skyline->MoveUp();

  // The wait matches the 0.33 s of the tank and floor moves, so these texts go last.
  UiTweens::Fade(*levelAndBest_, 0.0f, 0.1f).SetDelay(0.33f);
  social_->SetBlocksRaycasts(false);  // no sign-in or share in the middle of a level
  UiTweens::Fade(*social_, 0.0f, 0.1f);
  tweens.Scale(logo1_->transform(), 0.0f, 0.33f).SetEase(Ease::InBack);
  UiTweens::AnchorPosY(*logo2_, LogoHiddenY(), 0.33f);
}

float MainMenuView::LogoHiddenY() const {
  // 1000 clears the reference canvas (1920 tall); a taller canvas moves the top out by half its extra.
  const engine::SceneObject* menu = logo2_->object().Parent();
  const auto* rect = menu ? menu->GetComponent<engine::RectTransform>() : nullptr;
  // Without a parent rectangle the reference height is assumed, which adds nothing.
  const float height = rect ? rect->rect().height : kReferenceHeight;
  // A canvas 2340 tall has 420 extra, so the logo goes to 1000 + 210 = 1210. A shorter canvas is
  // held at 1000 by the max.
  return kLogoHiddenY + std::max(0.0f, height - kReferenceHeight) * 0.5f;
}

void MainMenuView::SetLevel(int levelIndex) {
  level_->SetText("LEVEL " + std::to_string(levelIndex + 1));
}

void MainMenuView::SetBest(const std::string& best) {
  ViewTools::SetLaidOutText(*best_, best);
}

void MainMenuView::SetLogoAndFloor(const std::string& floorSprite, const std::string& logoSprite) {
  floorImage_->SetSprite(floorSprite);
  subLogo_->SetSprite(logoSprite);
}

void MainMenuView::SetCurrentSkyline(engine::SceneObject& skyline) {
  // The old skyline is hidden before its pointer is replaced. The new one is only remembered here,
  // not switched on, and must stay alive while this view points to it.
  if (currentSkyline_) currentSkyline_->SetActive(false);
  currentSkyline_ = &skyline;
}

const std::string& MainMenuView::LevelText() const {
  return level_->text();
}

}  // namespace zamborra
