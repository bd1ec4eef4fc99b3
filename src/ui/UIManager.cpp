#include "ui/UIManager.h"

#include <fmt/format.h>

#include "field/AspectRatioCheck.h"
#include "field/Player.h"
#include "game/GameManager.h"
#include "game/LevelManager.h"
#include "game/StringUtils.h"
#include "platform/core/Engine.h"
#include "platform/core/Fields.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "platform/render/Camera.h"
#include "platform/render/ParticleSystem.h"
#include "platform/storage/PreferenceStore.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/LayoutRebuilder.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiTweens.h"
#include "progression/UpgradeManager.h"
#include "services/AdManager.h"
#include "ui/NavigationTab.h"
#include "ui/NumberFormat.h"
#include "ui/UpgradeUIManager.h"

namespace zamborra {

namespace {
using engine::Ease;
using engine::UiTweens;

constexpr const char* kTimesPlayedKey = "TimesPLayed";
constexpr float kDrawerHidden = 1900.0f;
constexpr float kDrawerClosed = 1300.0f;
constexpr float kDrawerOpen = 0.0f;

engine::RectTransform* RectOf(engine::Component* c) {
  return c ? c->object().GetComponent<engine::RectTransform>() : nullptr;
}

void SetActive(engine::Component* c, bool on) {
  if (c) c->object().SetActive(on);
}

void SetActive(engine::SceneObject* o, bool on) {
  if (o) o->SetActive(on);
}

void SetAlphaNow(engine::Graphic* g, float a) {
  if (!g) return;
  engine::Tweens::Of(g->engine()).Kill(engine::TweenTarget(*g));
  g->SetAlpha(a);
}

void SetAlphaNow(engine::CanvasGroup* g, float a) {
  if (!g) return;
  engine::Tweens::Of(g->engine()).Kill(engine::TweenTarget(*g));
  g->SetAlpha(a);
}

// An instant move: running moves of the element stop first so none overwrites it afterwards.
void SetYNow(engine::RectTransform* rt, float y) {
  if (!rt) return;
  engine::Tweens::Of(rt->engine()).Kill(engine::TweenTarget(rt->transform()));
  rt->SetAnchoredY(y);
}

void SetInteractable(engine::Button* b, bool on) {
  if (b) b->SetInteractable(on);
}

bool ActiveInScene(const engine::Component* c) {
  return c && c->object().activeInHierarchy();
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
            engine::Vector3 p = tank.Position();
            (axis == 0 ? p.x : p.y) = v;
            tank.SetPosition(p);
            player.targetPos = p;
          },
          to, duration);
}
}  // namespace

void UIManager::Deserialize(const engine::Fields& f) {
  f.Ref("HUDTop", HUDTop);
  f.Ref("hudParent", hudParent);
  f.Ref("scoreText", scoreText);
  f.Ref("pauseButton", pauseButton);
  f.Ref("progressBar", progressBar);
  f.Ref("progressRect", progressRect);
  f.Ref("currLvlNmbr", currLvlNmbr);
  f.Ref("nextLvlNmbr", nextLvlNmbr);
  f.Ref("nextLvlNmbrBack", nextLvlNmbrBack);
  f.Refs("coinTexts", coinTexts);
  f.Refs("diamondsTexts", diamondsTexts);
  f.Ref("container", container);
  f.Ref("topMenuContainer", topMenuContainer);
  f.Ref("backgroundTopMenu", backgroundTopMenu);
  f.Ref("mainContainer", mainContainer);
  f.Ref("blocker", blocker);
  f.Refs("tabs", tabs);
  f.Ref("currentSkyline", currentSkyline);
  f.Ref("logoContainer1", logoContainer1);
  f.Ref("logoContainer2", logoContainer2);
  f.Ref("floor", floor);
  f.Ref("swipeBar", swipeBar);
  f.Ref("swipeGlow", swipeGlow);
  f.Ref("levelHighscoreText", levelHighscoreText);
  f.Ref("highscoreText", highscoreText);
  f.Ref("levelText", levelText);
  f.Ref("gameOverParent", gameOverParent);
  f.Ref("continuePanel", continuePanel);
  f.Ref("blackGlow", blackGlow);
  f.Ref("shareButton", shareButton);
  f.Ref("highscoreGameOverText", highscoreGameOverText);
  f.Ref("progressCompleted", progressCompleted);
  f.Ref("tapToContinue", tapToContinue);
  f.Ref("newHighScoreText", newHighScoreText);
  f.Ref("highscorePanel", highscorePanel);
  f.Ref("continueButton", continueButton);
  f.Ref("bonusCoinsButton", bonusCoinsButton);
  f.Ref("bonusCoinsAmount", bonusCoinsAmount);
  f.Ref("bonusCoinsText", bonusCoinsText);
  f.Ref("rewardedVidPanel", rewardedVidPanel);
  f.Ref("rewardedVideoCircle", rewardedVideoCircle);
  f.Ref("rewardedVideoCircleRect", rewardedVideoCircleRect);
  f.Ref("retryButton", retryButton);
  f.Ref("rewardedVideoProgressCircle", rewardedVideoProgressCircle);
  f.Ref("offlineCoinsPanel", offlineCoinsPanel);
  f.Ref("collectOfflineEarningsButton", collectOfflineEarningsButton);
  f.Ref("doubleOfflineCoinsButton", doubleOfflineCoinsButton);
  f.Ref("OfflineCoinText", OfflineCoinText);
  f.Ref("pausePanel", pausePanel);
  f.Ref("tapToContinuePause", tapToContinuePause);
  f.Ref("fade", fade);
  f.Ref("floorImage", floorImage);
  f.Ref("subLogoImage", subLogoImage);
  f.Get("tankMenuPosition", tankMenuPosition);
  f.Get("tankPlayY", tankPlayY);
}

