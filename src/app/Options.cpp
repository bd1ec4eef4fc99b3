/*
 * Turns the command line into a filled Options value, or throws OptionsError at the first argument
 * it cannot use. Both Parse overloads end in the one that takes a vector, which walks the
 * arguments once and reads numbers through a strict helper. The data and cache folders are settled
 * only after that walk, since their defaults depend on which of the two were given.
 */
#include "app/Options.h"

#include <fmt/format.h>

#include <cctype>
#include <cerrno>
#include <charconv>
#include <cstdlib>
#include <type_traits>

#include <engine/core/Clock.h>

#include "app/AssetsFolder.h"

namespace zamborra {

namespace {
// With XDG_DATA_HOME=/srv/d the result is /srv/d/zamborra. When the variable is unset or does not
// start with a slash, HOME=/home/u gives /home/u/.local/share/zamborra instead. The path is only
// put together here, no folder is created.
std::filesystem::path XdgDir(const char* variable, const char* fallbackBelowHome) {
  // The XDG rules: a relative value is ignored.
  if (const char* v = std::getenv(variable); v && v[0] == '/') return std::filesystem::path(v) / "zamborra";
  const char* home = std::getenv("HOME");
  // Without a usable HOME the folder lands below the current directory, so it then depends on
  // where the program was started.
  std::filesystem::path base =
      home && home[0] ? std::filesystem::path(home) : std::filesystem::current_path();
  return base / fallbackBelowHome / "zamborra";
}

// The whole text has to be one number that fits T: "12x" stops at the x and is refused, and so is
// a value out of range. For an unsigned T from_chars takes no minus sign, so "--seed -1" is an
// error and does not wrap around to a huge seed.
template <typename T>
T Number(const std::string& option, const std::string& text) {
  T value{};
  const char* end = text.data() + text.size();
  const char* ptr = text.data();
  bool ok = false;
  if constexpr (std::is_floating_point_v<T>) {
    // strtod: not every standard library reads floating point with from_chars. It takes no leading
    // blanks, a sign of plus, hexadecimal, or words (inf, nan) here, as from_chars takes none of them.
    if (!text.empty() &&
        (std::isdigit(static_cast<unsigned char>(text[0])) || text[0] == '-' || text[0] == '.') &&
        text.find_first_of("xXnNiI") == std::string::npos) {
      char* stop = nullptr;
      // strtod sets errno on a range error but does not clear it on success, so a value left from
      // an earlier call would make a good number look bad.
      errno = 0;
      value = static_cast<T>(std::strtod(text.c_str(), &stop));
      ptr = stop;
      ok = errno == 0;
    }
  } else {
    const auto result = std::from_chars(text.data(), end, value);
    ptr = result.ptr;
    ok = result.ec == std::errc();
  }
  // A lone "-" passes the first-character test above, but strtod converts nothing and leaves ptr
  // at the start, so the comparison with end refuses it.
  if (!ok || ptr != end || text.empty())
    throw OptionsError(fmt::format("{} needs a number, not \"{}\"", option, text));
  return value;
}
}  // namespace

std::filesystem::path Options::DefaultDataDir() {
  return XdgDir("XDG_DATA_HOME", ".local/share");
}
std::filesystem::path Options::DefaultCacheDir() {
  return XdgDir("XDG_CACHE_HOME", ".cache");
}

Options Options::Parse(int argc, char** argv) {
  std::vector<std::string> args;
  for (int i = 1; i < argc; ++i) args.emplace_back(argv[i]);
  return Parse(args);
}

// When an option is repeated the last one wins. --help and --version only set flags and do not end
// the loop, so a bad argument after them still throws.
Options Options::Parse(const std::vector<std::string>& args) {
  Options o;
  bool dataGiven = false;
  bool cacheGiven = false;
  o.assetsDir = AssetsFolder::Default();
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    // Moves i on to the argument it returns, so a branch must call it exactly once. It takes the
    // next argument whatever it looks like: "--replay --mute" names a file "--mute".
    auto value = [&]() -> const std::string& {
      if (i + 1 >= args.size()) throw OptionsError(a + " needs a value");
      return args[++i];
    };
    if (a == "--headless") {
      o.headless = true;
    } else if (a == "--frames") {
      o.frames = Number<std::int64_t>(a, value());
      if (*o.frames < 0) throw OptionsError("--frames cannot be negative");
    } else if (a == "--seed") {
      o.seed = Number<std::uint64_t>(a, value());
    } else if (a == "--data-dir") {
      o.dataDir = value();
      dataGiven = true;
    } else if (a == "--cache-dir") {
      o.cacheDir = value();
      cacheGiven = true;
    } else if (a == "--assets") {
      o.assetsDir = value();
    } else if (a == "--replay") {
      o.replay = value();
    } else if (a == "--clock-offset") {
      o.clockOffsetSeconds = Number<double>(a, value());
      if (!engine::Clock::OffsetAllowed(o.clockOffsetSeconds))
        throw OptionsError(fmt::format("--clock-offset must be within {:.0f} seconds (100 years) either way",
                                       engine::Clock::kMaxOffsetSeconds));
    } else if (a == "--screenshot") {
      o.screenshot = value();
    } else if (a == "--width" || a == "--height") {
      const int n = Number<int>(a, value());
      if (n < 16 || n > 16384) throw OptionsError(fmt::format("{} must be between 16 and 16384 pixels", a));
      (a == "--width" ? o.width : o.height) = n;
      // Set even when only one of the two is given; the other keeps its default, so "--width 800"
      // alone means 800 x 960.
      o.sizeGiven = true;
    } else if (a == "--dump-state") {
      o.dumpState = true;
    } else if (a == "--verbose") {
      o.verbose = true;
    } else if (a == "--autoplay") {
      o.autoplay = true;
    } else if (a == "--mute") {
      o.mute = true;
    } else if (a == "--help" || a == "-h") {
      o.help = true;
    } else if (a == "--version") {
      o.version = true;
    } else {
      throw OptionsError(fmt::format("unknown option \"{}\" (see --help)", a));
    }
  }
  // Waiting until all arguments are read makes their order irrelevant. "--data-dir /tmp/t" alone
  // puts the cache in /tmp/t/cache, while "--cache-dir" alone leaves the data folder at its XDG
  // default.
  if (!dataGiven) o.dataDir = DefaultDataDir();
  // With --data-dir alone the run keeps everything in that folder, so a test folder stays self-contained.
  if (!cacheGiven) o.cacheDir = dataGiven ? o.dataDir / "cache" : DefaultCacheDir();
  return o;
}

