#pragma once

#include <cstdint>
#include <filesystem>
#include <future>
#include <string>
#include <vector>

namespace engine {

// Rasterised sprites kept between runs, so later starts skip the SVG renderer. Each view size has a
// set of its own (a folder), its pictures compressed; the sets together are kept within a budget,
// the least recently used ones removed first (never the one in use). An entry is used only while its
// SVG file keeps its size and time and the entry itself is whole: anything else is drawn again.
// Read and Write are safe on worker threads.
class ArtCache {
 public:
  static constexpr std::uintmax_t kDefaultBudget = 64u << 20;

  ArtCache() = default;
  ~ArtCache();
  ArtCache(const ArtCache&) = delete;
  ArtCache& operator=(const ArtCache&) = delete;

  // Empty: no cache. Waits for a trim of the folder used before.
  void SetFolder(std::filesystem::path dir, std::uintmax_t budget = kDefaultBudget);
  bool On() const { return !dir_.empty(); }

  // The set of this view height is in use: it is marked as used now, and the folder is trimmed to the
  // budget on a worker thread. Once per height.
  void Use(int viewHeight);
  // Waits for the trim under way, if any, and says what it did.
  void Wait();

  bool Read(const std::filesystem::path& source, const std::string& name, int viewHeight, int w, int h,
            std::vector<std::uint32_t>& pixels) const;
  void Write(const std::filesystem::path& source, const std::string& name, int viewHeight, int w, int h,
             const std::vector<std::uint32_t>& pixels) const;

  static std::string SetName(int viewHeight);

 private:
  // What a trim has to say; it is said on the thread that collects it (log sinks need not be safe
  // across threads).
  struct Said {
    bool warning = false;
    std::string line;
  };
  static std::vector<Said> Trim(const std::filesystem::path& dir, const std::string& keep,
                                std::uintmax_t budget);
  void Collect();
  std::filesystem::path File(const std::string& name, int viewHeight) const;

  std::filesystem::path dir_;
  std::uintmax_t budget_ = kDefaultBudget;
  int used_ = 0;
  std::future<std::vector<Said>> trim_;
};

}  // namespace engine
