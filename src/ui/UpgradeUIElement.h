#pragma once

#include <string>
#include <vector>

#include <engine/core/Component.h>

namespace engine {
class SceneObject;
class Text;
}  // namespace engine

namespace zamborra {

// One row of the upgrade menu: the labels of its value and price, its two looks (lit once the
// upgrade can be paid) and its coin and diamond controls, each with a usable and a greyed form.
class UpgradeUIElement : public engine::Component {
 public:
  engine::SceneObject* active = nullptr;
  engine::SceneObject* inactive = nullptr;
  std::vector<engine::Text*> currentValueTexts;
  std::vector<engine::Text*> priceTexts;
  engine::SceneObject* coinActiveButton = nullptr;
  engine::SceneObject* coinInactiveButton = nullptr;
  engine::SceneObject* diamondActiveButton = nullptr;
  engine::SceneObject* diamondInactiveButton = nullptr;

  // Scale of the row's pop when it lights up while the menu is being opened.
  static constexpr float kPopScale = 1.1f;
  static constexpr float kPopDelay = 0.3f;
  static constexpr float kPopTime = 0.1f;

  void Deserialize(const engine::Fields& f) override;

  void SetText(const std::string& currValue, const std::string& price);
  void EnableDisable(bool canBuyWithCoins, bool menuOpened);
};

}  // namespace zamborra
