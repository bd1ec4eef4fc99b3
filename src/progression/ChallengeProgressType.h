#pragma once

namespace zamborra {

// How a challenge's progress is judged and shown: done or not (Single), counted up to a target (Count),
// or in percent of a target (Percentage). No kind of challenge uses Timed.
enum class ChallengeProgressType { Single = 0, Timed = 1, Count = 2, Percentage = 3 };

// "Single", "Timed", "Count", "Percentage"; "" for any other.
const char* ChallengeProgressTypeName(ChallengeProgressType type);

}  // namespace zamborra
