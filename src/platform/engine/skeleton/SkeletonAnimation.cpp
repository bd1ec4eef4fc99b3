/*
 * Puts a skeleton on a scene object and keeps one drawable part per slot, in draw order.
 * RefreshSprites fills the parts' sprites from the skin, and RefreshPose fills their transforms
 * and colours from the animation state. Both rely on SetSkeletonData having sized the parts for
 * the current data, and do nothing without a skeleton.
 */
#include <engine/core/Engine.h>
#include <engine/core/Fields.h>
#include <engine/core/Log.h>
#include <engine/core/Time.h>
#include <engine/skeleton/SkeletonAnimation.h>
#include <engine/skeleton/SkeletonLibrary.h>

namespace engine {

void SkeletonAnimation::Deserialize(const Fields& f) {
  std::string skeleton, skin, animation;
  bool loop = true;
  f.Get("skeleton", skeleton);
  f.Get("skin", skin);
  f.Get("animation", animation);
  f.Get("loop", loop);
  f.Get("timeScale", timeScale);
  if (f.Has("color")) {
    Color c;
    f.Get("color", c);
    SetColor(c);
  }
  // The time scale and tint above apply even without a skeleton.
  if (skeleton.empty()) {
    if (!skin.empty() || !animation.empty()) f.Fail("skeleton", "a skin or an animation needs a skeleton");
    return;
  }
  try {
    SetSkeleton(skeleton);
  } catch (const SceneError& e) {
    f.Fail("skeleton", e.what());
  }
  // Skin and animation come after the skeleton because SetSkeletonData clears both.
  if (!skin.empty()) SetSkin(skin);
  if (!animation.empty()) SetAnimation(0, animation, loop);
  RefreshPose();
}

void SkeletonAnimation::SetSkeleton(std::string_view name) {
  SetSkeletonData(SkeletonLibrary::Of(engine()).Get(name));
}

void SkeletonAnimation::SetSkeletonData(std::shared_ptr<const SkeletonData> data) {
  data_ = std::move(data);
  state_.SetData(data_.get());
  skin_.clear();
  // The skin pointer refers into the old data and must not outlive it. Null data is accepted and
  // leaves no parts.
  skinData_ = nullptr;
  const std::size_t n = data_ ? data_->Slots().size() : 0;
  parts_.assign(n, SkeletonPart{});
  poses_.reserve(n);
  RefreshSprites();
  RefreshPose();
}

bool SkeletonAnimation::SetAnimation(int track, std::string_view name, bool loop) {
  if (!state_.SetAnimation(track, name, loop)) return false;
  // Shows the first pose at once instead of at the next Update. AddAnimation needs no refresh,
  // since a queued entry changes nothing until Advance starts it.
  RefreshPose();
  return true;
}

bool SkeletonAnimation::AddAnimation(int track, std::string_view name, bool loop, float delay) {
  return state_.AddAnimation(track, name, loop, delay);
}

bool SkeletonAnimation::SetSkin(std::string_view name) {
  const SkeletonData::Skin* skin = data_ ? data_->FindSkin(name) : nullptr;
  if (!skin) {
    Log::Warningf("skeleton {}: no skin \"{}\"", data_ ? data_->Name() : "(none)", name);
    return false;
  }
  skin_ = skin->name;
  skinData_ = skin;
  RefreshSprites();
  return true;
}

void SkeletonAnimation::SetColor(Color tint) {
  tint_ = tint;
  RefreshPose();
}

void SkeletonAnimation::Update() {
  // A negative timeScale does not play backwards: AnimationState::Update treats a negative step as
  // 0.
  Advance(time().deltaTime * timeScale);
}

void SkeletonAnimation::Advance(float seconds) {
  if (!data_) return;
  state_.Update(seconds);
  RefreshPose();
}

void SkeletonAnimation::RefreshSprites() {
  if (!data_) return;
  const auto& slots = data_->Slots();
  const auto& order = data_->DrawOrder();
  for (std::size_t k = 0; k < order.size(); ++k) {
    // Parts are indexed by draw position, slots by file position: with a draw order of 1, 0 the
    // first part shows slot 1.
    const auto slot = static_cast<std::size_t>(order[k]);
    const std::string* sprite = &slots[slot].sprite;
    // An empty name means the skin does not cover this slot, so the slot's own sprite stays.
    if (skinData_ && !skinData_->sprites[slot].empty()) sprite = &skinData_->sprites[slot];
    parts_[k].sprite = *sprite;
  }
}

void SkeletonAnimation::RefreshPose() {
  if (!data_) return;
  state_.Apply(poses_);
  const auto& order = data_->DrawOrder();
  for (std::size_t k = 0; k < order.size(); ++k) {
    const auto& p = poses_[static_cast<std::size_t>(order[k])];
    SkeletonPart& part = parts_[k];
    part.position = p.position;
    part.rotation = p.rotation;
    part.scale = p.scale;
    // The tint is applied only to the parts, so poses_ stays untinted and SetColor can recompute
    // from it without compounding tints.
    part.color = p.color * tint_;
  }
}

}  // namespace engine
