#pragma once

#include <engine/core/Component.h>
#include <engine/core/Event.h>
#include <engine/ui/DragHandler.h>
#include <engine/ui/PointerHandler.h>

namespace engine {

class RectTransform;

// A value between minValue and maxValue shown by a fill rectangle (and an optional handle) that spans
// the matching part of its parent. The player can drag it when interactable; progress bars set it from
// code. onValueChanged fires when the value really changes.
//
// Authored: {"type": "Slider", "minValue": 0, "maxValue": 100, "value": 0, "wholeNumbers": false,
//            "fillRect": "Fill Area/Fill", "handleRect": null, "direction": "LeftToRight",
//            "interactable": false}
class Slider : public Component, public PointerHandler, public DragHandler {
 public:
  enum class Direction { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

  RectTransform* fillRect = nullptr;
  RectTransform* handleRect = nullptr;
  Direction direction = Direction::LeftToRight;
  bool interactable = true;
  Event<float> onValueChanged;

  void Deserialize(const Fields& f) override;
  void Awake() override;

  float minValue() const { return min_; }
  float maxValue() const { return max_; }
  bool wholeNumbers() const { return whole_; }
  void SetMinValue(float v);
  void SetMaxValue(float v);
  void SetWholeNumbers(bool on);

  float value() const { return value_; }
  void SetValue(float v);
  void SetValueWithoutNotify(float v);
  // 0 at minValue, 1 at maxValue (0 when the range is empty).
  float normalizedValue() const;
  void SetNormalizedValue(float n);

  void OnPointerDown(const PointerEvent& e) override;
  void OnDrag(const PointerEvent& e) override;

 private:
  float Clamp(float v) const;
  void Set(float v, bool notify);
  void UpdateVisuals();
  void SetFromPointer(const PointerEvent& e);

  float min_ = 0.0f;
  float max_ = 1.0f;
  float value_ = 0.0f;
  bool whole_ = false;
};

}  // namespace engine
