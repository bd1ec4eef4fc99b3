/*
 * Builds the common pieces of the SDK's screens: an overlay with its backdrop, and the images,
 * texts, buttons and key shortcuts placed on it. A screen starts with Overlay, hangs elements
 * under the returned root and gives each its component. The references returned let callers adjust
 * a piece afterwards; the scene holds the objects, so a screen is removed by destroying its root.
 */
#include <engine/core/Scene.h>
#include <engine/core/SceneObject.h>
#include <engine/sdk/SdkUi.h>
#include <engine/ui/Button.h>
#include <engine/ui/Canvas.h>
#include <engine/ui/CanvasScaler.h>
#include <engine/ui/Image.h>
#include <engine/ui/KeyShortcuts.h>
#include <engine/ui/RectTransform.h>
#include <engine/ui/Text.h>

namespace engine {

namespace {
// Anchors on opposite corners with no extra size make the rect follow its parent, whatever size
// the screen or button has.
void Stretch(RectTransform& rt) {
  rt.SetAnchors({0.0f, 0.0f}, {1.0f, 1.0f});
  rt.SetSizeDelta({0.0f, 0.0f});
  rt.SetAnchoredPosition({0.0f, 0.0f});
}
}  // namespace

SceneObject& SdkUi::Overlay(Scene& scene, std::string name, Color backdrop) {
  SceneObject& root = scene.CreateObject(std::move(name));
  root.AddComponent<RectTransform>();
  auto& canvas = root.AddComponent<Canvas>();
  canvas.sortingOrder = kSortingOrder;
  // The whole panel stays on screen on every shape, a 3:4 tablet included.
  root.AddComponent<CanvasScaler>().screenMatchMode = CanvasScaler::ScreenMatchMode::Expand;

  // The backdrop is created before the root is returned, so it comes ahead of everything the
  // caller adds under the same root.
  SceneObject& back = scene.CreateObject("Backdrop", &root);
  Stretch(back.AddComponent<RectTransform>());
  AddImage(back, "white", backdrop);
  return root;
}

SceneObject& SdkUi::Element(SceneObject& parent, std::string name, Vector2 position, Vector2 size) {
  SceneObject& o = parent.scene().CreateObject(std::move(name), &parent);
  auto& rt = o.AddComponent<RectTransform>();
  // The anchors keep their defaults here; a caller that wants another reference point moves them
  // afterwards, as the video's close control does.
  rt.SetSizeDelta(size);
  rt.SetAnchoredPosition(position);
  return o;
}

Image& SdkUi::AddImage(SceneObject& element, std::string sprite, Color color) {
  auto& image = element.AddComponent<Image>();
  image.sprite = std::move(sprite);
  image.color = color;
  // Panels and buttons are drawn at many sizes; slicing keeps their corners from being stretched.
  // Other sprites, such as "icon_share", keep the default image type.
  if (image.sprite == "panel" || image.sprite == "panel_dark" || image.sprite.starts_with("button_"))
    image.type = Image::Type::Sliced;
  return image;
}

Text& SdkUi::AddText(SceneObject& element, std::string_view text, float fontSize, Color color) {
  auto& t = element.AddComponent<Text>();
  t.SetText(std::string(text));
  t.fontSize = fontSize;
  t.color = color;
  t.wrap = true;
  return t;
}

KeyShortcuts& SdkUi::AddShortcuts(SceneObject& root, std::vector<Button*> confirm,
                                  std::vector<Button*> back) {
  auto& keys = root.AddComponent<KeyShortcuts>();
  keys.confirm = std::move(confirm);
  keys.back = std::move(back);
  return keys;
}

Button& SdkUi::AddButton(SceneObject& element, std::string sprite, std::string_view label, float fontSize) {
  AddImage(element, std::move(sprite));
  auto& button = element.AddComponent<Button>();
  button.transition = Button::Transition::Scale;
  // The label is a child of its own, stretched over the button, because the element itself already
  // carries the sprite.
  SceneObject& text = element.scene().CreateObject("Label", &element);
  Stretch(text.AddComponent<RectTransform>());
  auto& t = AddText(text, label, fontSize);
  t.outline = true;
  t.outlineColor = Color{0.0f, 0.0f, 0.0f, 0.35f};
  return button;
}

}  // namespace engine
