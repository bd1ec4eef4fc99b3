/*
 * Plays animations on numbered tracks and turns them into slot poses. SetAnimation and
 * AddAnimation fill a track's current entry and queue, Update moves each track's clock and starts
 * queued entries, and Apply samples the current entries over the skeleton's setup pose. Ends met
 * during an update are collected in done_ and raised once all tracks have moved. Tracks hold raw
 * pointers into the skeleton data, so that data must outlive them or be replaced through SetData.
 */
#include <algorithm>
#include <cmath>

#include <engine/core/Log.h>
#include <engine/skeleton/AnimationState.h>

namespace engine {

namespace {
// CurrentAnimationName returns a reference, so its empty answer needs an object that outlives the
// call.
const std::string kNone;
// Valid tracks are 0 to 15, which also limits how far TrackAt can grow the list.
constexpr int kMaxTracks = 16;
// Loop ends reported in one update at most; a huge step on a tiny loop must not spin.
constexpr int kMaxLoopsPerUpdate = 64;
}  // namespace

void AnimationState::SetData(const SkeletonData* data) {
  data_ = data;
  tracks_.clear();
  done_.clear();
}

AnimationState::Track* AnimationState::TrackAt(int track, bool create) {
  if (track < 0 || track >= kMaxTracks) return nullptr;
  if (static_cast<std::size_t>(track) >= tracks_.size()) {
    if (!create) return nullptr;
    // Asking for track 3 on an empty list creates tracks 0 to 3. Growth can move the tracks, so a
    // Track pointer must not be kept across calls that may create one.
    tracks_.resize(static_cast<std::size_t>(track) + 1);
  }
  return &tracks_[static_cast<std::size_t>(track)];
}

const AnimationState::Track* AnimationState::TrackAt(int track) const {
  if (track < 0 || static_cast<std::size_t>(track) >= tracks_.size()) return nullptr;
  return &tracks_[static_cast<std::size_t>(track)];
}

void AnimationState::Start(Track& t, const Entry& e) {
  t.current = e;
  t.time = 0;
  t.wait = 0;
  t.ended = false;
}

bool AnimationState::SetAnimation(int track, std::string_view name, bool loop) {
  const auto* anim = data_ ? data_->FindAnimation(name) : nullptr;
  // The track is only looked up once the animation is found, so an unknown name creates no track.
  Track* t = anim ? TrackAt(track, true) : nullptr;
  if (!t) {
    Log::Warningf("skeleton {}: no animation \"{}\" for track {}", data_ ? data_->Name() : "(none)", name,
                  track);
    return false;
  }
  t->queue.clear();
  Start(*t, Entry{anim, loop, 0});
  return true;
}

bool AnimationState::AddAnimation(int track, std::string_view name, bool loop, float delay) {
  const auto* anim = data_ ? data_->FindAnimation(name) : nullptr;
  Track* t = anim ? TrackAt(track, true) : nullptr;
  if (!t) {
    Log::Warningf("skeleton {}: no animation \"{}\" for track {}", data_ ? data_->Name() : "(none)", name,
                  track);
    return false;
  }
  if (t->queue.size() >= kMaxQueued) return false;
  // A negative, NaN or infinite delay counts as no delay.
  const float wait = std::isfinite(delay) && delay > 0 ? delay : 0.0f;
  if (t->queue.empty() && !t->current.animation) t->wait = 0;
  t->queue.push_back(Entry{anim, loop, wait});
  return true;
}

void AnimationState::ClearTrack(int track) {
  if (Track* t = TrackAt(track, false)) *t = Track{};
}

void AnimationState::ClearTracks() {
  for (auto& t : tracks_) t = Track{};
}

const std::string& AnimationState::CurrentAnimationName(int track) const {
  const Track* t = TrackAt(track);
  return t && t->current.animation ? t->current.animation->name : kNone;
}

bool AnimationState::IsLooping(int track) const {
  const Track* t = TrackAt(track);
  return t && t->current.animation && t->current.loop;
}

// A looping animation's time is not wrapped: after 5 seconds of a 2-second loop this gives 5.
float AnimationState::TrackTime(int track) const {
  const Track* t = TrackAt(track);
  return t ? static_cast<float>(t->time) : 0.0f;
}

void AnimationState::UpdateTrack(int index, Track& t, double seconds) {
  double left = seconds;
  // Each pass handles one start or one end and hands the unused time on in `left`. If the passes
  // run out, the remaining time is dropped.
  for (int guard = 0; guard < kMaxLoopsPerUpdate * 2; ++guard) {
    if (!t.current.animation || t.ended) {
      // Nothing playing, or holding the end of the last one: wait for the next queued entry.
      if (t.queue.empty()) return;
      // Time past the delay goes to the next entry: with a wait of 0.2, a step of 0.4 and a delay
      // of 0.5, the entry starts 0.1 seconds in. With an empty queue the wait does not grow, so an
      // entry added later counts its delay from then.
      t.wait += left;
      const Entry next = t.queue.front();
      if (t.wait < next.delay) return;
      left = t.wait - next.delay;
      t.queue.erase(t.queue.begin());
      Start(t, next);
      continue;
    }
    const double d = t.current.animation->duration;
    const double now = t.time + left;
    if (!t.current.loop) {
      if (now < d) {
        t.time = now;
        return;
      }
      t.time = d;
      t.ended = true;
      done_.push_back({index, t.current.animation});
      left = now - d;
      continue;
    }
    if (d <= 0) {
      // An empty looping animation ends one loop per update.
      done_.push_back({index, t.current.animation});
      if (!t.queue.empty()) {
        t.ended = true;
        continue;
      }
      return;
    }
    // With d = 2, a time of 3.5 and 1 second left, the loop ends at 4 and 0.5 seconds remain. They
    // go to the next loop, or to the queue if something waits there.
    const double loopEnd = (std::floor(t.time / d) + 1.0) * d;
    if (now < loopEnd) {
      t.time = now;
      return;
    }
    done_.push_back({index, t.current.animation});
    if (!t.queue.empty()) {
      t.time = loopEnd;
      t.ended = true;
      left = now - loopEnd;
      continue;
    }
    t.time = loopEnd;
    left = now - loopEnd;
  }
}

void AnimationState::Update(float seconds) {
  // Written as a negated test so that NaN also becomes 0. A zero step still runs the tracks, so an
  // entry queued without delay on an empty track can start.
  if (!(seconds > 0) || !std::isfinite(seconds)) seconds = 0;
  for (std::size_t i = 0; i < tracks_.size(); ++i) UpdateTrack(static_cast<int>(i), tracks_[i], seconds);
  if (done_.empty()) return;
  // Listeners may set animations or drop the skeleton: raise from a copy of the names.
  std::size_t n = done_.size();
  // A listener that calls SetData empties done_, hence the second bound here and the min in the
  // erase below.
  for (std::size_t i = 0; i < n && i < done_.size(); ++i) {
    const Done d = done_[i];
    Complete.Raise(d.track, d.animation->name);
  }
  done_.erase(done_.begin(), done_.begin() + static_cast<std::ptrdiff_t>(std::min(n, done_.size())));
}

void AnimationState::Apply(std::vector<SlotPose>& poses) const {
  if (!data_) return;
  const auto& slots = data_->Slots();
  poses.resize(slots.size());
  for (std::size_t i = 0; i < slots.size(); ++i)
    poses[i] = SlotPose{slots[i].position, slots[i].rotation, slots[i].scale, slots[i].color};
  // Tracks run in rising order, and each timeline writes from the setup pose instead of adding to
  // the lower track's result, so the highest track keying a property wins.
  for (const Track& t : tracks_) {
    const auto* anim = t.current.animation;
    if (!anim) continue;
    float time = static_cast<float>(t.time);
    // An ended loop keeps its full time and so holds the last pose; wrapping a time of exactly one
    // duration would give 0 and jump back to the first pose.
    if (t.current.loop && anim->duration > 0 && !t.ended) time = std::fmod(time, anim->duration);
    for (const auto& tl : anim->timelines) {
      float v[4];
      SkeletonData::Sample(tl, time, v);
      const auto& setup = slots[static_cast<std::size_t>(tl.slot)];
      SlotPose& p = poses[static_cast<std::size_t>(tl.slot)];
      switch (tl.property) {
        case SkeletonData::Property::Position:
          p.position = setup.position + Vector2{v[0], v[1]};
          break;
        case SkeletonData::Property::Rotation:
          p.rotation = setup.rotation + v[0];
          break;
        case SkeletonData::Property::Scale:
          // Position and rotation keys are offsets and scale keys are factors (setup 2 with key
          // 1.5 gives 3), while a colour key replaces the setup colour.
          p.scale = {setup.scale.x * v[0], setup.scale.y * v[1]};
          break;
        case SkeletonData::Property::Color:
          p.color = Color{v[0], v[1], v[2], v[3]};
          break;
      }
    }
  }
}

}  // namespace engine
