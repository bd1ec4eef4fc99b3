#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <variant>

#include <engine/core/Extension.h>
#include <engine/storage/StorageError.h>

namespace engine {

class Engine;

// The persistent key-value store the game keeps its progress in: integers and texts under text keys.
// Reads come from memory; every write reaches the database before the call returns, or, inside a
// Transaction, with the others of that transaction when it ends. One per engine: PreferenceStore::Of(engine).
// Until Open() is called it keeps values in memory only.
class PreferenceStore : public Extension {
 public:
  using Value = std::variant<int, std::string>;

  // The writes made while one is alive reach the database in one commit when it ends, so a change
  // that pays and grants is saved whole or not at all. One opened inside another joins it.
  class Transaction {
   public:
    explicit Transaction(PreferenceStore& store);
    ~Transaction();
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;

   private:
    PreferenceStore& store_;
  };

  // Names a commit number N: the process kills itself just before its Nth commit since Open, so
  // tests can stop the game between any two commits of a change.
  static constexpr const char* kKillAtCommitVariable = "ZAMBORRA_STORE_KILL_AT_COMMIT";

  explicit PreferenceStore(Engine& engine);
  ~PreferenceStore() override;

  static PreferenceStore& Of(Engine& engine);

  // Opens (or creates) the store file. A file that is not a readable store is kept beside the fresh
  // one under a time-stamped name, with a log line; a path that cannot be opened at all throws
  // StorageError naming it, and StoreInUse when another copy of the game holds it. On a disk with no
  // room to open it the values are read without writing anything and kept in memory, and the store
  // opens at a later RetryPending() once there is room (EverFailed() meanwhile).
  void Open(const std::filesystem::path& file);
  const std::filesystem::path& Path() const { return path_; }

  int GetInt(std::string_view key, int defaultValue = 0) const;
  void SetInt(std::string_view key, int value);
  std::string GetString(std::string_view key, std::string_view defaultValue = "") const;
  void SetString(std::string_view key, std::string_view value);
  bool HasKey(std::string_view key) const;
  const std::map<std::string, Value, std::less<>>& All() const { return values_; }

  // Keys whose last write the database refused (a full disk); each goes in with the next write that
  // succeeds, or RetryPending(). Their values are in memory meanwhile.
  bool HasPending() const { return waitingForRoom_ || !pending_.empty(); }
  void RetryPending();
  // A write failed at some point since Open: the player is told once that progress is not saved.
  bool EverFailed() const { return everFailed_; }
  // The storage under the file will not keep it (the browser refuses its database): the player is told
  // as for a failed write, and the game goes on with the values in memory and in the file for this run.
  void HostRefusesWrites(std::string_view why);

  // Folds the journal into the database; called where no frame waits (pause, quit).
  void Checkpoint();
  // Pages in the write-ahead journal after the last write (0 when not open); a worker folds it in the
  // background once it passes kCheckpointPages, so it stays near that size.
  int JournalPages() const;
  static constexpr int kCheckpointPages = 1000;

 private:
  struct Db;
  struct Lock;
  // `carried`: the values of a store that read fine but refused writes, for the fresh one.
  static std::unique_ptr<Db> OpenOrSetAside(const std::filesystem::path& file,
                                            std::map<std::string, Value, std::less<>>& loaded,
                                            std::map<std::string, Value, std::less<>>& carried);
  // Opens the database on path_ and keeps the lock on the file that is there after a set-aside.
  void OpenDb(std::map<std::string, Value, std::less<>>& loaded,
              std::map<std::string, Value, std::less<>>& carried);
  // Opens the store that had no room at Open and writes every value held; false while still no room.
  bool OpenOnceThereIsRoom();
  // A value changed in memory goes to the database: now, or with its transaction.
  void Changed(std::string_view key, const Value& value);
  void Saved(bool written, std::string_view key);
  // Writes the transaction's keys and the pending ones in one commit.
  void Commit();
  void BeforeCommit();
  void Write(std::string_view key, const Value& value);
  std::map<std::string, Value, std::less<>> values_;
  std::set<std::string, std::less<>> pending_;
  std::set<std::string, std::less<>> batch_;
  int transactions_ = 0;
  int commits_ = 0;
  int killAtCommit_ = 0;
  bool everFailed_ = false;
  bool waitingForRoom_ = false;
  std::unique_ptr<Lock> lock_;
  std::unique_ptr<Db> db_;
  std::filesystem::path path_;
};

}  // namespace engine
