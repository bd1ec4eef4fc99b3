#pragma once

#include <vector>

#include <engine/core/Component.h>

namespace engine {
class CanvasGroup;
class Image;
class RectTransform;
class SceneObject;
class SkeletonGraphic;
class Text;
}  // namespace engine

namespace zamborra {

// One cell of a tank-part carousel: the part drawn by the tank's own skeleton, or, while locked, a dark
// silhouette with a lock icon at the sides and the two buy controls in the centre.
class TankSkinUIContainer : public engine::Component {
 public:
  engine::SkeletonGraphic* graphic = nullptr;
  engine::Image* graphicShadow = nullptr;
  bool isTop = true;
  int currId = 1;
  bool isLocked = false;
  bool isCenter = false;
  engine::SceneObject* buyWithCoinsActive = nullptr;
  engine::SceneObject* buyWithCoinsInactive = nullptr;
  std::vector<engine::Text*> priceText;
  engine::SceneObject* buyWithDiamondsActive = nullptr;
  engine::SceneObject* buyWithDiamondsInactive = nullptr;
  engine::RectTransform* silhouetteContainer = nullptr;
  engine::Image* silhouette = nullptr;
  engine::Image* lockImage = nullptr;
  engine::CanvasGroup* buttons = nullptr;

  void Deserialize(const engine::Fields& f) override;
  void Update() override;

  void SetSkin(int id);
  void CheckLock(bool center);
  void UnlockWithCoins();
  void UnlockWithDiamonds();
  void Unlock();
  void Fade(float alpha, float time, float delay);
  void UpdateAlpha(float alpha);

  // The scale of the part for a cell whose direction towards the centre of the canvas has this
  // horizontal share: 0.7 on the centre line, 0.5 from a tenth outwards.
  static float SizeFor(float towardsCentreX);

  static void RegisterActions();

 private:
  void SetButtonsUsable(bool usable);
  engine::RectTransform* Rect() const;
  float fadeAlpha_ = 1.0f;
};

}  // namespace zamborra