void UIManager::Awake() {
  if (Instance != nullptr && Instance != this) {
    scene().Destroy(&object());
    return;
  }
  Instance = this;
  if (scoreText) scoreText->SetText("0");
  if (progressBar) progressBar->SetValue(0.0f);
  RetryAdOnce = false;
  doubledCoins = false;
}

void UIManager::Start() {
  if (Instance != this) return;
  SetActive(currentSkyline, true);
  ShowMainMenu();
  SetLevelUI();
  SetTimesPlayed();
}

void UIManager::OnDestroy() {
  if (Instance == this) Instance = nullptr;
  // The time-scale ease has no scene target; it must not outlive the screens.
  pauseTween.Kill();
}

bool UIManager::StateIs(GameState s) const {
  return GameManager::Instance && GameManager::Instance->currentState == s;
}

void UIManager::SetState(GameState s) {
  if (GameManager::Instance) GameManager::Instance->SetCurrentGameState(s);
}

engine::RectTransform* UIManager::ScoreRect() const {
  return RectOf(scoreText);
}

// ---------------------------------------------------------------------------------------------------
// Main menu and HUD

void UIManager::StopMainMenuTweens() {
  auto& tweens = engine::Tweens::Of(engine());
  if (Player::Instance) tweens.KillObject(Player::Instance->object());
  if (swipeGlow) tweens.KillObject(swipeGlow->object());
}

void UIManager::ShowMainMenu() {
  if (!StateIs(GameState::Menu)) return;
  auto& tweens = engine::Tweens::Of(engine());
  // SoundManager: Stop("GameplaySong"); Play("IntroSong", true).

  if (blocker) blocker->object().SetActive(true);
  SetActive(hudParent, false);
  if (GetTimesPLayed() >= 1) SetActive(container, true);

  GameManager::Instance->finished = false;
  SetState(GameState::Animating);
  SetLevelUI();

  StopMainMenuTweens();

  if (fade) UiTweens::Fade(*fade, 0.0f, 0.2f).SetDelay(0.1f);

  if (Player* player = Player::Instance) {
    player->transform().SetPosition(tankMenuPosition);
    player->targetPos = tankMenuPosition;
    TankMove(*player, 0, -3.0f, 0.5f).SetEase(Ease::InOutSine).OnComplete([player] {
      TankMove(*player, 0, 3.0f, 1.2f).SetEase(Ease::InOutSine).SetLoops(-1, engine::LoopType::Yoyo);
    });
  }

  SetActive(swipeBar, true);
  if (swipeGlow) {
    swipeGlow->SetAnchoredPosition({-50.0f, 0.0f});
    engine::RectTransform* glow = swipeGlow;
    UiTweens::AnchorPosX(*glow, -290.0f, 0.4f).SetEase(Ease::InOutSine).OnComplete([glow] {
      UiTweens::AnchorPosX(*glow, 290.0f, 1.2f).SetEase(Ease::InOutSine).SetLoops(-1, engine::LoopType::Yoyo);
    });
  }

  ShowMenuBar();

  SetYNow(floor, -200.0f);
  // Skyline: MoveDown().

  if (levelHighscoreText) UiTweens::Fade(*levelHighscoreText, 1.0f, 0.2f).SetDelay(0.55f);
  if (logoContainer1)
    tweens.Scale(logoContainer1->transform(), 1.0f, 0.33f).SetEase(Ease::OutBack).SetDelay(0.33f);
  auto menuShown = [this] {
    SetState(GameState::Menu);
    showingMainMenu = true;
  };
  if (logoContainer2) {
    engine::RectTransform* logo = logoContainer2;
    UiTweens::AnchorPosY(*logo, -10.0f, 0.5f)
        .SetEase(Ease::OutBack)
        .SetDelay(0.8f)
        .OnComplete([menuShown, logo] {
          menuShown();
          UiTweens::AnchorPosY(*logo, 0.0f, 1.0f)
              .SetEase(Ease::InOutSine)
              .SetLoops(-1, engine::LoopType::Yoyo);
        });
  } else {
    StartRoutine(1.3f, menuShown);
  }

  if (engine::SceneObject* snow = GameManager::Instance->snowParticlesForground)
    if (auto* particles = snow->GetComponent<engine::ParticleSystem>()) particles->Play();
}

