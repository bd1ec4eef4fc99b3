#include <cmath>
#include <string>

#include <engine/core/Mathf.h>
#include <engine/core/Scene.h>
#include <engine/sdk/AdResponse.h>
#include <engine/sdk/SdkUi.h>
#include <engine/sdk/SdkVideoPlayer.h>
#include <engine/ui/Button.h>
#include <engine/ui/Image.h>
#include <engine/ui/RectTransform.h>
#include <engine/ui/Text.h>

namespace engine {

namespace {
// The "video": a slow swing between two colours behind the ring.
constexpr Color kPictureA{0.10f, 0.22f, 0.48f, 1.0f};
constexpr Color kPictureB{0.42f, 0.12f, 0.40f, 1.0f};
constexpr float kSwingSeconds = 2.5f;
constexpr const char* kWatchHint = "Watch to the end to get your reward";
constexpr const char* kEarnedHint = "Reward earned! Close the video to collect it";
}  // namespace

// A negative length, or one that is not a number, becomes 0; such a video counts as ended from its
// first frame.
SdkVideoPlayer::SdkVideoPlayer(Scene& scene, float seconds) : seconds_(seconds > 0.0f ? seconds : 0.0f) {
  SceneObject& root = SdkUi::Overlay(scene, "SdkVideo", Color{0.0f, 0.0f, 0.0f, 1.0f});
  root_ = &root;

  picture_ = &SdkUi::AddImage(SdkUi::Element(root, "Picture", {0, 0}, {1080, 1500}), "white", kPictureA);
  SdkUi::AddText(SdkUi::Element(root, "Title", {0, 520}, {900, 140}), "REWARDED VIDEO", 80);
  hintText_ = &SdkUi::AddText(SdkUi::Element(root, "Hint", {0, -420}, {900, 160}), kWatchHint, 48);

  SceneObject& ring = SdkUi::Element(root, "Ring", {0, 40}, {420, 420});
  SdkUi::AddImage(ring, "ring_bg", Color{1.0f, 1.0f, 1.0f, 0.35f});
  SceneObject& fill = SdkUi::Element(ring, "Fill", {0, 0}, {420, 420});
  ring_ = &SdkUi::AddImage(fill, "ring");
  ring_->type = Image::Type::Filled;
  ring_->fillMethod = FillMethod::Radial360;
  ring_->fillOrigin = 2;  // from the top
  secondsText_ = &SdkUi::AddText(SdkUi::Element(ring, "Seconds", {0, 0}, {300, 200}), "", 140);
  earned_ = &SdkUi::Element(ring, "Earned", {0, 0}, {200, 200});
  SdkUi::AddImage(*earned_, "icon_check");
  earned_->SetActive(false);

  // In the top right corner whatever the screen's height (a tablet's view is shorter than 1920 units).
  SceneObject& close = SdkUi::Element(root, "Close", {-110, -110}, {150, 150});
  auto* closeRect = close.GetComponent<RectTransform>();
  // With both anchors in the parent's top right corner the offset counts from there, so the
  // position given to Element, which counted from the centre, is set again.
  closeRect->SetAnchors({1, 1}, {1, 1});
  closeRect->SetAnchoredPosition({-110, -110});
  closeImage_ = &SdkUi::AddImage(close, "white", Color{0.0f, 0.0f, 0.0f, 0.5f});
  auto& button = close.AddComponent<Button>();
  button.transition = Button::Transition::Scale;
  SceneObject& label = SdkUi::Element(close, "Label", {0, 0}, {150, 150});
  closeText_ = &SdkUi::AddText(label, "X", 90);
  onClose_ = button.onClick.Subscribe([this] { Close(); });
  SdkUi::AddShortcuts(root, {&button}, {&button});
  Show();
}

SdkVideoPlayer::~SdkVideoPlayer() {
  if (SceneObject* root = root_.Get()) root->scene().Destroy(root);
}

void SdkVideoPlayer::Tick(float dt) {
  if (result_) return;
  // Stopping exactly at the full length keeps the time left from going below zero and makes Ended
  // true even after a long frame.
  elapsed_ = elapsed_ + dt > seconds_ ? seconds_ : elapsed_ + dt;
  Show();
}

void SdkVideoPlayer::Close() {
  Finish(Ended() ? AdResponse::kClose : AdResponse::kDismiss);
}

void SdkVideoPlayer::Finish(std::string reason) {
  // The first reason wins, so a second press or a late automatic answer cannot change it. An empty
  // reason also counts as a result.
  if (!result_) result_ = std::move(reason);
}

void SdkVideoPlayer::Show() {
  // The image and text pointers die with the scene's objects; the countdown itself goes on without
  // them.
  if (!Alive()) return;
  const float left = seconds_ - elapsed_;
  ring_->SetFillAmount(seconds_ > 0.0f ? left / seconds_ : 0.0f);
  // Rounds up, so a 5 second video starts at 5 and shows 1 during its last second. The small
  // margin keeps float error from showing an extra second: 4.00005 left gives 4, not 5.
  const int whole = static_cast<int>(std::ceil(left - 1e-4f));
  if (whole != shownSeconds_) {
    shownSeconds_ = whole;
    secondsText_->SetText(whole > 0 ? std::to_string(whole) : "");
  }
  // Runs from 0 to 1 and back once per swing: 0 at the start, 1 after 1.25 seconds, 0 again after
  // 2.5.
  const float swing = 0.5f - 0.5f * std::cos(elapsed_ / kSwingSeconds * 2.0f * Mathf::kPi);
  picture_->color = Color::Lerp(kPictureA, kPictureB, swing);
  // The close control stays usable, but it only looks inviting once the reward is earned.
  const bool ended = Ended();
  // The check mark's active flag doubles as the memory of what was shown last, so the hint is
  // rewritten only when the state changes.
  if (earned_->activeSelf() != ended) {
    earned_->SetActive(ended);
    hintText_->SetText(ended ? kEarnedHint : kWatchHint);
  }
  closeText_->color.a = ended ? 1.0f : 0.55f;
  closeImage_->color.a = ended ? 0.8f : 0.35f;
}

}  // namespace engine
