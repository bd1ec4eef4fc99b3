/*
 * Reads a replay into a list of timed actions and refuses the whole replay at its first bad line.
 * Load opens the file and hands the stream to Parse, which takes one bounded line at a time,
 * checks it as JSON, then checks the time, the action's name and the fields that action needs.
 * Nothing is played here. The parsed object is kept with each action, so keys that are not checked
 * here still reach whoever carries it out.
 */
#include "app/Replay.h"

#include <fmt/format.h>

#include <cmath>
#include <fstream>
#include <utility>

#include <engine/core/JsonText.h>
#include <engine/input/Gamepads.h>
#include <engine/input/Keyboard.h>

namespace zamborra {

namespace {
using Kind = ReplayAction::Kind;

// A new kind needs its name here, and also a case in the switch of Parse if it has fields of its
// own. Kinds without a case get only their time, line, pad and args.
const std::pair<const char*, Kind> kKinds[] = {
    {"pointer_down", Kind::PointerDown},
    {"pointer_move", Kind::PointerMove},
    {"pointer_up", Kind::PointerUp},
    {"pointer_leave", Kind::PointerLeave},
    {"tap", Kind::Tap},
    {"app_pause", Kind::AppPause},
    {"app_resume", Kind::AppResume},
    {"app_quit", Kind::AppQuit},
    {"clock_advance", Kind::ClockAdvance},
    {"ads", Kind::Ads},
    {"services", Kind::Services},
    {"autoplay", Kind::Autoplay},
    {"dump", Kind::Dump},
    {"key_down", Kind::KeyDown},
    {"key_up", Kind::KeyUp},
    {"pad_connect", Kind::PadConnect},
    {"pad_disconnect", Kind::PadDisconnect},
    {"pad_down", Kind::PadDown},
    {"pad_up", Kind::PadUp},
    {"pad_stick", Kind::PadStick},
};

// A name the input layer knows ("key" or "button"), checked with `known`.
template <typename Known>
std::string InputName(const nlohmann::json& j, const char* key, const std::string& where, Known known,
                      const std::string& choices) {
  // The order of the tests matters: get<std::string>() throws the JSON library's own exception on
  // a value that is not a string, so is_string() has to come first.
  auto it = j.find(key);
  if (it == j.end() || !it->is_string() || !known(it->get<std::string>()))
    throw ReplayError(fmt::format("{}: \"{}\" must be one of {}", where, key, choices));
  return it->get<std::string>();
}

// Actions are flat objects; "ads" carries one more level at most.
constexpr int kMaxDepth = 8;
// A line longer than this is not a replay line (and /dev/zero has no line end at all).
constexpr std::size_t kMaxLineBytes = 64 * 1024;
// Ten days: a replay's timeline is a play session, not an age.
constexpr double kMaxT = 10.0 * 24 * 60 * 60;

// After TooLong the rest of the line is still unread in the stream, so the caller must stop there:
// another read would start in the middle of that line.
enum class LineRead { Line, End, TooLong };

// Reads byte by byte so that memory stays bounded whatever the input. A line of exactly 65536
// bytes is accepted; one more byte before the line end gives TooLong.
LineRead ReadLine(std::istream& in, std::string& line) {
  line.clear();
  for (int c; (c = in.get()) != std::char_traits<char>::eof();) {
    if (c == '\n') return LineRead::Line;
    if (line.size() == kMaxLineBytes) return LineRead::TooLong;
    line.push_back(static_cast<char>(c));
  }
  // A last line without a line end still counts, while a file that ends in a line end yields no
  // extra blank line.
  return line.empty() ? LineRead::End : LineRead::Line;
}

double FiniteNumber(const nlohmann::json& j, const char* key, const std::string& where) {
  auto it = j.find(key);
  if (it == j.end()) throw ReplayError(fmt::format("{}: \"{}\" is missing", where, key));
  if (!it->is_number() || !std::isfinite(it->get<double>()))
    throw ReplayError(fmt::format("{}: \"{}\" must be a number", where, key));
  return it->get<double>();
}
}  // namespace

Replay Replay::Load(const std::filesystem::path& file) {
  std::error_code ec;
  // On some platforms a folder opens like a file and would then read as an empty replay. The error
  // code keeps this query from throwing; a path that does not exist fails at the open below.
  if (std::filesystem::is_directory(file, ec))
    throw ReplayError(file.string() + ": is a folder, not a replay file");
  std::ifstream in(file);
  if (!in) throw ReplayError(file.string() + ": cannot open the replay file");
  return Parse(in, file.string());
}

std::string Replay::Where(const ReplayAction& action) const {
  return fmt::format("{}:line {}", source_, action.line);
}

Replay Replay::Parse(std::istream& in, const std::string& source) {
  Replay replay;
  replay.source_ = source;
  int lineNumber = 0;
  double lastT = 0.0;
  std::string line;
  for (LineRead read; (read = ReadLine(in, line)) != LineRead::End;) {
    // Counted before blank lines and comments are skipped, so the numbers match those of a text
    // editor.
    ++lineNumber;
    if (read == LineRead::TooLong)
      throw ReplayError(fmt::format("{}:line {}: longer than {} bytes", source, lineNumber, kMaxLineBytes));
    // The \r lets blank lines of files with Windows line ends pass as blank. A # may also follow
    // leading blanks.
    const auto first = line.find_first_not_of(" \t\r");
    if (first == std::string::npos || line[first] == '#') continue;
    const std::string where = fmt::format("{}:line {}", source, lineNumber);
    // Checked on the raw text, before the parser has to build the nested values.
    if (engine::JsonText::Depth(line) > kMaxDepth)
      throw ReplayError(fmt::format("{}: nests deeper than {} levels", where, kMaxDepth));
    // The false turns the parser's exceptions off: bad syntax comes back as a discarded value and
    // is reported with its line.
    auto j = nlohmann::json::parse(line, nullptr, false);
    if (j.is_discarded()) throw ReplayError(where + ": not a JSON object");
    if (!j.is_object()) throw ReplayError(where + ": each line holds one JSON object");

    ReplayAction a;
    a.line = lineNumber;
    a.t = FiniteNumber(j, "t", where);
    if (a.t < 0.0) throw ReplayError(where + ": \"t\" cannot be negative");
    if (a.t > kMaxT)
      throw ReplayError(fmt::format("{}: \"t\" is {}, beyond 10 days ({} s)", where, a.t, kMaxT));
    // Equal times are allowed, so several actions can share one moment and keep their order in the
    // file: 1.5 after 1.5 passes, 1.4 after 1.5 does not.
    if (a.t < lastT)
      throw ReplayError(fmt::format("{}: \"t\" goes back in time ({} after {})", where, a.t, lastT));
    lastT = a.t;

    auto doIt = j.find("do");
    if (doIt == j.end() || !doIt->is_string()) throw ReplayError(where + ": \"do\" must name an action");
    const std::string name = doIt->get<std::string>();
    // A separate flag is needed because a.kind starts as Dump, a valid kind, and so cannot show
    // that no name matched.
    bool known = false;
    for (const auto& [text, kind] : kKinds)
      if (name == text) {
        a.kind = kind;
        known = true;
      }
    if (!known) throw ReplayError(fmt::format("{}: unknown action \"{}\"", where, name));

    switch (a.kind) {
      case Kind::PointerDown:
      case Kind::PointerMove:
        a.x = static_cast<float>(FiniteNumber(j, "x", where));
        a.y = static_cast<float>(FiniteNumber(j, "y", where));
        break;
      case Kind::Tap: {
        auto p = j.find("path");
        if (p == j.end() || !p->is_string() || p->get<std::string>().empty())
          throw ReplayError(where + ": \"tap\" needs the \"path\" of a UI element");
        a.path = p->get<std::string>();
        break;
      }
      case Kind::ClockAdvance:
        a.seconds = FiniteNumber(j, "seconds", where);
        break;
      case Kind::Autoplay: {
        auto on = j.find("on");
        if (on == j.end() || !on->is_boolean())
          throw ReplayError(where + ": \"autoplay\" needs \"on\": true or false");
        a.on = on->get<bool>();
        break;
      }
      case Kind::Services: {
        auto signin = j.find("signin");
        if (signin == j.end() || !signin->is_boolean())
          throw ReplayError(where + ": \"services\" needs \"signin\": true or false");
        a.on = signin->get<bool>();
        break;
      }
      case Kind::Ads: {
        // The advertising stand-in's answers: "fill" true/false, "outcome" for a played video.
        auto fill = j.find("fill");
        // Both keys are optional and are only checked here; their values travel on in args.
        if (fill != j.end() && !fill->is_boolean())
          throw ReplayError(where + ": \"fill\" must be true or false");
        auto outcome = j.find("outcome");
        if (outcome != j.end()) {
          const std::string o = outcome->is_string() ? outcome->get<std::string>() : "";
          if (o != "close" && o != "dismiss" && o != "none" && o != "person")
            throw ReplayError(where + ": \"outcome\" must be \"close\", \"dismiss\", \"none\" or \"person\"");
        }
        break;
      }
      case Kind::KeyDown:
      case Kind::KeyUp:
        a.name = InputName(
            j, "key", where, [](const std::string& n) { return engine::Keyboard::FromName(n).has_value(); },
            engine::Keyboard::NameList());
        break;
      case Kind::PadDown:
      case Kind::PadUp:
        a.name = InputName(
            j, "button", where,
            [](const std::string& n) { return engine::Gamepads::FromName(n).has_value(); },
            engine::Gamepads::NameList());
        break;
      // With neither axis given, "x" is reported as missing. An axis left out is 0 in the action,
      // the same as a centred one, so only args tells the two apart.
      case Kind::PadStick:
        // Either axis, or both; the one left out stays where it is.
        if (j.contains("x") || !j.contains("y")) {
          a.x = static_cast<float>(FiniteNumber(j, "x", where));
          if (a.x < -1.0f || a.x > 1.0f) throw ReplayError(where + ": \"x\" of the stick goes from -1 to 1");
        }
        if (j.contains("y")) {
          a.y = static_cast<float>(FiniteNumber(j, "y", where));
          if (a.y < -1.0f || a.y > 1.0f) throw ReplayError(where + ": \"y\" of the stick goes from -1 to 1");
        }
        break;
      default:
        break;
    }
    // Read for every kind of action; without it the pad stays 0. A value written as 1.0 is
    // refused, since JSON reads it as a floating-point number.
    if (auto pad = j.find("pad"); pad != j.end()) {
      if (!pad->is_number_integer()) throw ReplayError(where + ": \"pad\" must be a whole number");
      a.pad = pad->get<int>();
    }
    // Has to come after the last lookup in j, which is left without its contents by the move.
    a.args = std::move(j);
    replay.actions_.push_back(std::move(a));
  }
  return replay;
}

}  // namespace zamborra
