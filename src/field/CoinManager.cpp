/*
 * Throws coins, takes them back and shows what was collected. SpawnCoinsAt splits an amount into
 * denominations, and GetCoin readies a pooled coin for each. ReturnCoin ends a coin's time on the
 * field, whether it was collected, faded out or was cleared by Retry; only a collected one plays a
 * sound and sends up a label. Labels belong to LabelManager but stay listed in rising_ until
 * AnimateLabels has faded them out and handed them back.
 */
#include "field/CoinManager.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include <engine/core/Engine.h>
#include <engine/core/Fields.h>
#include <engine/core/Mathf.h>
#include <engine/core/Scene.h>
#include <engine/core/SceneObject.h>
#include <engine/storage/PreferenceStore.h>
#include <engine/ui/Text.h>

#include "audio/SoundManager.h"
#include "audio/Sounds.h"
#include "base/PrefKeys.h"
#include "field/Coin.h"
#include "field/LabelManager.h"
#include "game/GameManager.h"
#include "progression/UpgradeManager.h"

namespace zamborra {

namespace {
constexpr float kLabelScale = 0.66f;
constexpr float kLabelRise = 4.0f;
constexpr float kLabelRiseTime = 0.4f;
constexpr float kLabelFadeDelay = 0.2f;
constexpr float kLabelFadeTime = 0.2f;
const std::string kNoSprite;

// The index is shared by the sprite and label colour lists, so both must follow the order of
// kDenominations.
int DenominationIndex(int value) {
  for (int i = 1; i < 5; ++i)
    if (CoinManager::kDenominations[i] == value) return i;
  return 0;  // anything else looks like a 1
}
}  // namespace

void CoinManager::Deserialize(const engine::Fields& f) {
  f.Template("coinPrefab", coinPrefab);
  f.Get("levelTime", levelTime);
  f.Get("sprites", sprites);
  f.Get("labelColor", labelColor);
}

void CoinManager::Awake() {
  SingletonBehaviour::Awake();
  if (IsDuplicate()) return;
  pool_.Reserve(kPoolSize * 2);
  pool_.SetMaker([this]() -> engine::SceneObject& { return MakeCoin(); });
  // Room is set aside up front so that play rarely has to grow these lists.
  rising_.reserve(kPoolSize * 2);
  scratch_.reserve(kPoolSize * 2);
}

void CoinManager::Start() {
  if (!IsDuplicate()) pool_.Fill(kPoolSize);
}

void CoinManager::Update() {
  const float dt = time().deltaTime;
  if (GameManager::Instance && GameManager::Instance->currentState == GameState::Playing) {
    currentTime += dt;
    // Half of levelTime gives 0.5, and the ratio passes 1 when play lasts longer. The max keeps a
    // levelTime of 0 from dividing by zero.
    coinPercentage = currentTime / static_cast<float>(std::max(levelTime, 1));
  }
  // Outside the state check, so labels already rising are not held back when play stops.
  AnimateLabels(dt);
}

engine::SceneObject& CoinManager::MakeCoin() {
  engine::SceneObject& coin = ObjectPool::Instantiate(scene(), coinPrefab, &object(), "Coin");
  coin.transform().SetPosition({});
  coin.transform().SetRotation(0.0f);
  coin.transform().localScale = engine::Vector3::One();
  return coin;
}

int CoinManager::DropTotal(int upgradeValue, int value) {
  // The upgrade adds to the amount rather than multiplying it: upgrade 100 turns 5 into 6, and
  // upgrade 300 turns it into 8.
  return engine::Mathf::RoundToInt(static_cast<float>(upgradeValue) * 0.01f + static_cast<float>(value));
}

int CoinManager::LargestDenomination(int total) {
  // Scanning down from the last entry finds the largest fit only while kDenominations is in
  // ascending order.
  for (int i = 4; i >= 0; --i)
    if (kDenominations[i] <= total) return kDenominations[i];
  return 0;
}

void CoinManager::SpawnCoinsAt(engine::Vector3 position, int value) {
  int total = DropTotal(UpgradeValue(), value);
  // The count belongs to the frame, not the call: balls bursting in the same frame share one limit
  // of kMaxCoinsPerFrame.
  if (time().frameCount != throwFrame_) {
    throwFrame_ = time().frameCount;
    thrownInFrame_ = 0;
  }
  // Once the limit is reached the rest of the total is not thrown, nor carried over to a later
  // frame.
  for (; total > 0 && thrownInFrame_ < kMaxCoinsPerFrame; ++thrownInFrame_) {
    const int denomination = LargestDenomination(total);
    if (auto* coin = GetCoin(position.xy(), denomination))
      if (auto* c = coin->GetComponent<Coin>()) c->AddForce();
    total -= denomination;
  }
}

engine::SceneObject* CoinManager::GetCoin(engine::Vector2 position, int value) {
  pool_.Fill(kPoolSize);
  engine::SceneObject* coin = pool_.Take(engine().random());
  coin->transform().SetPosition(position);
  // Position, sprite, value and rest timer are set before activation, so the coin never appears
  // with those of its last use.
  if (auto* c = coin->GetComponent<Coin>()) c->Init(value);
  coin->SetActive(true);
  return coin;
}

bool CoinManager::IsOnField(const engine::SceneObject* coin) const {
  return pool_.IsOut(coin);
}

void CoinManager::ReturnCoin(engine::SceneObject* coin, bool collected) {
  if (!pool_.GiveBack(coin)) return;  // a second return, or a coin never thrown
  coin->SetActive(false);
  auto* c = coin->GetComponent<Coin>();
  // Stops the blinking and restores full opacity; otherwise a coin that faded out would come back
  // invisible.
  if (c) c->KillTween();
  coin->transform().localScale = engine::Vector3::One();
  if (!collected) return;
  // Still readable here, because neither the return to the pool nor KillTween changes the coin's
  // value.
  const int value = c ? c->value : 1;
  PlayCollectSound(value);
  ShowCollectLabel(coin->transform().Position(), value);
}

void CoinManager::Retry() {
  // A copy: every return edits the active list.
  scratch_.assign(activeCoins.begin(), activeCoins.end());
  // Passing false keeps the clearing silent and without labels.
  for (auto* coin : scratch_) ReturnCoin(coin, false);
  scratch_.clear();
}

const std::string& CoinManager::GetSpriteForValue(int value) const {
  const int i = DenominationIndex(value);
  // A list shorter than the denominations falls back to its first sprite. The result is a
  // reference, so an empty list needs the lasting kNoSprite to refer to.
  if (i < static_cast<int>(sprites.size())) return sprites[i];
  return sprites.empty() ? kNoSprite : sprites[0];
}

engine::Color CoinManager::GetColorForValue(int value) const {
  const int i = DenominationIndex(value);
  if (i < static_cast<int>(labelColor.size())) return labelColor[i];
  return labelColor.empty() ? engine::Color::White() : labelColor[0];
}

int CoinManager::UpgradeValue() const {
  if (UpgradeManager::Instance) return UpgradeManager::Instance->GetUpgradeValue(UpgradeType::Coins);
  // Without an UpgradeManager the value comes from the preference store.
  return UpgradeManager::StoredValue(engine::PreferenceStore::Of(engine()), UpgradeType::Coins);
}

void CoinManager::PlayCollectSound(int value) {
  const char* name = nullptr;
  switch (value) {
    case 1:
      name = Sounds::CollectCoin;
      break;
    case 2:
      name = Sounds::CollectCoin2;
      break;
    case 5:
      name = Sounds::CollectCoin5;
      break;
    case 10:
      name = Sounds::CollectCoin10;
      break;
    case 50:
      name = Sounds::CollectCoin50;
      break;
    default:
      // An amount without a sound of its own stays silent.
      return;
  }
  if (SoundManager::Instance) SoundManager::Instance->Play(name);
}

engine::Text* CoinManager::LabelText(engine::SceneObject& label) {
  return label.GetComponentInChildren<engine::Text>(true);
}

void CoinManager::SetLabel(engine::Text* text, int value, engine::Color color) {
  if (text == nullptr) return;
  // "+N" fits the string's own buffer: no allocation per collected coin.
  char buffer[16];
  // The longest positive int takes 12 characters with its plus sign and terminator, so 16 are
  // enough.
  std::snprintf(buffer, sizeof buffer, "+%d", value);
  text->SetText(buffer);
  text->color = color;
}

void CoinManager::SetLabelColor(engine::Text* text, engine::Color color) {
  if (text) text->color = color;
}

}  // namespace zamborra

