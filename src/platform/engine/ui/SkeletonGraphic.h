#pragma once

#include <string_view>

#include <engine/ui/Graphic.h>

namespace engine {

class SkeletonAnimation;

// Draws the skeletal animation on the same object inside the UI, about the element's pivot: one
// skeleton unit is `unitSize` canvas units. The graphic's colour tints every part, so fades of the
// graphic fade the whole skeleton; the animation keeps its own skin, tracks and tint.
//
// Authored: {"type": "SkeletonAnimation", "skeleton": "tank_body", ...}, {"type": "SkeletonGraphic",
// "unitSize": 100, "color": "#FFFFFF"}
class SkeletonGraphic : public Graphic {
 public:
  float unitSize = 100.0f;

  void Deserialize(const Fields& f) override;

  SkeletonAnimation* Skeleton() const;
  // An unknown skin, or no skeleton yet, leaves the look as it is.
  bool SetSkin(std::string_view name);
  bool HasSkeleton() const;
};

}  // namespace engine
