// libFuzzer target: the stored date-time and time-span texts; what parses must format and parse back.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include <engine/storage/DateTimeText.h>
#include <engine/storage/TimeSpanText.h>

// Both parsers try the same text independently, and text that neither accepts passes.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  if (auto moment = engine::DateTimeText::Parse(text, engine::DateTime::Kind::Utc)) {
    const auto again =
        engine::DateTimeText::Parse(engine::DateTimeText::Format(*moment), engine::DateTime::Kind::Utc);
    // Only a failed second parse aborts, which libFuzzer records as a crash; the two values are
    // not compared, so a changed value goes unnoticed.
    if (!again) std::abort();
  }
  if (auto span = engine::TimeSpanText::Parse(text)) {
    const auto again = engine::TimeSpanText::Parse(engine::TimeSpanText::Format(*span));
    if (!again) std::abort();
  }
  return 0;
}
