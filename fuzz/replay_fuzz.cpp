// libFuzzer target: a replay file, line by line, as --replay reads it.
#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>

#include "app/Replay.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::istringstream in(std::string(reinterpret_cast<const char*>(data), size));
  try {
    const auto replay = zamborra::Replay::Parse(in, "fuzz.jsonl");
    for (const auto& action : replay.Actions()) (void)action.args.dump();
  } catch (const zamborra::ReplayError&) {
  }
  return 0;
}
