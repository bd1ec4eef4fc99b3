#pragma once

#include <engine/ui/PointerEvent.h>

namespace engine {

// Implemented by components that take presses (buttons, sliders). The routing gives a press to the
// nearest handler at or above the topmost ray cast hit; the click goes to it on a release over it.
class PointerHandler {
 public:
  virtual ~PointerHandler() = default;
  virtual void OnPointerDown(const PointerEvent&) {}
  // Whether the pointer is over the pressed handler, each time that changes during the press.
  virtual void OnPointerHover(bool /*inside*/) {}
  virtual void OnPointerUp(const PointerEvent&) {}
  virtual void OnPointerClick(const PointerEvent&) {}
};

}  // namespace engine
