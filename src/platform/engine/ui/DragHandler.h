#pragma once

#include <engine/ui/PointerEvent.h>

namespace engine {

// Implemented by components that follow a drag (scroll views, and game components that sit beside one
// to hear of drags, such as a paging list). Every drag handler on the object that takes the drag hears
// the begin, each move and the end.
class DragHandler {
 public:
  virtual ~DragHandler() = default;
  virtual void OnBeginDrag(const PointerEvent&) {}
  virtual void OnDrag(const PointerEvent&) {}
  virtual void OnEndDrag(const PointerEvent&) {}
};

}  // namespace engine
