// libFuzzer target: a replay fed to a running headless game on a fresh data folder for a few hundred
// frames, as `zamborra --headless --replay FILE` plays it. A replay that does not parse is refused with
// the replay's own error; anything else it makes the game do must hold.
#include <cstddef>
#include <cstdint>
#include <sstream>

#include "FuzzFile.h"
#include "app/Options.h"
#include "app/Replay.h"
#include "app/Runner.h"

namespace {
constexpr int kFrames = 300;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const FuzzFile files("replay_run");
  const auto replay = files.Write("replay.jsonl", data, size);
  zamborra::Options options;
  options.headless = true;
  options.mute = true;
  options.frames = kFrames;
  options.seed = 1;
  options.dataDir = files.dir() / "data";
  options.cacheDir = files.dir() / "cache";
  options.assetsDir = ZAMBORRA_ASSETS;
  options.replay = replay;
  options.dumpState = true;
  std::ostringstream out, err;
  try {
    zamborra::Runner runner(options, out, err);
    (void)runner.Run();
  } catch (const zamborra::ReplayError&) {
  }
  return 0;
}
