// libFuzzer target: a skeleton animation file (assets/animations/*.json), parsed and then played: every
// animation set, queued and looped through its keys, every skin applied.
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include <engine/core/JsonText.h>
#include <engine/core/Log.h>
#include <engine/core/SceneError.h>
#include <engine/skeleton/AnimationState.h>
#include <engine/skeleton/SkeletonData.h>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // A static's initialiser runs once, so the sink is set on the first input only.
  static const bool quiet = [] {
    engine::Log::SetSink([](engine::Log::Level, std::string_view) {});
    return true;
  }();
  (void)quiet;
  try {
    const auto doc =
        engine::JsonText::Parse(std::string_view(reinterpret_cast<const char*>(data), size), 200);
    const auto skeleton = engine::SkeletonData::Parse(doc, "fuzz", "fuzz-skeleton.json");
    // The state gets a bare pointer while `skeleton` keeps ownership; declared first, the skeleton
    // is destroyed last.
    engine::AnimationState state(skeleton.get());
    std::vector<engine::AnimationState::SlotPose> poses;
    // One state and one pose list serve the whole loop, so each later animation is set over what
    // the one before left. With no animations, only the lookups below run.
    for (const auto& animation : skeleton->Animations()) {
      state.SetAnimation(0, animation.name, true);
      state.AddAnimation(1, animation.name, false, 0.1f);
      // The time played per animation adds up to 0, 0.016, 0.516 and 3.516, covering no movement,
      // a single frame and long jumps.
      for (const float step : {0.0f, 0.016f, 0.5f, 3.0f}) {
        state.Update(step);
        state.Apply(poses);
      }
    }
    for (const auto& skin : skeleton->Skins()) (void)skeleton->FindSkin(skin.name);
    for (const auto& slot : skeleton->Slots()) (void)skeleton->FindSlot(slot.name);
  } catch (const engine::JsonText::Error&) {
  } catch (const engine::SceneError&) {
  }
  return 0;
}