void UIManager::HideMainMenu() {
  auto& tweens = engine::Tweens::Of(engine());
  showingMainMenu = false;
  SetLevelUI();

  StopMainMenuTweens();
  if (logoContainer2) tweens.KillObject(logoContainer2->object());

  if (Player* player = Player::Instance) {
    TankMove(*player, 1, tankPlayY, 0.33f).SetEase(Ease::OutBack).OnComplete([player] {
      player->SetPosition(player->transform().Position());
    });
  }

  SetActive(swipeBar, false);
  if (blocker) blocker->object().SetActive(false);
  HideAllMenus();
  HideMenuBar();

  if (floor) {
    tweens.KillObject(floor->object());
    UiTweens::AnchorPosY(*floor, 0.0f, 0.33f).SetEase(Ease::OutBack);
  }
  // Skyline: MoveUp().

  if (logoContainer2) tweens.KillObject(logoContainer2->object());
  if (levelHighscoreText) UiTweens::Fade(*levelHighscoreText, 0.0f, 0.1f).SetDelay(0.33f);
  if (logoContainer1) tweens.Scale(logoContainer1->transform(), 0.0f, 0.33f).SetEase(Ease::InBack);
  if (logoContainer2) UiTweens::AnchorPosY(*logoContainer2, 1000.0f, 0.33f);

  ShowHUD();
}

void UIManager::ShowHUD() {
  SetActive(hudParent, true);
  if (HUDTop) UiTweens::AnchorPosY(*HUDTop, 0.0f, 0.5f).SetEase(Ease::OutSine);
  if (pauseButton) UiTweens::Fade(*pauseButton, 1.0f, 0.33f).SetEase(Ease::Linear);
}

void UIManager::HideHUD() {
  auto& tweens = engine::Tweens::Of(engine());
  SetYNow(HUDTop, 630.0f);
  SetAlphaNow(pauseButton, 0.0f);
  if (scoreText) {
    SetYNow(ScoreRect(), 0.0f);
    tweens.Kill(engine::TweenTarget(*scoreText));
    scoreText->SetFontSize(100.0f);
  }
  if (progressRect) {
    SetYNow(progressRect, -58.0f);
    progressRect->transform().localScale = {1.0f, 1.0f, 1.0f};
  }
  if (progressBar) {
    tweens.Kill(engine::TweenTarget(*progressBar));
    progressBar->SetValue(0.0f);
  }
  if (nextLvlNmbr) nextLvlNmbr->color = engine::Color::White();
  if (nextLvlNmbrBack) nextLvlNmbrBack->color = {0.0f, 0.0f, 0.0f, 0.5f};
}

// ---------------------------------------------------------------------------------------------------
// The drawer

float UIManager::MainLow() const {
  const bool tall = AspectRatioCheck::Instance && AspectRatioCheck::Instance->isIPhoneX;
  return tall ? -1200.0f : -1300.0f;
}

void UIManager::ShowMenuBar() {
  if (topMenuContainer) UiTweens::AnchorPosY(*topMenuContainer, kDrawerClosed, 0.33f).SetEase(Ease::OutBack);
  if (mainContainer) UiTweens::AnchorPosY(*mainContainer, MainLow(), 0.2f).SetEase(Ease::OutBack);
}

void UIManager::HideMenuBar() {
  if (topMenuContainer) UiTweens::AnchorPosY(*topMenuContainer, kDrawerHidden, 0.33f).SetEase(Ease::InBack);
}

void UIManager::SetActiveTab(int index, bool turnOffAll) {
  for (std::size_t i = 0; i < tabs.size(); ++i)
    if (tabs[i]) tabs[i]->SetActive(static_cast<int>(i) == index && !turnOffAll);
}

void UIManager::CloseDrawer(int tab) {
  if (topMenuContainer) UiTweens::AnchorPosY(*topMenuContainer, kDrawerClosed, 0.33f).SetEase(Ease::OutBack);
  if (mainContainer) UiTweens::AnchorPosY(*mainContainer, MainLow(), 0.2f).SetEase(Ease::OutBack);
  if (blocker) UiTweens::Fade(*blocker, 0.0f, 0.1f);
  SetActiveTab(tab, true);
  openMenu_ = -1;
}

void UIManager::ShowUpgradeMenu() {
  if (StateIs(GameState::Playing)) return;
  SetActive(backgroundTopMenu, true);
  if (topMenuContainer) UiTweens::AnchorPosY(*topMenuContainer, kDrawerOpen, 0.33f).SetEase(Ease::OutBack);
  if (mainContainer) UiTweens::AnchorPosY(*mainContainer, MainLow(), 0.2f).SetEase(Ease::OutBack);
  if (blocker) UiTweens::Fade(*blocker, 0.3f, 0.25f);
  // DailyChallengesUIManager: HideChallengesMenu(); CustomizationUIManager: HideCustomizationMenu(true,
  // none).
  SetActiveTab(0, false);
  openMenu_ = 0;
  if (UpgradeUIManager::Instance) UpgradeUIManager::Instance->ShowUpgradeMenu();
}

void UIManager::HideUpgradeMenu() {
  // CustomizationUIManager: HideCustomizationMenu(true, none); DailyChallengesUIManager:
  // HideChallengesMenu().
  CloseDrawer(0);
  if (UpgradeUIManager::Instance) UpgradeUIManager::Instance->HideUpgradeMenu();
}

