#pragma once

#include <filesystem>
#include <initializer_list>
#include <string>
#include <string_view>

namespace engine {

// Writes the game's own files in their folders so that nothing planted under their names leads a write
// elsewhere or stalls it: a name that is a symbolic link, a pipe, a folder or a device is refused and
// left alone, nothing is opened that could block, and every write, sync and close is checked. A file is
// replaced only once its new contents are whole; until then the old one stays.
class SafeFile {
 public:
  // What `file` is when it is there and is not a regular file ("a symbolic link", "a named pipe", ...);
  // empty when it is a regular file or absent.
  static std::string NotPlain(const std::filesystem::path& file);

  // Replaces `file` with the concatenated `parts`: a fresh temporary file beside it (created
  // exclusively, links not followed), written, synced unless `sync` is false (a cache that is checked
  // when read), then renamed over the name. False with `error` set when anything failed; the old file,
  // if any, is then as it was and no temporary file is left.
  static bool Replace(const std::filesystem::path& file, std::initializer_list<std::string_view> parts,
                      std::string& error, bool sync = true);

  // Adds `lines` (whole lines, each ending in '\n') at the end of `file`, creating it. A last line
  // left without its end by an earlier write cut short is cut off first, so no line is ever joined to
  // a torn one. On failure the file is cut back to its length before the call.
  static bool AppendLines(const std::filesystem::path& file, std::string_view lines, std::string& error);

  // Opens (creating it, mode 0644) a regular file for reading and writing without following a link or
  // waiting on a pipe; -1 with `error` set when it cannot or the name is not a regular file.
  static int OpenPlain(const std::filesystem::path& file, std::string& error);

  // Why `folder` cannot take new files ("read-only"); empty when it can.
  static std::string Unwritable(const std::filesystem::path& folder);
};

}  // namespace engine
