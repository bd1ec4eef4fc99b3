#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <engine/core/Color.h>
#include <engine/core/Component.h>
#include <engine/skeleton/AnimationState.h>
#include <engine/skeleton/SkeletonData.h>
#include <engine/skeleton/SkeletonPart.h>

namespace engine {

// A skeletal animation on a scene object: a skeleton file, a skin, a tint and the animation state. It
// advances on scaled time in Update and keeps the pose in Parts() for the renderer.
//
// Scene values: "skeleton" (file name under assets/animations, without .json), "skin", "animation" (set
// looping or not by "loop", default true), "timeScale" (default 1), "color" (the tint).
class SkeletonAnimation : public Component {
 public:
  void Deserialize(const Fields& f) override;
  void Update() override;

  // Loads the skeleton by name through the engine's SkeletonLibrary (throws SceneError when the file is
  // missing or malformed); tracks start empty and the skin is the slots' own sprites.
  void SetSkeleton(std::string_view name);
  void SetSkeletonData(std::shared_ptr<const SkeletonData> data);
  bool HasSkeleton() const { return data_ != nullptr; }
  const SkeletonData* Data() const { return data_.get(); }

  AnimationState& State() { return state_; }
  const AnimationState& State() const { return state_; }
  bool SetAnimation(int track, std::string_view name, bool loop);
  bool AddAnimation(int track, std::string_view name, bool loop, float delay = 0.0f);
  const std::string& CurrentAnimationName(int track = 0) const { return state_.CurrentAnimationName(track); }

  // An unknown skin logs a warning and keeps the one in use.
  bool SetSkin(std::string_view name);
  const std::string& Skin() const { return skin_; }

  void SetColor(Color tint);
  Color GetColor() const { return tint_; }

  float timeScale = 1.0f;

  // The pose: one part per slot, back to front, in the skeleton's local units, tint applied.
  const std::vector<SkeletonPart>& Parts() const { return parts_; }
  // Advances the animations by `seconds` (already scaled) and refreshes Parts(). Update calls it.
  void Advance(float seconds);

 private:
  void RefreshPose();
  void RefreshSprites();

  std::shared_ptr<const SkeletonData> data_;
  AnimationState state_;
  std::string skin_;
  const SkeletonData::Skin* skinData_ = nullptr;
  Color tint_;
  std::vector<AnimationState::SlotPose> poses_;
  std::vector<SkeletonPart> parts_;
};

}  // namespace engine
