#pragma once

#include <chrono>
#include <cstdint>
#include <future>
#include <iosfwd>
#include <memory>
#include <optional>
#include <string>

#include "app/Options.h"
#include "app/Replay.h"

namespace engine {
class Display;
class Engine;
}  // namespace engine

namespace zamborra {

class ReplayPointer;
class AutoPlayer;

// One run of the game: sets up the engine, the saved data and the scenes, then drives frames (the
// fixed step headless, the display's pacing in a window), feeding a replay and printing snapshots.
class Runner {
 public:
  enum ExitCode { kOk = 0, kFailed = 1, kUsage = 2, kNoWindow = 3, kAlreadyRunning = 4 };

  Runner(Options options, std::ostream& out, std::ostream& err);
  ~Runner();

  // Everything main() does; exceptions become a message on `err` and an exit code.
  static int Main(int argc, char** argv, std::ostream& out, std::ostream& err);

  int Run();
  engine::Engine& engine() { return *engine_; }

  // What the replay's stand-in answers are now (read by the advertising stand-in and the autoplayer).
  const nlohmann::json& AdsAnswer() const { return adsAnswer_; }
  bool Autoplay() const;

 private:
  // A cache folder that cannot be made (a plain file in its place) is logged once and left out.
  void PrepareCache();
  // Starts opening the preference store on a worker (the window starts meanwhile); Setup waits for it.
  void OpenPreferencesEarly();
  void Setup();
  // The analytics queue and the game-services store, after the first frame (and before the quit).
  void OpenLaterStores();
  bool AttachDisplay();
  double NextStep();
  void ApplyDueActions();
  void Apply(const ReplayAction& action);
  // The replay's "ads" action: the stand-in's fill and its answer to played videos.
  void ApplyAds(const nlohmann::json& args);
  void PrintSnapshot();
  bool Finished() const;
  // One pass of the main loop: false once the run is over.
  bool Step();
  // What follows the last frame: the quit, the snapshot and the picture asked for; the exit code.
  int Finish();
  std::string SnapshotText() const;
  void Quit();

  Options options_;
  std::ostream& out_;
  std::ostream& err_;
  std::unique_ptr<engine::Engine> engine_;
  std::unique_ptr<engine::Display> display_;
  std::future<void> preferencesOpening_;
  std::chrono::steady_clock::time_point lastFrame_{};
  std::unique_ptr<ReplayPointer> pointer_;
  std::optional<Replay> replay_;
  std::size_t nextAction_ = 0;
  std::int64_t framesRun_ = 0;
  int exitCode_ = 0;
  bool quit_ = false;
  bool laterStoresOpen_ = false;
  nlohmann::json adsAnswer_;
  std::unique_ptr<AutoPlayer> autoPlayer_;
};

}  // namespace zamborra
