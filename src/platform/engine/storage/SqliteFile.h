#pragma once

#include <filesystem>
#include <string>
#include <string_view>

struct sqlite3;
struct sqlite3_stmt;

namespace engine {

// A small SQLite file of our own (a queue, a table of scores) on one connection, opened the way the
// preference store opens its file: a file that is damaged or belongs to another program is kept
// beside a fresh one under a time-stamped name, never changed. Journal: WAL, synchronous=NORMAL, so a
// killed process loses nothing that was committed.
class SqliteFile {
 public:
  // `what` names the file in messages ("analytics queue"); `schema` creates the tables; `probe` is a
  // query over them that fails to prepare on a foreign file with tables of the same names and counts
  // the rows holding what the tables cannot (a NULL, a value of the wrong kind): such a file is damaged.
  // Throws StorageError when the path cannot be opened or written at all, or is not a regular file.
  SqliteFile(std::filesystem::path file, std::string what, const char* schema, const char* probe);
  ~SqliteFile();
  SqliteFile(const SqliteFile&) = delete;
  SqliteFile& operator=(const SqliteFile&) = delete;

  sqlite3* Connection() const { return conn_; }
  const std::filesystem::path& Path() const { return path_; }
  // Where the damaged file found at open was kept; empty when the file was fine.
  const std::filesystem::path& SetAsideAs() const { return setAside_; }

  // Runs statements; false (logged once per failing stretch) when SQLite refused them.
  bool Exec(const char* sql);
  sqlite3_stmt* Prepare(const char* sql);
  std::string Error() const;

  // Whether an SQLite result code says the file is not a database we can read.
  static bool IsBadContent(int rc);
  // Renames a damaged file and its journal files beside it with a time stamp; returns the new name.
  // Throws StorageError when they cannot be moved.
  static std::filesystem::path SetAside(const std::filesystem::path& file, std::string_view what);
  // Throws StorageError naming the file when its folder cannot take writes, or when the file or one of
  // its journal files is there as something else than a regular file (a link, a pipe, a folder).
  static void CheckPlace(const std::filesystem::path& file, std::string_view what);

 private:
  void OpenChecked(const char* schema, const char* probe);
  void Close(bool keepJournal);

  std::filesystem::path path_;
  std::string what_;
  sqlite3* conn_ = nullptr;
  std::filesystem::path setAside_;
  bool failing_ = false;
};

}  // namespace engine