void UIManager::ShowChallengesMenu() {
  if (StateIs(GameState::Playing)) return;
  const bool tall = AspectRatioCheck::Instance && AspectRatioCheck::Instance->isIPhoneX;
  SetActive(backgroundTopMenu, true);
  if (topMenuContainer) UiTweens::AnchorPosY(*topMenuContainer, kDrawerOpen, 0.33f).SetEase(Ease::OutBack);
  if (mainContainer)
    UiTweens::AnchorPosY(*mainContainer, tall ? -900.0f : -1000.0f, 0.2f).SetEase(Ease::OutBack);
  if (blocker) UiTweens::Fade(*blocker, 0.3f, 0.25f);
  if (UpgradeUIManager::Instance) UpgradeUIManager::Instance->HideUpgradeMenu();
  // CustomizationUIManager: HideCustomizationMenu(true, none).
  SetActiveTab(2, false);
  openMenu_ = 2;
  // DailyChallengesUIManager: ShowChallengesMenu(true).
}

void UIManager::HideChallengesMenu() {
  if (UpgradeUIManager::Instance) UpgradeUIManager::Instance->HideUpgradeMenu();
  // CustomizationUIManager: HideCustomizationMenu(true, none).
  CloseDrawer(2);
  // DailyChallengesUIManager: HideChallengesMenu().
}

void UIManager::ShowCustomizationMenu() {
  if (StateIs(GameState::Playing)) return;
  SetActive(backgroundTopMenu, false);
  if (topMenuContainer) UiTweens::AnchorPosY(*topMenuContainer, kDrawerOpen, 0.33f).SetEase(Ease::OutBack);
  if (mainContainer) UiTweens::AnchorPosY(*mainContainer, -1300.0f, 0.2f).SetEase(Ease::OutBack);
  if (blocker) UiTweens::Fade(*blocker, 0.3f, 0.25f);
  if (UpgradeUIManager::Instance) UpgradeUIManager::Instance->HideUpgradeMenu();
  // DailyChallengesUIManager: HideChallengesMenu().
  SetActiveTab(1, false);
  openMenu_ = 1;
  // CustomizationUIManager: ShowCustomizationMenu().
}

void UIManager::HideCustomizationMenu() {
  // CustomizationUIManager: HideCustomizationMenu(false, HideCustomizationCallBack) animates its screen
  // out first and then calls back; with no customization screen yet the drawer closes at once.
  HideCustomizationCallBack();
}

void UIManager::HideCustomizationCallBack() {
  SetActive(backgroundTopMenu, true);
  if (UpgradeUIManager::Instance) UpgradeUIManager::Instance->HideUpgradeMenu();
  // DailyChallengesUIManager: HideChallengesMenu().
  CloseDrawer(1);
}

void UIManager::HideAllMenus() {
  SetActive(backgroundTopMenu, true);
  // CustomizationUIManager: HideCustomizationMenu(true, none); DailyChallengesUIManager:
  // HideChallengesMenu().
  if (UpgradeUIManager::Instance) UpgradeUIManager::Instance->HideUpgradeMenu();
  CloseDrawer(0);
}

// ---------------------------------------------------------------------------------------------------
// Pause and time

void UIManager::ShowPauseMenu() {
  SetActive(pausePanel, true);
  if (tapToContinuePause) {
    engine::Text* prompt = tapToContinuePause;
    SetAlphaNow(prompt, 0.0f);
    UiTweens::Fade(*prompt, 1.0f, 0.2f).SetUpdate(true).OnComplete([prompt] {
      UiTweens::Fade(*prompt, 0.0f, 1.0f).SetUpdate(true).SetLoops(-1, engine::LoopType::Yoyo);
    });
  }
  // A pause during the ease back to speed keeps the game stopped.
  pauseTween.Kill();
}

void UIManager::HidePauseMenu() {
  SetActive(pausePanel, false);
  SetState(GameState::Playing);
  if (!OfflineCoinsPanelOpen()) SetTimeScaleToOne(0.0f);
  // SoundManager: ResumeSources(); Play("Resume").
}

void UIManager::SetTimeScaleToOne(float delay) {
  engine::Log::Info("Setting Time Scale to One");
  const float current = time().timeScale;
  if (current >= 1.0f) return;
  pauseTween.Kill();
  pauseTween =
      engine::Tweens::Of(engine())
          .To(engine::TweenTarget(*this), current, 1.0f, 0.8f, [this](float v) { engine().SetTimeScale(v); })
          .SetEase(Ease::InSine)
          .SetDelay(delay)
          .SetUpdate(true);
}

// ---------------------------------------------------------------------------------------------------
// Texts

void UIManager::SetLevelUI() {
  const int n = LevelManager::Instance ? LevelManager::Instance->currLvlIndex : 0;
  if (currLvlNmbr) currLvlNmbr->SetText(std::to_string(n + 1));
  if (nextLvlNmbr) nextLvlNmbr->SetText(std::to_string(n + 2));
  if (levelText) levelText->SetText("LEVEL " + std::to_string(n + 1));
  SetScore(GameManager::Instance ? GameManager::Instance->score : 0);
  SetProgress(0, 0);
  const std::string best =
      NumberFormat::Grouped(GameManager::Instance ? GameManager::Instance->GetHighScore() : 0);
  for (engine::Text* t : {highscoreText, highscoreGameOverText}) {
    if (!t) continue;
    t->SetText(best);
    if (engine::RectTransform* parent = RectOf(t) ? RectOf(t)->ParentRectTransform() : nullptr)
      engine::LayoutRebuilder::ForceRebuildLayoutImmediate(*parent);
  }
}

