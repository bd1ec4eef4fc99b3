#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include <engine/core/Color.h>
#include <engine/core/Prefab.h>
#include <engine/core/Vector2.h>
#include <engine/core/Vector3.h>

#include "base/SingletonBehaviour.h"
#include "field/ObjectPool.h"

namespace engine {
class SceneObject;
class Text;
}  // namespace engine

namespace zamborra {

// Drops coins where the smallest balls burst, in the fewest coins of the denominations 50, 10, 5, 2,
// 1, keeps the pool of coin objects and the level clock that makes drops grow over a level.
class CoinManager : public SingletonBehaviour<CoinManager> {
  // Declared first: the public lists below refer into it.
  ObjectPool pool_{"Coin_", ObjectPool::Removal::Swap, ObjectPool::Removal::Shift};

 public:
  static constexpr int kPoolSize = 20;
  static constexpr int kDenominations[5] = {1, 2, 5, 10, 50};
  // The most coins thrown in one frame: a drop past it (an upgrade near its last step) is cut there,
  // as a bounded field takes only so many bodies.
  static constexpr int kMaxCoinsPerFrame = 60;

  engine::Prefab coinPrefab;
  std::vector<engine::SceneObject*>& availableCoins = pool_.available;
  std::vector<engine::SceneObject*>& activeCoins = pool_.active;
  float coinPercentage = 0.0f;
  int levelTime = 30;
  float currentTime = 0.0f;
  std::vector<std::string> sprites;       // for 1, 2, 5, 10, 50
  std::vector<engine::Color> labelColor;  // for 1, 2, 5, 10, 50

  void Deserialize(const engine::Fields& f) override;
  void Awake() override;
  void Start() override;
  void Update() override;

  void SpawnCoinsAt(engine::Vector3 position, int value);
  engine::SceneObject* GetCoin(engine::Vector2 position, int value);
  void ReturnCoin(engine::SceneObject* coin, bool collected);
  void Retry();

  const std::string& GetSpriteForValue(int value) const;
  engine::Color GetColorForValue(int value) const;

  // Coins worth `value` plus the coin upgrade's share, the half going to the even integer.
  static int DropTotal(int upgradeValue, int value);
  // The largest denomination not above `total` (0 when total < 1).
  static int LargestDenomination(int total);

  bool IsOnField(const engine::SceneObject* coin) const;

  // The most objects ever out of the pool at once (the pool only grows past its start size to this).
  int MostInUse() const { return pool_.MostInUse(); }

 private:
  // A "+N" rising where a coin was collected: up 4 units in 0.4 s while its text fades out.
  struct Rising {
    engine::SceneObject* label;
    engine::Text* text;
    float startY;
    float elapsed;
    engine::Color color;
  };

  engine::SceneObject& MakeCoin();
  void ShowCollectLabel(engine::Vector3 position, int value);
  void AnimateLabels(float dt);
  static engine::Text* LabelText(engine::SceneObject& label);
  static void SetLabel(engine::Text* text, int value, engine::Color color);
  static void SetLabelColor(engine::Text* text, engine::Color color);
  int UpgradeValue() const;
  void PlayCollectSound(int value);

  std::vector<Rising> rising_;
  std::vector<engine::SceneObject*> scratch_;
  std::int64_t throwFrame_ = -1;
  int thrownInFrame_ = 0;
};

}  // namespace zamborra
