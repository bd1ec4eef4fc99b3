#pragma once

#include <optional>
#include <string>
#include <string_view>

#include <engine/core/DateTime.h>

namespace engine {

// The one text form stored date-times take: "2026-12-22 18:48:40" (24-hour clock, no zone). The text
// does not say whether it is local or universal time; each key does, so the reader passes the kind.
// Whole seconds only: a stored moment round-trips to the second.
class DateTimeText {
 public:
  static std::string Format(DateTime moment);
  // Absent for anything but that exact form of a real calendar moment in years 1 to 9999.
  static std::optional<DateTime> Parse(std::string_view text, DateTime::Kind kind);
};

}  // namespace engine
