/*
 * Checks how the command line and the replay text are turned into data, by calling both parsers in
 * this process without starting the game. Options::Parse takes a list of arguments and returns a
 * filled struct or throws OptionsError. Replay::Parse reads one JSON object per line and returns
 * the actions in file order, or throws ReplayError naming the source and the line. The tests go
 * through accepted input first, then input that must be refused with a given reason.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <sstream>

#include "app/Options.h"
#include "app/Replay.h"

namespace zamborra {
namespace {

TEST(OptionsTest, ReadsEveryOption) {
  const auto o = Options::Parse({"--headless", "--frames", "120", "--seed", "7", "--data-dir", "/tmp/d",
                                 "--assets", "/tmp/a", "--replay", "r.jsonl", "--dump-state", "--verbose",
                                 "--clock-offset", "-3600.5"});
  EXPECT_TRUE(o.headless);
  EXPECT_EQ(o.frames, 120);
  EXPECT_EQ(o.seed, 7u);
  EXPECT_EQ(o.dataDir, "/tmp/d");
  EXPECT_EQ(o.cacheDir, "/tmp/d/cache") << "a given data folder keeps the cache inside it";
  EXPECT_EQ(o.assetsDir, "/tmp/a");
  EXPECT_EQ(o.replay, "r.jsonl");
  EXPECT_TRUE(o.dumpState);
  EXPECT_TRUE(o.verbose);
  EXPECT_DOUBLE_EQ(o.clockOffsetSeconds, -3600.5);
}

TEST(OptionsTest, RefusesWhatItCannotUse) {
  // In order: a missing value, a word for a number, a negative count, a number with a trailing
  // letter, an unknown option and an empty value.
  const std::vector<std::vector<std::string>> bad = {{"--frames"},       {"--frames", "ten"},
                                                     {"--frames", "-1"}, {"--seed", "1x"},
                                                     {"--fullscreen"},   {"--clock-offset", ""}};
  // These are well-formed numbers that are refused for their size alone, in both directions.
  const std::vector<std::vector<std::string>> tooFar = {{"--clock-offset", "9.3e11"},
                                                        {"--clock-offset", "-4e9"}};
  // Both cases share the option name, so the value is printed to tell them apart. The list below
  // prints args[0] instead, since {"--frames"} has no second element.
  for (const auto& args : tooFar) EXPECT_THROW(Options::Parse(args), OptionsError) << args[1];
  for (const auto& args : bad) EXPECT_THROW(Options::Parse(args), OptionsError) << args[0];
}

TEST(OptionsTest, DefaultFoldersFollowXdg) {
  const char* oldData = std::getenv("XDG_DATA_HOME");
  // Copied before setenv runs, because the pointer from getenv may no longer be valid once the
  // variable changes. The environment belongs to the whole process, so the old value is put back
  // at the end for later tests.
  const std::string keep = oldData ? oldData : "";
  ::setenv("XDG_DATA_HOME", "/xdg/data", 1);
  ::setenv("XDG_CACHE_HOME", "relative/ignored", 1);
  ::setenv("HOME", std::getenv("HOME") ? std::getenv("HOME") : "/home/x", 1);
  const auto o = Options::Parse(std::vector<std::string>{});
  EXPECT_EQ(o.dataDir, "/xdg/data/zamborra");
  // A relative XDG_CACHE_HOME is ignored, so the cache falls back to .cache under HOME, while the
  // absolute data path above is used as given.
  EXPECT_EQ(o.cacheDir, std::filesystem::path(std::getenv("HOME")) / ".cache/zamborra");
  EXPECT_EQ(o.assetsDir, ZAMBORRA_ASSETS);
  if (oldData)
    ::setenv("XDG_DATA_HOME", keep.c_str(), 1);
  else
    ::unsetenv("XDG_DATA_HOME");
  ::unsetenv("XDG_CACHE_HOME");
}

// The name passed here is the one that error messages and Where() put in front of the line number.
Replay ParseText(const std::string& text) {
  std::istringstream in(text);
  return Replay::Parse(in, "bug.jsonl");
}

TEST(ReplayTest, ReadsEveryActionInOrder) {
  const auto r = ParseText(R"(# a comment
{"t": 0, "do": "pointer_down", "x": 540, "y": 1500}

{"t": 0.5, "do": "pointer_move", "x": 100.5, "y": 1500}
{"t": 1, "do": "pointer_up"}
{"t": 1, "do": "tap", "path": "Canvas/HUD/PauseButton"}
{"t": 2, "do": "app_pause"}
{"t": 2, "do": "clock_advance", "seconds": 7200}
{"t": 2, "do": "app_resume"}
{"t": 3, "do": "ads", "rewarded": "fail"}
{"t": 3, "do": "autoplay", "on": true}
{"t": 4, "do": "dump"}
{"t": 5, "do": "app_quit"}
)");
  using K = ReplayAction::Kind;
  const auto& a = r.Actions();
  // The comment and the blank line yield no action, so 13 lines give 11 actions. Actions with the
  // same time, such as the three at t = 2, stay in file order.
  ASSERT_EQ(a.size(), 11u);
  EXPECT_EQ(a[0].kind, K::PointerDown);
  EXPECT_EQ(a[0].line, 2);
  EXPECT_FLOAT_EQ(a[1].x, 100.5f);
  EXPECT_EQ(a[3].path, "Canvas/HUD/PauseButton");
  EXPECT_DOUBLE_EQ(a[5].seconds, 7200);
  // Fields beyond the common ones can still be read from the action's JSON in args.
  EXPECT_EQ(a[7].args["rewarded"], "fail");
  EXPECT_TRUE(a[8].on);
  EXPECT_EQ(a[10].kind, K::AppQuit);
  EXPECT_EQ(r.Where(a[10]), "bug.jsonl:line 13");
}

TEST(ReplayTest, MalformedLineStopsWithItsLineNumber) {
  const struct {
    const char* line;
    const char* fault;
  } cases[] = {
      {R"({"t": 1, "do": "pointer_down", "x": 5)", "not a JSON object"},
      {R"([1, 2])", "one JSON object"},
      {R"({"do": "dump"})", "\"t\" is missing"},
      {R"({"t": "soon", "do": "dump"})", "\"t\" must be a number"},
      {R"({"t": -1, "do": "dump"})", "negative"},
      {R"({"t": 0.5, "do": "dump"})", "back in time"},
      {R"({"t": 2, "do": "jump"})", "unknown action \"jump\""},
      {R"({"t": 2})", "\"do\""},
      {R"({"t": 2, "do": "pointer_move", "x": 1})", "\"y\" is missing"},
      {R"({"t": 2, "do": "tap"})", "\"path\""},
      {R"({"t": 2, "do": "clock_advance"})", "\"seconds\""},
      {R"({"t": 2, "do": "autoplay", "on": "yes"})", "\"on\""},
      {R"({"t": 1e7, "do": "dump"})", "beyond 10 days"},
      {R"({"t": 1e300, "do": "dump"})", "beyond 10 days"},
  };
  for (const auto& c : cases) {
    try {
      ParseText(std::string(R"({"t": 1, "do": "dump"})") + "\n\n" + c.line + "\n");
      // Reached only when nothing was thrown, that is, when the bad line was accepted.
      ADD_FAILURE() << "accepted " << c.line;
    } catch (const ReplayError& e) {
      const std::string what = e.what();
      EXPECT_NE(what.find("bug.jsonl:line 3"), std::string::npos) << what;
      EXPECT_NE(what.find(c.fault), std::string::npos) << what;
    }
  }
}

TEST(ReplayTest, HostileLinesStopWithTheirLineNumberInsteadOfExhaustingTheStack) {
  // The brackets are balanced and the JSON is valid, so only a limit on depth can refuse this line
  // before a recursive parser runs out of stack.
  const std::string deep =
      R"({"t": 1, "do": "ads", "x": )" + std::string(30'000, '[') + std::string(30'000, ']') + "}";
  const std::string endless(100'000, 'x');  // no line end, as /dev/zero gives
  for (const auto& [text, fault] : {std::pair{deep, "nests deeper"}, std::pair{endless, "longer than"}}) {
    try {
      ParseText("\n\n" + text);
      ADD_FAILURE() << fault;
    } catch (const ReplayError& e) {
      EXPECT_NE(std::string(e.what()).find(std::string("bug.jsonl:line 3: ") + fault), std::string::npos)
          << e.what();
    }
  }
  // A replay without actions is not an error; it gives an empty list.
  EXPECT_TRUE(ParseText("").Actions().empty());
  EXPECT_TRUE(ParseText("\n  \n\t\n# only a comment").Actions().empty());
}

}  // namespace
}  // namespace zamborra
