#pragma once

#include <string>
#include <vector>

#include <engine/core/Component.h>

namespace engine {
class CanvasGroup;
class Image;
class SceneObject;
class Text;
}  // namespace engine

namespace zamborra {

class Skyline;

// One page of the skyline shop: a skyline's picture, or the locked look with the two buy controls.
// Buying does not unlock the skyline the page stands for but wins a random locked one, which the page
// becomes; so every locked page shows the same picture and promises no skyline of its own.
class SkylineShopItem : public engine::Component {
 public:
  int id = 0;
  std::string itemName;
  engine::Image* thumbnail = nullptr;
  // The picture of every locked page that can be bought (a placeholder keeps its own).
  std::string lockedThumbnail;
  bool isLocked = false;
  engine::SceneObject* unlockedRect = nullptr;
  engine::SceneObject* lockedRect = nullptr;
  engine::CanvasGroup* buyButtonGroup = nullptr;
  engine::SceneObject* buyWithCoinsActive = nullptr;
  engine::SceneObject* buyWithCoinsInactive = nullptr;
  std::vector<engine::Text*> priceText;
  engine::SceneObject* buyWithDiamondsActive = nullptr;
  engine::SceneObject* buyWithDiamondsInactive = nullptr;

  void Deserialize(const engine::Fields& f) override;
  void Update() override;

  // Stands for skyline `skylineId` of the catalogue: its name, and its picture once unlocked.
  void ShowSkyline(int skylineId, const Skyline& skyline);
  void SetPriceText(int price);
  void CheckLock();
  void UnlockWithCoins();
  void UnlockWithDiamonds();
  void Unlock();
  bool IsComingSoon() const;

  // Scale of a page, and alpha of its buy controls, for its direction's horizontal share towards the
  // middle of the canvas.
  static float ScaleFor(float towardsCentreX);
  static float ButtonAlphaFor(float towardsCentreX);

  static void RegisterActions();

 private:
  // A purchase needs a locked page and a skyline left to win, so no payment is taken for nothing.
  bool CanBuy() const;
  std::string skylineThumbnail_;
};

}  // namespace zamborra