void UIManager::SetScore(int score) {
  if (!scoreText) return;
  auto& tweens = engine::Tweens::Of(engine());
  tweens.Kill("scoreScale");
  scoreText->transform().localScale = {1.0f, 1.0f, 1.0f};
  tweens.PunchScale(scoreText->transform(), {0.2f, 0.2f, 0.0f}, 0.2f, 10, 1.0f)
      .SetEase(Ease::InOutCirc)
      .SetId("scoreScale");
  scoreText->SetText(NumberFormat::Grouped(score));
}

void UIManager::SetProgress(int targetCount, int destroyedTargets) {
  if (!StateIs(GameState::Playing) || !progressBar) return;
  const float share = targetCount == 0
                          ? 0.0f
                          : static_cast<float>(destroyedTargets) / static_cast<float>(targetCount) * 100.0f;
  const int goal = NumberFormat::Percent(share);
  UiTweens::Value(*progressBar, static_cast<float>(goal), 0.2f).SetEase(Ease::OutCirc);
}

void UIManager::SetCoinText(int totalCoins) {
  const std::string text = StringUtils::GetFormattedIntToString(totalCoins);
  for (engine::Text* t : coinTexts)
    if (t) t->SetText(text);
}

void UIManager::SetDiamondsText(int totalDiamonds) {
  const std::string text = StringUtils::GetFormattedIntToString(totalDiamonds);
  for (engine::Text* t : diamondsTexts)
    if (t) t->SetText(text);
}

void UIManager::SetLogoAndFloor(const std::string& floorSprite, const std::string& logoSprite) {
  if (floorImage) floorImage->SetSprite(floorSprite);
  if (subLogoImage) subLogoImage->SetSprite(logoSprite);
}

// ---------------------------------------------------------------------------------------------------
// Screen shake

void UIManager::CameraShake(float duration) {
  // Skyline: its container and background rectangles shake with the floor once the skyline has them.
  // A fixed array: balls shake the screen on every bounce, so this must not allocate.
  engine::RectTransform* rects[] = {floor};
  ShakePositions(rects, duration);
}

void UIManager::ShakePositions(std::span<engine::RectTransform* const> rects, float duration) {
  constexpr int kVibrato = 5;
  constexpr float kElasticity = 90.0f;
  auto& tweens = engine::Tweens::Of(engine());
  for (engine::RectTransform* rt : rects) {
    if (!rt || tweens.IsTweening(engine::TweenTarget(rt->transform()))) continue;  // still shaking
    UiTweens::PunchAnchorPos(*rt, {2.0f, 5.0f}, duration, kVibrato, kElasticity, true)
        .SetEase(Ease::OutCubic)
        .OnComplete([rt, duration] {
          UiTweens::PunchAnchorPos(*rt, {-2.0f, -5.0f}, duration, kVibrato, kElasticity, true)
              .SetEase(Ease::OutCubic);
        });
  }
  // The camera shakes its drawn view only, so touches and world conversions stay steady, and it
  // settles back on its own rest position (wherever the scene put it).
  engine::Camera* camera = engine::Camera::Main(scene());
  if (!camera) return;
  tweens.Kill(engine::TweenTarget(*camera));
  camera->shakeOffset = {};
  tweens
      .Shake<engine::Vector3>(
          engine::TweenTarget(*camera), [camera] { return camera->shakeOffset; },
          [camera](engine::Vector3 v) {
            camera->shakeOffset = {v.x, v.y, 0.0f};
          },
          {0.5f, 0.5f, 0.0f}, duration, kVibrato, kElasticity, true)
      .OnComplete([camera] { camera->shakeOffset = {}; });
}

// ---------------------------------------------------------------------------------------------------
// Times played

int UIManager::GetTimesPLayed() const {
  return engine::PreferenceStore::Of(engine()).GetInt(kTimesPlayedKey, 0);
}

void UIManager::SetTimesPlayed() {
  engine::PreferenceStore::Of(engine()).SetInt(kTimesPlayedKey, GetTimesPLayed() + 1);
}

// ---------------------------------------------------------------------------------------------------
// Level end

void UIManager::LevelComplete() {
  engine::Log::Info("level complete");
  if (!nextLvlNmbrBack) {
    ShowGameOver(true);
    return;
  }
  auto& tweens = engine::Tweens::Of(engine());
  engine::Transform& badge = nextLvlNmbrBack->transform();
  tweens.Scale(badge, 1.5f, 0.2f).SetEase(Ease::OutBack).OnComplete([this, &tweens, &badge] {
    engine::Log::Info("scaleback");
    tweens.Scale(badge, 1.0f, 0.1f);
    if (nextLvlNmbr && currLvlNmbr) nextLvlNmbr->color = currLvlNmbr->color;
    nextLvlNmbrBack->color = engine::Color::White();
    ShowGameOver(true);
  });
}

