/*
 * Runs tweens and sequences from pooled records, which are addressed by index and generation.
 * Create fills a slot and lists it in active_; Step adds the frame's time to each top-level record
 * and passes the total to Goto. Goto starts the record when its delay is over, turns time into a
 * loop and a position, and writes the value through Apply, or hands a sequence to GotoSequence,
 * which calls Goto for its elements. Callbacks may create or kill tweens at these points, so kills
 * only set a flag while busy_ is above zero. Compact then frees the slots once the outermost call
 * ends.
 */
#include <algorithm>
#include <cmath>

#include <engine/core/Engine.h>
#include <engine/core/Log.h>
#include <engine/core/Mathf.h>
#include <engine/tween/Tweens.h>

namespace engine {

namespace {

constexpr int kMaxSwings = 256;

// Calls a stored callback in a way that survives the callback replacing itself.
void Call(std::function<void()>& slot) {
  if (!slot) return;
  auto fn = std::move(slot);
  fn();
  if (!slot) slot = std::move(fn);
}

// Any negative count becomes -1, meaning endless, and 0 plays once like 1.
int LoopCount(const TweenRecord& r) {
  return r.loops < 0 ? -1 : std::max(1, r.loops);
}

// Offset along a path of swings: from 0 through each waypoint in turn, easing in and out of every
// turning point like a spring.
Vector3 PathAt(const std::vector<Vector3>& points, float t) {
  // With 4 points and t = 0.625, x is 2.5, so k = 2 and f = 0.5: halfway from points[1] to
  // points[2]. At t = 1, x equals n, and the clamp on k keeps the last point in range with f = 1.
  const int n = static_cast<int>(points.size());
  if (n == 0) return {};
  const float x = Mathf::Clamp01(t) * static_cast<float>(n);
  const int k = std::min(static_cast<int>(x), n - 1);
  const float f = x - static_cast<float>(k);
  const float s = (1.0f - std::cos(f * Mathf::kPi)) * 0.5f;
  const Vector3 from = k == 0 ? Vector3{} : points[k - 1];
  return Vector3::Lerp(from, points[k], s);
}

}  // namespace

Tweens::Tweens(Engine& engine) : engine_(engine) {
  active_.reserve(256);
  free_.reserve(256);
  engine_.AddSystem(this);
}

// Uses engine_, so the engine must still exist when this is destroyed.
Tweens::~Tweens() {
  engine_.RemoveSystem(this);
}

Tweens& Tweens::Of(Engine& engine) {
  return engine.Installed<Tweens>();
}

void Tweens::Animate(Engine& engine) {
  Step(engine.time().deltaTime, engine.time().unscaledDeltaTime);
}

// Takes the most recently freed slot before growing the pool. The returned reference stays valid
// when later calls add records, because a deque does not move its elements on emplace_back.
Tweens::Created Tweens::Create(TweenKind kind, TweenTarget target, float duration) {
  std::uint32_t i;
  if (!free_.empty()) {
    i = free_.back();
    free_.pop_back();
  } else {
    i = static_cast<std::uint32_t>(records_.size());
    records_.emplace_back();
  }
  TweenRecord& r = records_[i];
  r.inUse = true;
  r.kind = kind;
  r.target = std::move(target);
  // A negative, infinite or NaN duration becomes 0, so the tween finishes on its first step after
  // the delay.
  r.duration = std::isfinite(duration) && duration > 0 ? duration : 0.0f;
  // A sequence's ease bends the clock of all its elements, so it starts out linear while single
  // tweens get the default ease.
  r.ease = kind == TweenKind::Sequence ? Ease::Linear : kDefaultEase;
  active_.push_back(i);
  return {Tween(this, i, r.generation), r};
}

TweenRecord* Tweens::Find(std::uint32_t index, std::uint32_t generation) {
  if (index >= records_.size()) return nullptr;
  TweenRecord& r = records_[index];
  // A killed record is no longer found even though its slot is freed later. The generation check
  // turns away handles to a slot that has since been reused.
  return r.inUse && !r.killed && r.generation == generation ? &r : nullptr;
}

const TweenRecord* Tweens::Find(std::uint32_t index, std::uint32_t generation) const {
  return const_cast<Tweens*>(this)->Find(index, generation);
}

Tween Tweens::To(TweenTarget target, float from, float to, float duration,
                 std::function<void(float)> onStep) {
  auto [handle, r] = Create(TweenKind::Value, std::move(target), duration);
  // There is no getter here; hasStart below makes StartRecord keep the given start value instead
  // of reading one.
  r.access.emplace<TweenAccess<float>>(TweenAccess<float>{nullptr, std::move(onStep)});
  r.start = ToTweenValue(from);
  r.end = ToTweenValue(to);
  r.hasStart = true;
  return handle;
}

Tween Tweens::To(TweenTarget target, int from, int to, float duration, std::function<void(int)> onStep) {
  auto [handle, r] = Create(TweenKind::Value, std::move(target), duration);
  r.access.emplace<TweenAccess<int>>(TweenAccess<int>{nullptr, std::move(onStep)});
  r.start = ToTweenValue(from);
  r.end = ToTweenValue(to);
  r.hasStart = true;
  return handle;
}

// --- Transform shortcuts: small captures, so the callbacks live inside std::function without allocating.

Tween Tweens::Move(Transform& t, Vector3 to, float duration) {
  // The callbacks hold a bare pointer, so they depend on the target passed beside them: Goto tests
  // target.Dead() at the start of every step, before it reads or writes through them.
  Transform* p = &t;
  return To<Vector3>(
      t, [p] { return p->Position(); }, [p](Vector3 v) { p->SetPosition(v); }, to, duration);
}

Tween Tweens::MoveX(Transform& t, float x, float duration) {
  Transform* p = &t;
  return To<float>(
      t, [p] { return p->Position().x; },
      [p](float v) {
        // The position is read again on each step and only x is replaced, so a MoveY on the same
        // transform can run at the same time.
        Vector3 w = p->Position();
        w.x = v;
        p->SetPosition(w);
      },
      x, duration);
}

Tween Tweens::MoveY(Transform& t, float y, float duration) {
  Transform* p = &t;
  return To<float>(
      t, [p] { return p->Position().y; },
      [p](float v) {
        Vector3 w = p->Position();
        w.y = v;
        p->SetPosition(w);
      },
      y, duration);
}

Tween Tweens::LocalMove(Transform& t, Vector3 to, float duration) {
  Transform* p = &t;
  return To<Vector3>(
      t, [p] { return p->localPosition; }, [p](Vector3 v) { p->localPosition = v; }, to, duration);
}

Tween Tweens::LocalMoveX(Transform& t, float x, float duration) {
  Transform* p = &t;
  return To<float>(
      t, [p] { return p->localPosition.x; }, [p](float v) { p->localPosition.x = v; }, x, duration);
}

Tween Tweens::LocalMoveY(Transform& t, float y, float duration) {
  Transform* p = &t;
  return To<float>(
      t, [p] { return p->localPosition.y; }, [p](float v) { p->localPosition.y = v; }, y, duration);
}

Tween Tweens::Scale(Transform& t, Vector3 to, float duration) {
  Transform* p = &t;
  return To<Vector3>(
      t, [p] { return p->localScale; }, [p](Vector3 v) { p->localScale = v; }, to, duration);
}

Tween Tweens::Scale(Transform& t, float uniform, float duration) {
  return Scale(t, Vector3{uniform, uniform, uniform}, duration);
}

// The angle is blended as a plain number, not along the shorter arc: from 350 to 10 it turns back
// through 340 degrees.
Tween Tweens::Rotate(Transform& t, float degrees, float duration) {
  Transform* p = &t;
  return To<float>(
      t, [p] { return p->Rotation(); }, [p](float v) { p->SetRotation(v); }, degrees, duration);
}

Tween Tweens::LocalRotate(Transform& t, float degrees, float duration) {
  Transform* p = &t;
  return To<float>(
      t, [p] { return p->localRotation; }, [p](float v) { p->localRotation = v; }, degrees, duration);
}

Tween Tweens::PunchScale(Transform& t, Vector3 punch, float duration, int vibrato, float elasticity) {
  Transform* p = &t;
  return Punch<Vector3>(
      t, [p] { return p->localScale; }, [p](Vector3 v) { p->localScale = v; }, punch, duration, vibrato,
      elasticity);
}

Tween Tweens::PunchPosition(Transform& t, Vector3 punch, float duration, int vibrato, float elasticity) {
  Transform* p = &t;
  return Punch<Vector3>(
      t, [p] { return p->localPosition; }, [p](Vector3 v) { p->localPosition = v; }, punch, duration, vibrato,
      elasticity);
}

Tween Tweens::PunchRotation(Transform& t, float degrees, float duration, int vibrato, float elasticity) {
  Transform* p = &t;
  return Punch<float>(
      t, [p] { return p->localRotation; }, [p](float v) { p->localRotation = v; }, degrees, duration, vibrato,
      elasticity);
}

Tween Tweens::ShakePosition(Transform& t, float duration, Vector3 strength, int vibrato, float randomness,
                            bool fadeOut) {
  Transform* p = &t;
  return Shake<Vector3>(
      t, [p] { return p->localPosition; }, [p](Vector3 v) { p->localPosition = v; }, strength, duration,
      vibrato, randomness, fadeOut);
}

Tween Tweens::ShakePosition(Transform& t, float duration, float strength, int vibrato, float randomness,
                            bool fadeOut) {
  // With z at 0 the shake stays in the XY plane.
  return ShakePosition(t, duration, Vector3{strength, strength, 0}, vibrato, randomness, fadeOut);
}

Tween Tweens::ShakeRotation(Transform& t, float duration, float degrees, int vibrato, float randomness,
                            bool fadeOut) {
  Transform* p = &t;
  return Shake<float>(
      t, [p] { return p->localRotation; }, [p](float v) { p->localRotation = v; }, degrees, duration, vibrato,
      randomness, fadeOut);
}

Sequence Tweens::NewSequence() {
  // The zero duration is a placeholder; StartRecord works out the real one from the elements.
  auto [handle, r] = Create(TweenKind::Sequence, TweenTarget{}, 0.0f);
  (void)r;
  return Sequence(this, handle.index_, handle.generation_);
}

// --- Sequences

double Tweens::Length(std::uint32_t i) const {
  const TweenRecord& r = records_[i];
  double one = r.duration;
  if (r.kind == TweenKind::Sequence) {
    one = r.appendEnd;
    for (const auto& e : r.entries) one = std::max(one, e.at + (e.isCallback ? 0.0 : Length(e.child)));
  }
  return r.delay + one * std::max(1, r.loops);
}

void Tweens::AddToSequence(std::uint32_t sequence, double at, const Tween& child) {
  TweenRecord& s = records_[sequence];
  TweenRecord* c = child.owner_ == this ? Find(child.index_, child.generation_) : nullptr;
  if (s.started) {
    Log::Warning("tweens: a sequence cannot take new elements once it has started");
    return;
  }
  if (!c || c->nested || c->started || child.index_ == sequence) {
    Log::Warning("tweens: only a fresh tween that is in no other sequence can join a sequence");
    return;
  }
  // From here on Step and the kill functions skip the child, and only Free on the sequence
  // releases its slot.
  c->nested = true;
  needsCompact_ = true;            // drop it from the top-level list
  if (c->loops < 0) c->loops = 1;  // an endless element would never let the sequence end
  at = std::max(0.0, at);
  const double end = at + Length(child.index_);
  TweenRecord::Entry entry;
  entry.at = at;
  entry.child = child.index_;
  // upper_bound places the entry after those with the same time, so elements that start together
  // keep the order in which they were added.
  auto pos = std::upper_bound(s.entries.begin(), s.entries.end(), at,
                              [](double t, const TweenRecord::Entry& e) { return t < e.at; });
  s.entries.insert(pos, std::move(entry));
  // appendEnd only grows. A child of length 2 put at 1 raises it to 3, while one ending earlier
  // leaves it alone.
  s.appendEnd = std::max(s.appendEnd, end);
  // During a step active_ is being walked by index, so compaction is left to EndBusy.
  if (busy_ == 0) Compact();
}

void Tweens::AddCallback(std::uint32_t sequence, double at, std::function<void()> fn, bool append) {
  TweenRecord& s = records_[sequence];
  if (s.started) {
    Log::Warning("tweens: a sequence cannot take new elements once it has started");
    return;
  }
  // An appended callback ignores the given time and sits at the current end of the sequence.
  if (append) at = s.appendEnd;
  at = std::max(0.0, at);
  TweenRecord::Entry entry;
  entry.at = at;
  entry.isCallback = true;
  entry.callback = std::move(fn);
  auto pos = std::upper_bound(s.entries.begin(), s.entries.end(), at,
                              [](double t, const TweenRecord::Entry& e) { return t < e.at; });
  s.entries.insert(pos, std::move(entry));
  s.appendEnd = std::max(s.appendEnd, at);
}

// Lets elements complete and callbacks fire again in the next loop, down through nested sequences.
// started stays set, so start values and waypoints from the first loop are kept and onStart does
// not repeat. A plain tween's cycle needs no reset because Goto assigns it from the time.
void Tweens::ResetForLoop(std::uint32_t i) {
  TweenRecord& r = records_[i];
  r.completed = false;
  if (r.kind != TweenKind::Sequence) return;
  r.cycle = 0;
  for (auto& e : r.entries) {
    e.fired = false;
    if (!e.isCallback) ResetForLoop(e.child);
  }
}

// Puts every element at the sequence time pos. Playing backwards visits the entries in reverse, so
// where two elements write the same property the earlier one has the last word. A callback may
// kill the sequence, hence the test on each pass.
void Tweens::RenderSequenceAt(std::uint32_t i, double pos, bool forward, bool atEnd) {
  TweenRecord& s = records_[i];
  const std::size_t n = s.entries.size();
  for (std::size_t k = 0; k < n && !s.killed; ++k) {
    auto& e = s.entries[forward ? k : n - 1 - k];
    if (e.isCallback) {
      // Callbacks fire only on the way forward. fired is set before the call, so each runs once
      // per loop.
      if (forward && !e.fired && (atEnd || pos >= e.at)) {
        e.fired = true;
        Call(e.callback);
      }
      continue;
    }
    TweenRecord& c = records_[e.child];
    if (c.killed) continue;
    const double length = Length(e.child);
    if (forward && atEnd) {
      // The end of a loop completes every element, whatever the rounding of their start times.
      if (!c.completed) Goto(e.child, length + 1.0);
      continue;
    }
    const double local = pos - e.at;
    // An element whose time has not come must not start yet, or it would read its start value too
    // early. One that has started is instead held at its own time 0.
    if (local < 0 && !c.started) continue;
    if (c.completed && forward && local >= length) continue;  // already sitting at its end
    Goto(e.child, std::max(0.0, local));
  }
}

// With a span of 2 and 3 loops, local 4.5 gives cycle 2 and pos 0.5; local 7 gives cycle 3, which
// is past the last loop, so the sequence finishes in cycle 2 with pos at the full span.
bool Tweens::GotoSequence(std::uint32_t i, double local) {
  TweenRecord& s = records_[i];
  const double d = s.span;
  const int loops = LoopCount(s);
  bool finished = false;
  std::int64_t cycle = 0;
  double pos = d;
  // A sequence without length finishes at once, even an endless one, and the division by d is
  // avoided.
  if (d <= 0) {
    finished = true;
  } else {
    cycle = static_cast<std::int64_t>(std::floor(local / d));
    if (loops >= 0 && cycle >= loops) {
      finished = true;
      cycle = loops - 1;
    } else {
      pos = local - static_cast<double>(cycle) * d;
    }
  }
  // Hand the time of every loop this step passed to the elements, so they all end where they should.
  while (s.cycle < cycle) {
    // Odd loops of a yoyo run backwards, so such a loop ends at 0 rather than at d.
    const bool fwd = !(s.loopType == LoopType::Yoyo && (s.cycle & 1));
    RenderSequenceAt(i, fwd ? d : 0.0, fwd, true);
    if (s.killed) return true;
    ++s.cycle;
    for (auto& e : s.entries) {
      e.fired = false;
      if (!e.isCallback) ResetForLoop(e.child);
    }
  }
  const bool forward = !(s.loopType == LoopType::Yoyo && (cycle & 1));
  // In a yoyo's second loop with span 2, a pos of 0.5 is mirrored to 1.5.
  if (!forward) pos = d - pos;
  const double eased = d > 0 ? Evaluate(s.ease, static_cast<float>(pos / d)) * d : 0.0;
  RenderSequenceAt(i, eased, forward, finished);
  if (s.killed) return true;
  Call(s.onUpdate);
  // completed keeps onComplete to one call until ResetForLoop clears it.
  if (finished && !s.completed && !s.killed) {
    s.completed = true;
    Call(s.onComplete);
  }
  return finished;
}

// --- Playing

void Tweens::MakeWaypoints(TweenRecord& r) {
  r.waypoints.clear();
  // Vibrato 10 over 0.5 seconds gives 5 swings. The lower bound of 2 means one kick and the
  // return, and also keeps swings - 1 from being zero in the division below.
  const int swings = std::clamp(static_cast<int>(std::lround(r.vibrato * r.duration)), 2, kMaxSwings);
  const bool oneAxis = r.strength.y == 0 && r.strength.z == 0;
  // This number is drawn for punches and one-axis shakes too, though they do not use it. Moving
  // the draw would shift every later number from the engine's random source.
  float angle = engine_.random().Range(0.0f, 360.0f);
  for (int k = 0; k < swings - 1; ++k) {
    const float left = 1.0f - static_cast<float>(k) / static_cast<float>(swings - 1);
    if (r.kind == TweenKind::Punch) {
      // With 5 swings and elasticity 1 the factors are 1, -0.75, 0.5, -0.25 and then the final
      // rest. Elasticity 0 makes the odd ones zero, so the value returns to the start without
      // passing it.
      const float sign = (k & 1) ? -r.elasticity : 1.0f;
      r.waypoints.push_back(r.strength * (sign * left));
      continue;
    }
    const float size = r.fadeOut ? left : 1.0f;
    if (oneAxis) {
      // Randomness 90 halves the draw: a Value() of 0.4 gives 1 - 0.5 * 0.4 = 0.8 of the full
      // swing.
      const float jitter = 1.0f - Mathf::Clamp01(r.randomness / 180.0f) * engine_.random().Value();
      r.waypoints.push_back(r.strength * (((k & 1) ? -1.0f : 1.0f) * size * jitter));
      continue;
    }
    // Each swing heads to the opposite side, give or take randomness: from 30 degrees with a draw
    // of 20 the next angle is 230.
    if (k > 0) angle += 180.0f + engine_.random().Range(-r.randomness, r.randomness);
    const float rad = angle * Mathf::kDeg2Rad;
    r.waypoints.push_back({std::cos(rad) * r.strength.x * size, std::sin(rad) * r.strength.y * size, 0.0f});
  }
  // The last waypoint is a zero offset, which brings the path back to the start value.
  r.waypoints.push_back({});
}

// Runs once per record, on the first step past its delay. Values are settled before onStart is
// called, and onStart may kill the tween, so Goto checks for that afterwards.
void Tweens::StartRecord(TweenRecord& r) {
  r.started = true;
  if (r.kind == TweenKind::Sequence) {
    // The span is fixed here, when the elements have their final settings; AddToSequence and
    // AddCallback refuse new ones once started is set.
    double d = r.appendEnd;
    for (const auto& e : r.entries) d = std::max(d, e.at + (e.isCallback ? 0.0 : Length(e.child)));
    r.span = d;
    r.duration = static_cast<float>(d);
  } else {
    if (!r.hasStart) {
      std::visit(
          [&r](auto& a) {
            if constexpr (!std::is_same_v<std::decay_t<decltype(a)>, std::monostate>)
              if (a.get) r.start = ToTweenValue(a.get());
          },
          r.access);
    }
    if (r.kind == TweenKind::Value) {
      // The relative end must be resolved before the swap: start 3 and end 2 become 3 to 5, and
      // with from set the tween plays 5 to 3.
      if (r.relative)
        for (int k = 0; k < 4; ++k) r.end.v[k] += r.start.v[k];
      if (r.from) std::swap(r.start, r.end);
    } else {
      MakeWaypoints(r);
    }
  }
  Call(r.onStart);
}

// Between the ends, t goes through the ease. With atEnd, t is exactly 0 or 1 and the ease is
// bypassed, so the last write does not depend on the curve; a punch or shake then gets a zero
// offset.
void Tweens::Apply(TweenRecord& r, double t, bool atEnd) {
  TweenValue value;
  const float e = atEnd ? 1.0f : Evaluate(r.ease, static_cast<float>(t));
  if (r.kind == TweenKind::Value) {
    for (int k = 0; k < 4; ++k) value.v[k] = r.start.v[k] + (r.end.v[k] - r.start.v[k]) * (atEnd ? t : e);
  } else {
    const Vector3 off = atEnd ? Vector3{} : PathAt(r.waypoints, e);
    value = r.start;
    value.v[0] += off.x;
    value.v[1] += off.y;
    value.v[2] += off.z;
  }
  if (r.snapping)
    for (double& c : value.v) c = std::round(c);
  std::visit(
      [&value](auto& a) {
        using A = std::decay_t<decltype(a)>;
        if constexpr (!std::is_same_v<A, std::monostate>) {
          using T = std::decay_t<decltype(a.get())>;
          if (a.set) a.set(FromTweenValue<T>(value));
        }
      },
      r.access);
}

bool Tweens::Goto(std::uint32_t i, double t) {
  TweenRecord& r = records_[i];
  if (r.killed) return true;
  // Tested before the delay and before any callback, so a tween whose target is gone ends without
  // onComplete.
  if (r.target.Dead()) {
    MarkKilled(i);
    return true;
  }
  if (t < r.delay) {
    // Inside a sequence played back past this element's start: show its start.
    if (r.started && r.kind != TweenKind::Sequence) Apply(r, 0.0, false);
    return false;
  }
  if (!r.started) {
    StartRecord(r);
    if (r.killed) return true;
  }
  const double local = t - r.delay;
  if (r.kind == TweenKind::Sequence) return GotoSequence(i, local);

  const int loops = LoopCount(r);
  const bool yoyo = r.loopType == LoopType::Yoyo;
  bool finished = false;
  double pos = 1.0;  // normalised time in the loop
  // Finishes at once, even if endless. The cycle is still set to the last loop so that a yoyo
  // lands on the correct side: two loops give cycle 1 and end on the start value.
  if (r.duration <= 0) {
    finished = true;
    r.cycle = std::max(0, loops - 1);
  } else {
    // For duration 2 and two yoyo loops, local 2.5 gives cycle 1 and pos 0.25, shown as 0.75.
    // Local 4 gives cycle 2, so it finishes in cycle 1, back at the start.
    std::int64_t cycle = static_cast<std::int64_t>(std::floor(local / r.duration));
    if (loops >= 0 && cycle >= loops) {
      finished = true;
      cycle = loops - 1;
    } else {
      pos = (local - static_cast<double>(cycle) * r.duration) / r.duration;
    }
    r.cycle = cycle;
  }
  const bool backwards = yoyo && (r.cycle & 1);
  if (finished) {
    // Exact ends: the target value, or the start after an even number of yoyo loops.
    Apply(r, backwards ? 0.0 : 1.0, true);
  } else {
    Apply(r, backwards ? 1.0 - pos : pos, false);
  }
  // The setter may have killed this tween, in which case no further callbacks run.
  if (r.killed) return true;
  Call(r.onUpdate);
  if (finished && !r.completed && !r.killed) {
    r.completed = true;
    Call(r.onComplete);
  }
  return finished;
}

void Tweens::Step(float scaledSeconds, float unscaledSeconds) {
  ++busy_;
  // Only the tweens that exist now; those made during this update start on the next one.
  const std::size_t n = active_.size();
  // Walks by index because a callback may append to active_ and move its storage, which would
  // invalidate iterators.
  for (std::size_t k = 0; k < n; ++k) {
    const std::uint32_t i = active_[k];
    TweenRecord& r = records_[i];
    if (r.killed || r.nested || !r.inUse) continue;
    r.elapsed += r.unscaled ? unscaledSeconds : scaledSeconds;
    if (Goto(i, r.elapsed)) MarkKilled(i);
  }
  EndBusy();
}

void Tweens::CompleteNow(std::uint32_t i) {
  TweenRecord& r = records_[i];
  if (r.killed) return;
  if (r.target.Dead()) return;
  // An endless tween in its third loop has cycle 2, so it gets 3 loops and Length becomes the end
  // of that loop.
  if (r.loops < 0) r.loops = static_cast<int>(std::max<std::int64_t>(1, r.cycle + 1));  // end this loop
  // Going through Goto means the usual callbacks run, including onStart if the tween had not
  // begun.
  Goto(i, Length(i));
}

void Tweens::KillOne(std::uint32_t i, bool complete) {
  // Holding busy_ keeps the record from being freed while callbacks from CompleteNow still run.
  ++busy_;
  if (complete) CompleteNow(i);
  MarkKilled(i);
  EndBusy();
}

void Tweens::MarkKilled(std::uint32_t i) {
  records_[i].killed = true;
  needsCompact_ = true;
}

// Calls nest: a Kill from a callback inside Step takes busy_ from 1 to 2 and back, and only Step's
// own EndBusy reaches 0 and compacts.
void Tweens::EndBusy() {
  if (--busy_ == 0 && needsCompact_) Compact();
}

// Releases a sequence's elements with it, at any depth. The generation is carried across Reset and
// raised by one, so old handles to the slot stop matching in Find.
void Tweens::Free(std::uint32_t i) {
  TweenRecord& r = records_[i];
  if (!r.inUse) return;
  if (r.kind == TweenKind::Sequence)
    for (const auto& e : r.entries)
      if (!e.isCallback) Free(e.child);
  const std::uint32_t generation = r.generation + 1;
  r.Reset();
  r.generation = generation;
  free_.push_back(i);
}

// Filters active_ in place and keeps creation order. Nested records leave the list without being
// freed, as their sequence still uses them. Must not run while active_ is being walked, since
// entries shift to lower indexes.
void Tweens::Compact() {
  needsCompact_ = false;
  std::size_t out = 0;
  for (std::size_t k = 0; k < active_.size(); ++k) {
    const std::uint32_t i = active_[k];
    TweenRecord& r = records_[i];
    if (r.killed && !r.nested) {
      Free(i);
    } else if (!r.nested) {
      active_[out++] = i;
    }
  }
  active_.resize(out);
}

// --- Kills and queries

int Tweens::Kill(std::string_view id, bool complete) {
  ++busy_;
  int count = 0;
  // The count is taken first, so tweens created by an onComplete during this loop are not killed,
  // even with the same id.
  const std::size_t n = active_.size();
  for (std::size_t k = 0; k < n; ++k) {
    const std::uint32_t i = active_[k];
    TweenRecord& r = records_[i];
    if (r.killed || r.nested || r.id != id) continue;
    if (complete) CompleteNow(i);
    MarkKilled(i);
    ++count;
  }
  EndBusy();
  return count;
}

int Tweens::Kill(const TweenTarget& target, bool complete) {
  // Tweens made without a target could share an empty key, so an empty key matches nothing.
  if (!target.key) return 0;
  ++busy_;
  int count = 0;
  const std::size_t n = active_.size();
  for (std::size_t k = 0; k < n; ++k) {
    const std::uint32_t i = active_[k];
    TweenRecord& r = records_[i];
    if (r.killed || r.nested || r.target.key != target.key) continue;
    if (complete) CompleteNow(i);
    MarkKilled(i);
    ++count;
  }
  EndBusy();
  return count;
}

int Tweens::KillObject(const SceneObject& object, bool complete) {
  ++busy_;
  int count = 0;
  const std::size_t n = active_.size();
  for (std::size_t k = 0; k < n; ++k) {
    const std::uint32_t i = active_[k];
    TweenRecord& r = records_[i];
    if (r.killed || r.nested || r.target.object != &object) continue;
    if (complete) CompleteNow(i);
    MarkKilled(i);
    ++count;
  }
  EndBusy();
  return count;
}

bool Tweens::IsTweening(std::string_view id) const {
  for (const std::uint32_t i : active_) {
    const TweenRecord& r = records_[i];
    // A record whose target is dead stays listed until a later step removes it, so it is left out
    // here.
    if (!r.killed && !r.nested && !r.target.Dead() && r.id == id) return true;
  }
  return false;
}

bool Tweens::IsTweening(const TweenTarget& target) const {
  if (!target.key) return false;
  for (const std::uint32_t i : active_) {
    const TweenRecord& r = records_[i];
    if (!r.killed && !r.nested && !r.target.Dead() && r.target.key == target.key) return true;
  }
  return false;
}

bool Tweens::IsTweening(const SceneObject& object) const {
  for (const std::uint32_t i : active_) {
    const TweenRecord& r = records_[i];
    if (!r.killed && !r.nested && !r.target.Dead() && r.target.object == &object) return true;
  }
  return false;
}

// Counts by state instead of using active_.size(), because the list can still hold killed or
// nested records until Compact runs.
std::size_t Tweens::ActiveCount() const {
  std::size_t n = 0;
  for (const std::uint32_t i : active_)
    if (!records_[i].killed && !records_[i].nested && !records_[i].target.Dead()) ++n;
  return n;
}

}  // namespace engine
