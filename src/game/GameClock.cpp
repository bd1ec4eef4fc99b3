/*
 * Hands out a running maximum, mark_, taken over the stored times and the device clock. The first
 * UtcNow() reads the store, and later calls only compare with the device clock. Now() and
 * StoreMark() go through UtcNow(), so both work from the raised mark.
 */
#include "game/GameClock.h"

#include <optional>
#include <string>

#include <engine/core/Clock.h>
#include <engine/core/Engine.h>
#include <engine/storage/DateTimeText.h>
#include <engine/storage/PreferenceStore.h>

#include "base/PrefKeys.h"

namespace zamborra {

namespace {

// Gives nothing when the key is absent or holds something other than a string.
std::optional<engine::DateTime> Stored(const engine::PreferenceStore& prefs, const char* key,
                                       engine::DateTime::Kind kind) {
  const auto& values = prefs.All();
  const auto it = values.find(key);
  if (it == values.end()) return std::nullopt;
  const std::string* text = std::get_if<std::string>(&it->second);
  return text ? engine::DateTimeText::Parse(*text, kind) : std::nullopt;
}

}  // namespace

GameClock::GameClock(engine::Engine& engine) : engine_(engine) {}

GameClock& GameClock::Of(engine::Engine& engine) {
  return engine.Extension<GameClock>();
}

engine::DateTime GameClock::UtcNow() {
  if (!loaded_) {
    loaded_ = true;
    const auto& prefs = engine::PreferenceStore::Of(engine_);
    if (auto mark = Stored(prefs, PrefKeys::kClockMark, engine::DateTime::Kind::Utc)) mark_ = *mark;
    // Copied before the older stamps raise mark_, so a mark that came from them still counts as
    // unsaved and StoreMark() writes it.
    stored_ = mark_;
    // Stores from before the mark: the times the game stamped itself have been seen too.
    if (auto start = Stored(prefs, PrefKeys::kChallengeStartTime, engine::DateTime::Kind::Utc);
        start && mark_ < *start)
      mark_ = *start;
    if (auto end = Stored(prefs, PrefKeys::kEndTime, engine::DateTime::Kind::Local)) {
      // The end time is kept as local time: 15:00 at an offset of +2 hours becomes 13:00 UTC,
      // comparable with the mark.
      const engine::DateTime utc{end->ticks, engine::DateTime::Kind::Utc};
      const engine::DateTime endUtc = utc - engine::Clock::LocalOffsetAt(utc);
      if (mark_ < endUtc) mark_ = endUtc;
    }
  }
  const engine::DateTime now = engine_.clock().UtcNow();
  if (mark_ < now) mark_ = now;
  return mark_;
}

engine::DateTime GameClock::Now() {
  const engine::DateTime utc = UtcNow();
  return {(utc + engine::Clock::LocalOffsetAt(utc)).ticks, engine::DateTime::Kind::Local};
}

void GameClock::StoreMark() {
  UtcNow();
  // Skips the write when the mark has not moved since it was last loaded or saved.
  if (!(stored_ < mark_)) return;
  stored_ = mark_;
  engine::PreferenceStore::Of(engine_).SetString(PrefKeys::kClockMark, engine::DateTimeText::Format(mark_));
}

}  // namespace zamborra
