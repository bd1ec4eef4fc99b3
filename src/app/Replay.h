#pragma once

#include <filesystem>
#include <istream>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>
#include <vector>

namespace zamborra {

// A replay that cannot be used; the message names the file and line.
class ReplayError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// One timed input of a replay.
struct ReplayAction {
  enum class Kind {
    PointerDown,
    PointerMove,
    PointerUp,
    PointerLeave,
    Tap,
    AppPause,
    AppResume,
    AppQuit,
    ClockAdvance,
    Ads,
    Services,
    Autoplay,
    Dump,
    KeyDown,
    KeyUp,
    PadConnect,
    PadDisconnect,
    PadDown,
    PadUp,
    PadStick
  };
  double t = 0.0;  // unscaled game seconds since start
  Kind kind = Kind::Dump;
  float x = 0.0f, y = 0.0f;  // canvas units of the 1080 x 1920 reference, origin top left
  std::string path;          // tap: the UI element
  double seconds = 0.0;      // clock_advance
  bool on = false;           // autoplay; services: the answer to the sign-in dialog
  std::string name;          // key_down / key_up: the key; pad_down / pad_up: the button
  int pad = 0;               // pad_*: which controller
  nlohmann::json args;       // the whole line (ads: the stand-in reads its answer from it)
  int line = 0;              // in the file, from 1
};

// A JSON Lines file of actions (`{"t": 1.5, "do": "pointer_down", "x": 540, "y": 1500}`), in time
// order. Blank lines and lines starting with # are skipped.
class Replay {
 public:
  static Replay Parse(std::istream& in, const std::string& source);
  static Replay Load(const std::filesystem::path& file);

  const std::vector<ReplayAction>& Actions() const { return actions_; }
  const std::string& Source() const { return source_; }
  // "file:line N" for messages about an action.
  std::string Where(const ReplayAction& action) const;

 private:
  std::vector<ReplayAction> actions_;
  std::string source_;
};

}  // namespace zamborra
