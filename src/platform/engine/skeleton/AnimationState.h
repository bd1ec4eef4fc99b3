#pragma once

#include <string>
#include <string_view>
#include <vector>

#include <engine/core/Event.h>
#include <engine/skeleton/SkeletonData.h>

namespace engine {

// Which animations play on a skeleton, on numbered tracks. A higher track's timelines override a lower
// one's for the properties they key. Animations switch at once (no cross-fade).
class AnimationState {
 public:
  // A track holds at most this many queued animations; more only add lag, so further ones are dropped.
  static constexpr std::size_t kMaxQueued = 8;

  explicit AnimationState(const SkeletonData* data = nullptr) : data_(data) {}

  // Forgets every track (a new skeleton).
  void SetData(const SkeletonData* data);
  const SkeletonData* Data() const { return data_; }

  // Plays `name` on `track` from its start now, dropping what was queued there. An unknown name logs a
  // warning and changes nothing; the answer says whether it was played.
  bool SetAnimation(int track, std::string_view name, bool loop);
  // Plays `name` after the track's current animation ends (a looping one: at the end of the loop being
  // played), `delay` seconds later; on an empty track, `delay` seconds from now.
  bool AddAnimation(int track, std::string_view name, bool loop, float delay = 0.0f);
  void ClearTrack(int track);
  void ClearTracks();

  // The animation shown on the track: a finished one that is not looping stays current (holding its last
  // pose) until the next one starts. Empty when nothing has played on the track.
  const std::string& CurrentAnimationName(int track) const;
  bool IsLooping(int track) const;
  float TrackTime(int track) const;  // seconds into the current animation

  // Raised with the track and the animation's name when a non-looping animation reaches its end, and at
  // the end of every loop of a looping one. Raised after the whole update, so listeners may set new
  // animations.
  Event<int, const std::string&> Complete;

  void Update(float seconds);

  // The pose of every slot under the tracks, indexed like the skeleton's slots.
  struct SlotPose {
    Vector2 position;
    float rotation = 0;
    Vector2 scale{1, 1};
    Color color;
  };
  void Apply(std::vector<SlotPose>& poses) const;

 private:
  struct Entry {
    const SkeletonData::Animation* animation = nullptr;
    bool loop = false;
    float delay = 0;
  };
  struct Track {
    Entry current;
    double time = 0;
    double wait = 0;     // seconds since the current one ended (or since queueing on an empty track)
    bool ended = false;  // reached its end; waits for the next entry
    std::vector<Entry> queue;
  };
  Track* TrackAt(int track, bool create);
  const Track* TrackAt(int track) const;
  void UpdateTrack(int index, Track& t, double seconds);
  void Start(Track& t, const Entry& e);

  const SkeletonData* data_ = nullptr;
  std::vector<Track> tracks_;
  struct Done {
    int track;
    const SkeletonData::Animation* animation;
  };
  std::vector<Done> done_;
};

}  // namespace engine
