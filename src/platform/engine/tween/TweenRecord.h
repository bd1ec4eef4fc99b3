#pragma once

#include <cmath>
#include <cstdint>
#include <functional>
#include <string>
#include <type_traits>
#include <variant>
#include <vector>

#include <engine/core/Color.h>
#include <engine/core/Vector2.h>
#include <engine/core/Vector3.h>
#include <engine/tween/Ease.h>
#include <engine/tween/LoopType.h>
#include <engine/tween/TweenTarget.h>

namespace engine {

// A typed value spread over four doubles, so one interpolation serves every kind.
struct TweenValue {
  double v[4] = {0, 0, 0, 0};
};

inline TweenValue ToTweenValue(float f) {
  return {{f, 0, 0, 0}};
}
inline TweenValue ToTweenValue(int i) {
  return {{static_cast<double>(i), 0, 0, 0}};
}
inline TweenValue ToTweenValue(Vector2 v) {
  return {{v.x, v.y, 0, 0}};
}
inline TweenValue ToTweenValue(Vector3 v) {
  return {{v.x, v.y, v.z, 0}};
}
inline TweenValue ToTweenValue(Color c) {
  return {{c.r, c.g, c.b, c.a}};
}

template <typename T>
T FromTweenValue(const TweenValue& v) {
  if constexpr (std::is_same_v<T, float>) {
    return static_cast<float>(v.v[0]);
  } else if constexpr (std::is_same_v<T, int>) {
    return static_cast<int>(std::llround(v.v[0]));
  } else if constexpr (std::is_same_v<T, Vector2>) {
    return {static_cast<float>(v.v[0]), static_cast<float>(v.v[1])};
  } else if constexpr (std::is_same_v<T, Vector3>) {
    return {static_cast<float>(v.v[0]), static_cast<float>(v.v[1]), static_cast<float>(v.v[2])};
  } else {
    static_assert(std::is_same_v<T, Color>, "tweens animate float, int, Vector2, Vector3 or Color");
    return {static_cast<float>(v.v[0]), static_cast<float>(v.v[1]), static_cast<float>(v.v[2]),
            static_cast<float>(v.v[3])};
  }
}

template <typename T>
struct TweenAccess {
  std::function<T()> get;  // empty for a counter: it starts from its given value
  std::function<void(T)> set;
};

using TweenAccessor = std::variant<std::monostate, TweenAccess<float>, TweenAccess<int>, TweenAccess<Vector2>,
                                   TweenAccess<Vector3>, TweenAccess<Color>>;

enum class TweenKind : std::uint8_t { Value, Punch, Shake, Sequence };

// One pooled tween or sequence. Owned by Tweens; reached through a Tween handle (index + generation).
struct TweenRecord {
  struct Entry {  // one element of a sequence: a child tween or a callback at a time
    double at = 0;
    std::uint32_t child = 0;
    bool isCallback = false;
    bool fired = false;
    std::function<void()> callback;
  };

  std::uint32_t generation = 1;
  bool inUse = false;
  bool killed = false;     // removed at the end of the current update
  bool started = false;    // start values taken, OnStart called
  bool completed = false;  // OnComplete called (per loop of a parent sequence)
  bool unscaled = false;
  bool relative = false;
  bool from = false;
  bool hasStart = false;  // the start value is given, not read from the target
  bool snapping = false;
  bool nested = false;  // played by a sequence, not by Tweens itself
  TweenKind kind = TweenKind::Value;
  TweenTarget target;
  std::string id;
  TweenAccessor access;
  TweenValue start, end;
  float duration = 0;
  float delay = 0;
  int loops = 1;  // -1: endless
  LoopType loopType = LoopType::Restart;
  Ease ease = kDefaultEase;
  double elapsed = 0;
  std::int64_t cycle = 0;  // loop being played (sequences hand over between loops)

  // Punch and shake: the strength, and the offsets each swing reaches (the last is 0).
  Vector3 strength;
  int vibrato = 10;
  float elasticity = 1;
  float randomness = 90;
  bool fadeOut = true;
  std::vector<Vector3> waypoints;

  // Sequence: children by start time and the end of the last appended element.
  std::vector<Entry> entries;
  double span = 0;  // one loop of the sequence, in double so element ends line up exactly
  double appendEnd = 0;

  std::function<void()> onStart, onUpdate, onComplete;

  // Back to a fresh state for the pool, keeping vector capacity.
  void Reset();
};

}  // namespace engine
