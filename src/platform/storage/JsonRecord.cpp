#include "platform/storage/JsonRecord.h"

#include <charconv>
#include <cmath>

#include "platform/core/Log.h"

namespace engine {

double JsonRecord::ShortestDouble(float value) {
  // NaN and infinities have no JSON form; the library writes them as null, which reads back as a default.
  if (!std::isfinite(value)) return value;
  char text[32];
  const auto written = std::to_chars(text, text + sizeof text, value);
  if (written.ec != std::errc{}) return value;
  // from_chars, unlike strtod, ignores the process locale's decimal mark.
  double shortest = value;
  std::from_chars(text, written.ptr, shortest);
  return shortest;
}

void JsonRecord::LogNotJson(std::string_view what, std::string_view text) {
  constexpr std::size_t kShown = 80;
  Log::Errorf("{}: stored text is not valid JSON, using a fresh record: \"{}{}\"", what,
              text.substr(0, kShown), text.size() > kShown ? "..." : "");
}

void JsonRecord::LogNotObject(std::string_view what, std::string_view type) {
  Log::Errorf("{}: stored JSON is {}, not an object; using a fresh record", what, type);
}

void JsonRecord::LogWrongType(std::string_view what, std::string_view member, std::string_view type) {
  Log::Warningf("{}: member \"{}\" holds {} of the wrong kind; keeping its default", what, member, type);
}

}  // namespace engine
