#pragma once

#include <string>

#include <engine/core/Component.h>

namespace engine {
class Image;
class SceneObject;
}  // namespace engine

namespace zamborra {

// One tab of the drawer's tab bar: its background, its icon and which of its two controls shows
// (the open control while the tab is not selected, the close control while it is).
class NavigationTab : public engine::Component {
 public:
  engine::Image* backImage = nullptr;
  engine::Image* activeImage = nullptr;
  engine::Image* inactiveImage = nullptr;
  std::string activeTab = "tab_selected";
  std::string inactiveTab = "tab";
  engine::SceneObject* activeButton = nullptr;
  engine::SceneObject* inactiveButton = nullptr;

  // Where the tab rests, selected or not (the selected one sits 18 units lower).
  static constexpr float kSelectedY = -160.0f;
  static constexpr float kIdleY = -142.0f;

  void Deserialize(const engine::Fields& f) override;
  void SetActive(bool b);
  bool Selected() const { return selected_; }

 private:
  bool selected_ = false;
};

}  // namespace zamborra
