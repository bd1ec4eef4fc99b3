#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include <engine/core/Extension.h>
#include <engine/core/System.h>

namespace engine {

class Engine;
class SqliteFile;

// Our analytics SDK: progression, resource and design events, each stamped with the session's id, a
// sequence number and the UTC time, kept in a durable local queue (an SQLite file of its own) and
// exported as JSON Lines, one event a line, when the application pauses or quits (the phone SDK sends
// them to its service at those moments). One per engine: AnalyticsSdk::Of(engine).
//
// It records nothing until it is initialised with a game key and the player has accepted the privacy
// dialog at first start (the publisher SDK's "sdk_privacy_accepted"). Reporting costs the frame only
// a copy into memory; a worker writes the queue every kFlushSeconds, so a crash loses at most the
// events of the last moment. The queue holds at most Capacity() events: the oldest go first, counted.
class AnalyticsSdk final : public Extension, public System {
 public:
  enum class ProgressionStatus : std::uint8_t { Start, Complete, Fail };
  enum class FlowType : std::uint8_t { Source, Sink };
  enum class Category : std::uint8_t { Progression, Resource, Design };

  struct Event {
    std::string session;
    std::int64_t sequence = 0;
    std::int64_t utcTicks = 0;  // DateTime ticks, universal
    Category category = Category::Design;
    ProgressionStatus status = ProgressionStatus::Start;
    std::string progression01, progression02;
    std::optional<int> score;
    FlowType flow = FlowType::Source;
    std::string currency;
    double amount = 0.0;
    std::string itemType, itemId;
    std::string eventId;
  };

  static constexpr double kFlushSeconds = 0.25;
  static constexpr std::size_t kDefaultCapacity = 10000;
  static constexpr std::size_t kRecentEvents = 32;  // kept in memory for the state snapshot

  explicit AnalyticsSdk(Engine& engine);
  ~AnalyticsSdk() override;
  AnalyticsSdk(const AnalyticsSdk&) = delete;
  AnalyticsSdk& operator=(const AnalyticsSdk&) = delete;

  static AnalyticsSdk& Of(Engine& engine);

  // The queue file and the export file. Until then events wait in memory. A damaged or foreign queue
  // is kept aside under a time-stamped name; a path that cannot be used throws StorageError.
  void Open(const std::filesystem::path& queueFile, const std::filesystem::path& exportFile);
  // Starts a session. Without a game key it stays off (logged once).
  void Initialize(std::string_view gameKey, std::string_view build);
  bool Initialized() const { return !session_.empty(); }
  // Initialised and the player has accepted the privacy dialog.
  bool Recording() const;

  void AddProgressionEvent(ProgressionStatus status, std::string_view progression01,
                           std::string_view progression02 = {}, std::optional<int> score = std::nullopt);
  void AddResourceEvent(FlowType flow, std::string_view currency, double amount, std::string_view itemType,
                        std::string_view itemId);
  void AddDesignEvent(std::string_view eventId);

  // Writes what waits in memory to the queue, then moves the queue to the export file. Returns the
  // number of events exported.
  std::size_t Export();

  void SetCapacity(std::size_t events);
  std::size_t Capacity() const { return capacity_; }
  // Events recorded and not yet exported (in memory or in the queue file).
  std::size_t QueueSize() const;
  // Events dropped because the queue was full, over the life of the queue file.
  std::int64_t Dropped() const { return dropped_.load(); }
  std::int64_t ExportedTotal() const { return exportedTotal_; }
  const std::deque<Event>& Recent() const { return recent_; }
  const std::filesystem::path& ExportPath() const { return exportPath_; }
  const std::string& Session() const { return session_; }

  // One event as its JSON Lines line (without the line break).
  static std::string ToJsonLine(const Event& event);

  void Present(Engine&) override;
  void ApplicationPause(Engine&, bool paused) override;
  void ApplicationQuit(Engine&) override;

 private:
  void Add(Event&& event);
  void Work();
  // Writes `batch` to the queue and trims it to the capacity, counting `droppedBefore` events that were
  // dropped in memory; the caller holds dbMutex_.
  void WriteBatch(std::deque<Event>& batch, std::int64_t droppedBefore);
  void FlushPending();
  void StopWorker();

  Engine& engine_;
  std::string session_;
  std::string build_;
  std::int64_t sequence_ = 0;
  std::size_t capacity_ = kDefaultCapacity;
  std::deque<Event> recent_;
  std::filesystem::path exportPath_;
  std::int64_t exportedTotal_ = 0;
  bool warnedNoKey_ = false;

  // Shared with the worker.
  mutable std::mutex mutex_;  // pending_, stopping_
  std::condition_variable wake_;
  std::deque<Event> pending_;
  std::int64_t droppedPending_ = 0;  // dropped in memory, not yet counted in the file
  bool stopping_ = false;
  std::mutex dbMutex_;  // the connection and its statements
  std::unique_ptr<SqliteFile> db_;
  std::atomic<std::size_t> stored_{0};
  std::atomic<std::int64_t> dropped_{0};
  std::thread worker_;
  std::chrono::steady_clock::time_point lastFlush_{};
};

}  // namespace engine
