#pragma once

#include <optional>
#include <string>
#include <string_view>

#include <engine/core/TimeSpan.h>

namespace engine {

// The constant text form of a span: [-][d.]hh:mm:ss[.fffffff], days only when there are any, the
// fraction only when there is one and then always seven digits ("1.02:00:00", "00:00:05.5000000",
// "-00:00:05").
class TimeSpanText {
 public:
  static std::string Format(TimeSpan span);
  // Reads that form back; a fraction of one to seven digits is accepted. Anything else is absent.
  static std::optional<TimeSpan> Parse(std::string_view text);
};

}  // namespace engine