void UIManager::ShowRewardedVideoPanel() {
  if (RetryAdOnce) {
    HideRewardedVideoPanel(false);
    ShowGameOver(true);
    RetryAdOnce = false;
    return;
  }
  if (!StateIs(GameState::Menu)) return;
  auto& tweens = engine::Tweens::Of(engine());

  SetState(GameState::Animating);
  SetActive(rewardedVidPanel, true);
  if (rewardedVideoCircle) rewardedVideoCircle->interactable = true;
  if (retryButton) {
    // Takes taps once it has grown in: an element at scale 0 still answers the ray cast at its place.
    SetInteractable(retryButton->object().GetComponent<engine::Button>(), false);
    tweens.KillObject(retryButton->object());
    retryButton->transform().localScale = {0.0f, 0.0f, 1.0f};
  }
  if (rewardedVideoCircleRect)
    UiTweens::AnchorPosY(*rewardedVideoCircleRect, 300.0f, 0.2f).SetEase(Ease::OutBack);
  if (rewardedVideoCircle) UiTweens::Fade(*rewardedVideoCircle, 1.0f, 0.15f).SetEase(Ease::Linear);

  if (rewardedVideoProgressCircle) {
    tweens.Kill(engine::TweenTarget(*rewardedVideoProgressCircle));
    rewardedVideoProgressCircle->SetFillAmount(1.0f);
    UiTweens::FillAmount(*rewardedVideoProgressCircle, 0.0f, 10.0f)
        .SetEase(Ease::Linear)
        .SetDelay(0.76f)
        .OnComplete([this] {
          HideRewardedVideoPanel(false);
          ShowGameOver(true);
        });
  }
  if (retryButton) {
    engine::Button* decline = retryButton->object().GetComponent<engine::Button>();
    tweens.Scale(retryButton->transform(), 1.0f, 0.2f)
        .SetEase(Ease::OutBack)
        .SetDelay(3.0f)
        .OnComplete([decline] { SetInteractable(decline, true); });
  }
}

void UIManager::HideRewardedVideoPanel(bool instant) {
  auto& tweens = engine::Tweens::Of(engine());
  if (rewardedVideoCircle) rewardedVideoCircle->interactable = false;
  if (retryButton) SetInteractable(retryButton->object().GetComponent<engine::Button>(), false);
  // Its end action (the level-end screen) must not run once the offer is closed.
  if (rewardedVideoProgressCircle) tweens.Kill(engine::TweenTarget(*rewardedVideoProgressCircle));

  const float d = instant ? 0.0001f : 0.2f;
  if (rewardedVideoCircleRect)
    UiTweens::AnchorPosY(*rewardedVideoCircleRect, 380.0f, d).SetEase(Ease::OutSine);
  if (rewardedVideoCircle)
    UiTweens::Fade(*rewardedVideoCircle, 0.0f, instant ? 0.0001f : 0.1f).SetEase(Ease::Linear);
  if (retryButton) {
    tweens.KillObject(retryButton->object());
    engine::RectTransform* panel = rewardedVidPanel;
    tweens.Scale(retryButton->transform(), 0.0f, d).SetEase(Ease::InBack).OnComplete([panel] {
      SetActive(panel, false);
    });
  } else {
    SetActive(rewardedVidPanel, false);
  }
}

void UIManager::DeclineRewardedVideo() {
  HideRewardedVideoPanel(false);
  ShowGameOver(true);
}

void UIManager::ShowRewardedVideoForRetry() {
  if (RetryAdOnce) return;
  HideRewardedVideoPanel(true);
  engine().SetTimeScale(0.0f);
  RetryAdOnce = true;
  if (AdManager::Instance == nullptr) {
    // No video front in the scene: a video that cannot play is a failed one, never a frozen game.
    OnRewardedVideoFailed();
    return;
  }
  AdManager::Instance->PlayRewarded([this] { OnRewardedVideoSuccess(); }, [this] { OnRewardedVideoFailed(); },
                                    AdManager::kGameoverLocation, AdManager::kRetry);
}

void UIManager::OnRewardedVideoSuccess() {
  engine::Log::Info("Rewarded video SUCCESS");
  SetTimeScaleToOne(0.0f);
  if (GameManager::Instance) GameManager::Instance->finished = false;
  SetState(GameState::Playing);
  if (Player::Instance) Player::Instance->Retry(true);
}

void UIManager::OnRewardedVideoFailed() {
  engine::Log::Info("Rewarded video Failed");
  SetTimeScaleToOne(0.0f);
  ShowGameOver(true);
}