namespace zamborra {

void CoinManager::ShowCollectLabel(engine::Vector3 position, int value) {
  if (LabelManager::Instance == nullptr) return;
  engine::SceneObject* label = LabelManager::Instance->GetLabel();
  label->transform().SetPosition(position);
  label->transform().localScale = {kLabelScale, kLabelScale, kLabelScale};
  label->SetActive(true);
  const engine::Color color = GetColorForValue(value);
  engine::Text* text = LabelText(*label);
  SetLabel(text, value, color);
  // Start height and full colour are kept so that each frame is computed from them and no rounding
  // error builds up.
  rising_.push_back({label, text, label->transform().Position().y, 0.0f, color});
}

void CoinManager::AnimateLabels(float dt) {
  // The index advances only when a label stays, since a removal moves the last label into this
  // slot and it still needs its turn.
  for (std::size_t i = 0; i < rising_.size();) {
    Rising& r = rising_[i];
    r.elapsed += dt;
    const float rise = std::min(r.elapsed / kLabelRiseTime, 1.0f);
    // At 0.2 s, rise is 0.5 and eased 0.75, so the label is already 3 of its 4 units up.
    const float eased = 1.0f - (1.0f - rise) * (1.0f - rise);  // the tween library's default, out-quad
    engine::Vector3 p = r.label->transform().Position();
    p.y = r.startY + kLabelRise * eased;
    r.label->transform().SetPosition(p);
    // Starts at 0.2 s and ends at 0.4 s, together with the rise: at 0.3 s the label is half faded.
    const float fade = std::clamp((r.elapsed - kLabelFadeDelay) / kLabelFadeTime, 0.0f, 1.0f);
    engine::Color c = r.color;
    c.a *= 1.0f - fade;
    SetLabelColor(r.text, c);
    if (fade >= 1.0f) {
      // Saved first, because r refers to the slot that the next line overwrites.
      engine::SceneObject* done = r.label;
      rising_[i] = rising_.back();
      rising_.pop_back();
      if (LabelManager::Instance) LabelManager::Instance->ReturnLabel(done);
      continue;
    }
    ++i;
  }
}

}  // namespace zamborra
