/*
 * Runs SafeFile's whole-file replacement and line appending against real files in a temporary
 * folder. One table of things planted under the target name drives the first two tests, and the
 * links in it lead into a folder holding a victim file, so a write that followed a link would show
 * up there. The fixture makes that victim before each test. The last test repeats both calls on a
 * small mounted disk and carries its result out of the callback as text.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include <engine/storage/SafeFile.h>

#include "LogCapture.h"
#include "support/OwnMounts.h"
#include "support/ZamborraBinary.h"

namespace engine {
namespace {

namespace fs = std::filesystem;
using zamborra::testing::OwnMounts;

// A file that can't be opened reads as an empty string, so comparing with non-empty text also
// fails when the file is missing. Binary mode keeps line ends as they are on disk.
std::string ReadFile(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

// Sorted because directory_iterator promises no order. Links are listed under their own names,
// dangling ones too.
std::vector<std::string> Names(const fs::path& dir) {
  std::vector<std::string> names;
  for (const auto& e : fs::directory_iterator(dir)) names.push_back(e.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

// What may be found under a file's name: each but the plain file is refused and left as it is.
struct Planted {
  const char* what;
  // The name must be free when this runs, so callers clear it first.
  std::function<void(const fs::path& name, const fs::path& victim)> plant;
  // A part of the message that must appear in error; Replace and AppendLines are both checked
  // against the same words.
  const char* refusal;  // nullptr: written
};

// The dangling link points at "nowhere" beside the victim, so writing through it would create a
// file that the folder listing in ExpectVictimUntouched reveals. The pipe has no reader, so a
// plain blocking open for writing would hang there instead of failing.
const std::vector<Planted>& Plantings() {
  static const std::vector<Planted> cases = {
      {"a plain file", [](const fs::path& n, const fs::path&) { std::ofstream(n) << "old\n"; }, nullptr},
      {"a link to another file", [](const fs::path& n, const fs::path& v) { fs::create_symlink(v, n); },
       "symbolic link"},
      {"a dangling link",
       [](const fs::path& n, const fs::path& v) { fs::create_symlink(v.parent_path() / "nowhere", n); },
       "symbolic link"},
      {"a named pipe", [](const fs::path& n, const fs::path&) { ASSERT_EQ(::mkfifo(n.c_str(), 0644), 0); },
       "named pipe"},
      {"a folder", [](const fs::path& n, const fs::path&) { fs::create_directory(n); }, "folder"},
  };
  return cases;
}

class SafeFileTest : public ::testing::Test {
 protected:
  zamborra::testing::TempDir dir_;
  fs::path victim() const { return dir_ / "victim" / "precious.txt"; }
  // The folder has to come first, since ofstream creates files but not folders.
  void SetUp() override {
    fs::create_directory(dir_ / "victim");
    std::ofstream(victim()) << "precious\n";
  }
  // Contents alone would miss a new file made through the dangling link, hence the listing as
  // well.
  void ExpectVictimUntouched() const {
    EXPECT_EQ(ReadFile(victim()), "precious\n");
    EXPECT_EQ(Names(dir_ / "victim"), std::vector<std::string>{"precious.txt"}) << "nothing made beside it";
  }
};

TEST_F(SafeFileTest, AReplacedFileIsWholeAndNothingPlantedUnderItsNameIsFollowed) {
  for (const Planted& c : Plantings()) {
    SCOPED_TRACE(c.what);
    const fs::path folder = dir_ / "game";
    // remove_all deletes a link itself and not what it leads to, so clearing up after one case
    // leaves the victim for the next.
    fs::remove_all(folder);
    fs::create_directory(folder);
    const fs::path file = folder / "shared img.png";
    c.plant(file, victim());
    std::string error;
    // The pieces are joined with nothing between them: "new " and "picture" must read back as "new
    // picture".
    const bool written = SafeFile::Replace(file, {"new ", "picture"}, error);
    EXPECT_EQ(written, c.refusal == nullptr) << error;
    if (c.refusal) {
      EXPECT_NE(error.find(c.refusal), std::string::npos) << error;
    } else {
      EXPECT_EQ(ReadFile(file), "new picture");
    }
    // In the refused cases the single name is the planted thing itself, which must still be there.
    EXPECT_EQ(Names(folder), std::vector<std::string>{"shared img.png"}) << "no temporary file is left";
    ExpectVictimUntouched();
  }
}

TEST_F(SafeFileTest, AppendingCutsATornLastLineAndRefusesWhatIsNotAPlainFile) {
  const fs::path file = dir_ / "analytics.jsonl";
  // The temporary stream closes at the end of the statement, so both the whole line and the
  // unfinished {"seq are on disk before the append.
  std::ofstream(file) << "{\"sequence\":1}\n{\"seq";
  testing::LogCapture log;
  std::string error;
  ASSERT_TRUE(SafeFile::AppendLines(file, "{\"sequence\":2}\n", error)) << error;
  EXPECT_EQ(ReadFile(file), "{\"sequence\":1}\n{\"sequence\":2}\n");
  EXPECT_NE(log.Find(Log::Level::Warning, "torn"), nullptr);

  // With no line end anywhere, the whole content counts as the torn line, so only the appended
  // "a\n" remains.
  std::ofstream(file, std::ios::trunc) << "no line end at all";
  ASSERT_TRUE(SafeFile::AppendLines(file, "a\n", error)) << error;
  EXPECT_EQ(ReadFile(file), "a\n");

  for (const Planted& c : Plantings()) {
    if (!c.refusal) continue;
    SCOPED_TRACE(c.what);
    // Clears whatever the last round left, be it file, link, pipe or folder; the first round
    // removes the plain file from above.
    fs::remove_all(file);
    c.plant(file, victim());
    EXPECT_FALSE(SafeFile::AppendLines(file, "x\n", error));
    EXPECT_NE(error.find(c.refusal), std::string::npos) << error;
    ExpectVictimUntouched();
  }
  fs::remove_all(file);
  // A hard link has the type of a regular file, so a check of the type alone would let it through,
  // and appending would change the victim, which shares the same data.
  fs::create_hard_link(victim(), file);
  EXPECT_FALSE(SafeFile::AppendLines(file, "x\n", error));
  EXPECT_NE(error.find("hard link"), std::string::npos) << error;
  EXPECT_EQ(ReadFile(victim()), "precious\n");
}

TEST_F(SafeFileTest, AFullDiskKeepsTheOldFileWholeAndSaysSo) {
  const fs::path disk = dir_ / "disk";
  fs::create_directory(disk);
  // The callback returns an empty string on success and otherwise the first thing that went wrong.
  // A result that holds no string at all means the disk could not be mounted.
  const auto failed = OwnMounts::OnSmallDisk(disk, 64 * 1024, [&]() -> std::string {
    const fs::path picture = disk / "shared img.png";
    const fs::path lines = disk / "analytics.jsonl";
    std::string error;
    if (!SafeFile::Replace(picture, {"old picture"}, error) || !SafeFile::AppendLines(lines, "one\n", error))
      return "the small writes failed: " + error;
    // Four times the size of the disk, so neither write can fit, whatever the file system itself
    // takes up.
    const std::string big(256 * 1024, 'p');
    if (SafeFile::Replace(picture, {big}, error)) return "a picture larger than the disk was written";
    // "No space" begins the system's usual text for ENOSPC, so the cause has to reach the caller.
    if (error.find("No space") == std::string::npos) return "the error does not say why: " + error;
    if (ReadFile(picture) != "old picture") return "the old picture was lost";
    if (SafeFile::AppendLines(lines, big + "\n", error)) return "lines larger than the disk were written";
    // An append may get some bytes onto the disk before it fails; the file must still end up as
    // exactly "one\n".
    if (ReadFile(lines) != "one\n") return "the export kept part of a failed write: " + ReadFile(lines);
    if (Names(disk) != std::vector<std::string>{"analytics.jsonl", "shared img.png"})
      return "a temporary file was left";
    return "";
  });
  // This tests whether there is a result, not whether its text is empty, and must come before the
  // dereference below.
  if (!failed) GTEST_SKIP() << "this machine lets no test mount a small disk";
  EXPECT_EQ(*failed, "");
}

}  // namespace
}  // namespace engine