void UIManager::ShowGameOver(bool overrideState) {
  if (!StateIs(GameState::Menu) && !overrideState) return;
  auto& tweens = engine::Tweens::Of(engine());
  GameManager* game = GameManager::Instance;

  engine::RectTransform* scoreRect = ScoreRect();
  if (gameOverParent) {
    if (scoreRect) scoreRect->SetParent(gameOverParent, true);
    if (progressRect) progressRect->SetParent(gameOverParent, true);
  }

  SetActive(bonusCoinsButton, false);
  SetInteractable(continueButton, false);
  SetState(GameState::Animating);

  const int percent = NumberFormat::Percent(progressBar ? progressBar->value() : 0.0f);
  if (progressCompleted) progressCompleted->SetText(fmt::format("{}% COMPLETED", percent));

  SetActive(continuePanel, true);
  SetYNow(RectOf(progressCompleted), 124.0f);

  if (scoreRect) {
    tweens.KillObject(scoreRect->object());
    scoreRect->transform().localScale = {1.0f, 1.0f, 1.0f};
    UiTweens::AnchorPosY(*scoreRect, 500.0f, 0.4f).SetEase(Ease::OutBack).SetDelay(0.9f).OnComplete([this] {
      NewBestCheck();
    });
    UiTweens::FontSize(*scoreText, 160.0f, 0.25f).SetEase(Ease::OutExpo).SetDelay(0.9f).SetSnapping(true);
  }
  if (progressRect) {
    UiTweens::AnchorPosY(*progressRect, 225.0f, 0.33f).SetEase(Ease::OutBack).SetDelay(0.8f);
    tweens.Scale(progressRect->transform(), 1.33f, 0.25f).SetEase(Ease::OutExpo).SetDelay(0.8f);
  }

  SetYNow(RectOf(highscorePanel), 328.0f);
  if (highscoreGameOverText)
    highscoreGameOverText->SetText(NumberFormat::Grouped(game ? game->GetHighScore() : 0));

  if (shareButton) UiTweens::Fade(*shareButton, 1.0f, 0.25f).SetEase(Ease::Linear).SetDelay(1.13f);
  if (progressCompleted) UiTweens::Fade(*progressCompleted, 1.0f, 0.2f).SetDelay(1.13f);
  if (tapToContinue) {
    engine::Text* prompt = tapToContinue;
    UiTweens::Fade(*prompt, 1.0f, 0.2f).SetDelay(1.13f).OnComplete([prompt] {
      UiTweens::Fade(*prompt, 0.0f, 1.0f).SetLoops(-1, engine::LoopType::Yoyo);
    });
  }
  if (blackGlow) {
    UiTweens::Fade(*blackGlow, 1.0f, 0.25f).SetEase(Ease::Linear).SetDelay(0.35f);
    engine::RectTransform* glow = RectOf(blackGlow);
    if (glow) {
      SetYNow(glow, 251.0f);
      tweens.Scale(glow->transform(), 1.0f, 0.25f).SetEase(Ease::InCirc).SetDelay(0.35f);
    }
  }
  auto accept = [this] {
    SetState(GameState::Menu);
    SetInteractable(continueButton, true);
  };
  if (highscorePanel)
    UiTweens::Fade(*highscorePanel, 1.0f, 0.25f).SetEase(Ease::Linear).SetDelay(1.13f).OnComplete(accept);
  else
    StartRoutine(1.38f, accept);

  const int bonus = game ? 2 * game->collectedCoins : 0;
  if (AdManager::rewardedAvailable && bonus >= 1 && bonusCoinsButton) {
    if (bonusCoinsAmount) bonusCoinsAmount->SetText(std::to_string(bonus));
    SetActive(bonusCoinsButton, true);
    SetInteractable(bonusCoinsButton, false);  // until it has grown in, as the decline control
    if (bonusCoinsText) UiTweens::Fade(*bonusCoinsText, 1.0f, 0.3f).SetEase(Ease::Linear).SetDelay(1.13f);
    engine::Button* bonusButton = bonusCoinsButton;
    tweens.Scale(bonusCoinsButton->transform(), 1.0f, 0.3f)
        .SetEase(Ease::OutBack)
        .SetDelay(0.9f)
        .OnComplete([bonusButton] { SetInteractable(bonusButton, true); });
  }
}

void UIManager::NewBestCheck() {
  GameManager* game = GameManager::Instance;
  if (!game || game->score < 1 || game->score <= game->prevHighscore) return;
  game->prevHighscore = game->score;
  if (newHighScoreText) UiTweens::Fade(*newHighScoreText, 1.0f, 0.25f);
}

void UIManager::GameOverBonusCoins() {
  // One video per offer: a second press while the first plays must not pay twice.
  SetInteractable(bonusCoinsButton, false);
  if (AdManager::Instance == nullptr) {
    GameOverOnRewardedVideoFailed();
    return;
  }
  AdManager::Instance->PlayRewarded([this] { GameOverOnRewardedVideoSuccess(); },
                                    [this] { GameOverOnRewardedVideoFailed(); }, AdManager::kGameoverLocation,
                                    AdManager::kBonusCoins);
}

void UIManager::GameOverOnRewardedVideoSuccess() {
  engine::Log::Info("Rewarded video watched for bonus coins");
  GameManager* game = GameManager::Instance;
  if (game) game->CollectCoinsTween(2 * game->collectedCoins);
  // AnalyticsManager: CollectedCoins(ResourceType::GamePlayAdReward, 2 * collectedCoins).
  SetActive(bonusCoinsButton, false);
  if (bonusCoinsText) UiTweens::Fade(*bonusCoinsText, 0.0f, 0.001f);
  if (game) game->collectedCoins = 0;
  if (const UpgradeManager* upgrades = UpgradeManager::Instance)
    if ((upgrades->CanBuyUpgradeWithCoins() || upgrades->CanBuyUpgradeWithDiamonds()) &&
        UpgradeUIManager::Instance)
      UpgradeUIManager::Instance->ShowExclamationMark(true);
}

void UIManager::GameOverOnRewardedVideoFailed() {
  SetActive(bonusCoinsButton, false);
  if (bonusCoinsText) UiTweens::Fade(*bonusCoinsText, 0.0f, 0.001f);
}

