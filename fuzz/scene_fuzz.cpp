// libFuzzer target: a scene file with the engine's physics, drawing and UI components, loaded and run
// for a few frames (numbers that reach Box2D must be refused at load, never assert in a step).
#include <cstddef>
#include <cstdint>
#include <string_view>

#include <engine/core/ComponentRegistry.h>
#include <engine/core/Engine.h>
#include <engine/core/JsonText.h>
#include <engine/core/Log.h>
#include <engine/core/SceneError.h>
#include <engine/core/SceneLoader.h>
#include <engine/physics/PhysicsComponents.h>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const engine::ComponentRegistry& registry = [] {
    engine::Log::SetSink([](engine::Log::Level, std::string_view) {});
    static engine::ComponentRegistry r;
    engine::RegisterPhysicsComponents(r);
    return std::ref(r);
  }();
  engine::Engine engine({.seed = 1, .headless = true});
  try {
    const auto doc =
        engine::JsonText::Parse(std::string_view(reinterpret_cast<const char*>(data), size), 200);
    engine.SetScene(engine::SceneLoader::LoadJson(engine, doc, "fuzz-scene.json", 1, registry));
    engine.Advance(3);
  } catch (const engine::JsonText::Error&) {
  } catch (const engine::SceneError&) {
  }
  return 0;
}
