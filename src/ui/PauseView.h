#pragma once

#include <engine/core/Component.h>
#include <engine/tween/Tween.h>

namespace engine {
class RectTransform;
class Text;
}  // namespace engine

namespace zamborra {

// The pause panel with its pulsing prompt, and the ease of the game's time scale back to speed after
// a pause, a continue or the offline panel.
class PauseView : public engine::Component {
 public:
  void Deserialize(const engine::Fields& f) override;
  void OnDestroy() override;

  void Show();
  // Closes the panel and resumes play; the time comes back to speed unless `holdTime` (the offline
  // panel is up and resumes it when it closes).
  void Hide(bool holdTime);
  // Takes the panel away without resuming anything.
  void ClosePanel();
  bool Open() const;

  // Eases the time scale back to 1 over 0.8 s on real time, after `delay` real seconds.
  void SetTimeScaleToOne(float delay);
  bool EasingTime() const { return timeTween_.IsActive(); }

 private:
  engine::RectTransform* panel_ = nullptr;
  engine::Text* prompt_ = nullptr;
  engine::Tween timeTween_;
};

}  // namespace zamborra