void UIManager::Retry() {
  if (!StateIs(GameState::Menu)) return;
  auto& tweens = engine::Tweens::Of(engine());
  if (blackGlow) UiTweens::Fade(*blackGlow, 0.0f, 0.25f).SetEase(Ease::Linear);
  if (fade) UiTweens::Fade(*fade, 1.0f, 0.25f).OnComplete([this] { ReturnToMainMenu(); });

  if (tapToContinue) tweens.Kill(engine::TweenTarget(*tapToContinue));
  SetAlphaNow(tapToContinue, 0.0f);
  SetAlphaNow(highscorePanel, 0.0f);
  SetAlphaNow(progressCompleted, 0.0f);
  SetAlphaNow(shareButton, 0.0f);

  SetInteractable(continueButton, false);
  if (newHighScoreText) UiTweens::Fade(*newHighScoreText, 0.0f, 0.001f);

  SetActive(continuePanel, false);
  SetActive(bonusCoinsButton, false);
  if (bonusCoinsText) UiTweens::Fade(*bonusCoinsText, 0.0f, 0.001f);
  if (bonusCoinsButton) {
    tweens.KillObject(bonusCoinsButton->object());
    bonusCoinsButton->transform().localScale = {0.0f, 0.0f, 1.0f};
  }

  if (HUDTop) {
    if (engine::RectTransform* scoreRect = ScoreRect()) scoreRect->SetParent(&HUDTop->object(), true);
    if (progressRect) progressRect->SetParent(&HUDTop->object(), true);
  }
  if (!fade) ReturnToMainMenu();
}

void UIManager::ReturnToMainMenu() {
  // CustomizationUIManager: if shuffleTank, CustomizationManager.ShuffleTank(); if shuffleSkyline,
  //   CustomizationManager.ShuffleSkyline().
  SetState(GameState::Menu);
  HideHUD();
  ShowMainMenu();
}

// ---------------------------------------------------------------------------------------------------
// Offline earnings

void UIManager::ShowOfflineCoinsPanel(int earnedCoins) {
  if (!offlineCoinsPanel || OfflineCoinsPanelOpen()) return;
  offlineEarnedCoins = earnedCoins;
  if (OfflineCoinText) OfflineCoinText->SetText(std::to_string(earnedCoins));
  SetActive(offlineCoinsPanel, true);
  SetActive(pausePanel, false);
  SetInteractable(collectOfflineEarningsButton, true);
  if (AdManager::rewardedAvailable) {
    SetActive(doubleOfflineCoinsButton, true);
    SetInteractable(doubleOfflineCoinsButton, true);
  } else {
    SetActive(doubleOfflineCoinsButton, false);
    SetInteractable(doubleOfflineCoinsButton, false);
  }
}

void UIManager::OfflineBonusCoins() {
  SetInteractable(doubleOfflineCoinsButton, false);
  if (AdManager::Instance == nullptr) {
    OfflineCoinsOnRewardedVideoFailed();
    return;
  }
  AdManager::Instance->PlayRewarded([this] { OfflineCoinsOnRewardedVideoSuccess(); },
                                    [this] { OfflineCoinsOnRewardedVideoFailed(); },
                                    AdManager::kGameoverLocation, AdManager::kBonusCoins);
}

void UIManager::OfflineCoinsOnRewardedVideoSuccess() {
  engine::Log::Info("Rewarded video watched for double offline coins");
  doubledCoins = true;
  if (GameManager::Instance) GameManager::Instance->CollectCoinsTween(offlineEarnedCoins);
  // AnalyticsManager: CollectedCoins(ResourceType::OfflineAdReward, 2 * EarnedCoins).
  if (OfflineCoinText) OfflineCoinText->SetText(std::to_string(2 * offlineEarnedCoins));
  SetActive(doubleOfflineCoinsButton, false);
}

void UIManager::OfflineCoinsOnRewardedVideoFailed() {
  SetActive(doubleOfflineCoinsButton, false);
}

void UIManager::HideOfflineCoinsPanel() {
  SetInteractable(collectOfflineEarningsButton, false);
  SetInteractable(doubleOfflineCoinsButton, false);
  const float wait = (GameManager::Instance ? GameManager::Instance->collectTweenSpeed : 0.5f) + 0.5f;
  StartRoutineRealtime(wait, [this] {
    SetActive(offlineCoinsPanel, false);
    SetActive(pausePanel, false);
    if (StateIs(GameState::Paused)) {
      SetTimeScaleToOne(0.0f);
      SetState(GameState::Playing);
    }
  });
}

// ---------------------------------------------------------------------------------------------------
// What is on screen

bool UIManager::RewardedVideoPanelOpen() const {
  return ActiveInScene(rewardedVidPanel) && rewardedVideoCircle && rewardedVideoCircle->interactable;
}
bool UIManager::GameOverOpen() const {
  return ActiveInScene(continuePanel);
}
bool UIManager::PauseMenuOpen() const {
  return ActiveInScene(pausePanel);
}
bool UIManager::OfflineCoinsPanelOpen() const {
  return ActiveInScene(offlineCoinsPanel);
}

}  // namespace zamborra