// The defaults in this text are written out by hand, so a change to the initial values in Options
// or to the default folders must be repeated here.
std::string Options::HelpText() {
  return R"(Usage: zamborra [options]

  --headless            run the game without a window, fixed 1/60 s steps, as fast as it can
  --frames N            end after N frames
  --seed N              seed of the game's random numbers (default 1)
  --data-dir DIR        folder of the saved game (default $XDG_DATA_HOME/zamborra or
                        ~/.local/share/zamborra); the cache goes to DIR/cache
  --cache-dir DIR       cache folder (default $XDG_CACHE_HOME/zamborra or ~/.cache/zamborra)
  --assets DIR          the game's data files (default: an installed game's share/zamborra,
                        else the source tree's assets/)
  --replay FILE         play timed inputs from a JSON Lines file
  --screenshot FILE     write a PNG of the last frame when the run ends (works headless too)
  --width N, --height N size of the window or offscreen picture in pixels (offscreen default
                        540 x 960); without them the window opens as it was left, else at the
                        largest 9:16 size that fits the screen
  --dump-state          print a JSON snapshot of the game when the run ends
  --clock-offset SECS   start with the wall clock this many seconds ahead (negative: behind)
  --verbose             developer log lines on stderr
  --mute                no sound (headless runs are always silent)
  --autoplay            the built-in player plays: it keeps a finger down, dodges the balls and
                        starts the next level when one ends
  --help                this text
  --version             the program's version
)";
}

}  // namespace zamborra
