#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include <engine/core/ComponentRegistry.h>
#include <engine/core/Engine.h>
#include <engine/core/SceneLoader.h>
#include <engine/input/Pointer.h>
#include <engine/render/Screen.h>
#include <engine/ui/RectTransform.h>
#include <engine/ui/UiComponents.h>

namespace engine::testing {

// A headless engine with a view of a chosen size and a scene built from JSON objects.
class UiFixture : public ::testing::Test {
 protected:
  UiFixture() { RegisterUiComponents(registry); }

  void SetView(int width, int height) {
    Screen::Of(engine).width = width;
    Screen::Of(engine).height = height;
    Pointer::Of(engine).SetScreenSize(static_cast<float>(width), static_cast<float>(height));
  }

  // `objects` is the JSON list of the scene's objects.
  Scene& Load(const std::string& objects) {
    auto doc = nlohmann::json::parse(R"({"objects": )" + objects + "}");
    return engine.SetScene(SceneLoader::LoadJson(engine, doc, "ui-test.json", 1, registry));
  }

  SceneObject& Find(const char* path) {
    SceneObject* o = engine.scene()->Find(path);
    EXPECT_NE(o, nullptr) << path;
    if (!o) throw std::runtime_error(std::string("no object ") + path);
    return *o;
  }
  template <typename T>
  T& Get(const char* path) {
    T* c = Find(path).GetComponent<T>();
    if (!c) throw std::runtime_error(std::string("no component on ") + path);
    return *c;
  }
  RectTransform& Rt(const char* path) { return Get<RectTransform>(path); }

  // Pointer gestures in screen pixels; each step is one frame.
  void Down(Vector2 p) {
    Pointer::Of(engine).ScreenDown(p);
    engine.Advance(1);
  }
  void Move(Vector2 p) {
    Pointer::Of(engine).ScreenMove(p);
    engine.Advance(1);
  }
  void Up(Vector2 p) {
    Pointer::Of(engine).ScreenUp(p);
    engine.Advance(1);
  }
  void Tap(Vector2 p) {
    Down(p);
    Up(p);
  }

  Engine engine{EngineOptions{.headless = true}};
  ComponentRegistry registry;
};

// A screen-space canvas matching width against 1080 x 1920, with the given children.
inline std::string CanvasWith(const std::string& children, const std::string& extra = "") {
  return R"([{"name": "Canvas", "components": [{"type": "Canvas"}, {"type": "CanvasScaler", "matchWidthOrHeight": 0})" +
         extra + R"(], "children": )" + children + "}]";
}

}  // namespace engine::testing
