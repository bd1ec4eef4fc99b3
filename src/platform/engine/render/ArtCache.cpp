#include <fmt/format.h>
#include <zlib.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstring>
#include <fstream>

#include <engine/core/Log.h>
#include <engine/render/ArtCache.h>
#include <engine/storage/SafeFile.h>

namespace engine {

namespace {

// An entry: this header (the source file's size and time, the pixel size, the length of what follows),
// then the straight-alpha ARGB pixels, deflated. The art is flat colour and clear space, so it packs
// some twentyfold and inflates at about a millisecond a megabyte of pixels.
struct Header {
  std::uint64_t sourceSize = 0;
  std::int64_t sourceTime = 0;
  std::int32_t width = 0;
  std::int32_t height = 0;
  std::uint64_t packedSize = 0;
  char magic[8] = {'Z', 'A', 'M', 'B', 'P', 'X', '0', '2'};
  bool SameArt(const Header& o) const {
    return sourceSize == o.sourceSize && sourceTime == o.sourceTime && width == o.width &&
           height == o.height && std::memcmp(magic, o.magic, sizeof magic) == 0;
  }
};
static_assert(sizeof(Header) == 40, "the header has no padding, so it is written byte for byte");

// Writing is done once, right after the far dearer rasterising: the fastest level packs nearly as well.
constexpr int kLevel = Z_BEST_SPEED;

bool SourceStamp(const std::filesystem::path& file, Header& header) {
  std::error_code ec;
  header.sourceSize = std::filesystem::file_size(file, ec);
  if (ec) return false;
  const auto t = std::filesystem::last_write_time(file, ec);
  if (ec) return false;
  header.sourceTime = static_cast<std::int64_t>(t.time_since_epoch().count());
  return true;
}

bool IsSet(const std::string& name) {
  return name.size() > 1 && name[0] == 'h' &&
         std::all_of(name.begin() + 1, name.end(), [](unsigned char c) { return std::isdigit(c); });
}

}  // namespace

ArtCache::~ArtCache() {
  Wait();
}

void ArtCache::SetFolder(std::filesystem::path dir, std::uintmax_t budget) {
  Wait();
  dir_ = std::move(dir);
  budget_ = budget;
  used_ = 0;
}

void ArtCache::Wait() {
  if (trim_.valid()) Collect();
}

void ArtCache::Collect() {
  for (const Said& said : trim_.get()) {
    if (said.warning)
      Log::Warningf("{}", said.line);
    else
      Log::Infof("{}", said.line);
  }
}

std::string ArtCache::SetName(int viewHeight) {
  return "h" + std::to_string(viewHeight);
}

std::filesystem::path ArtCache::File(const std::string& name, int viewHeight) const {
  std::string safe = name;
  for (char& c : safe)
    if (!std::isalnum(static_cast<unsigned char>(c)) && c != '_' && c != '-') c = '_';
  return dir_ / SetName(viewHeight) / (safe + ".px");
}

void ArtCache::Use(int viewHeight) {
  using namespace std::chrono_literals;
  if (trim_.valid() && trim_.wait_for(0s) == std::future_status::ready) Collect();
  if (dir_.empty() || viewHeight == used_) return;
  Wait();
  used_ = viewHeight;
  trim_ = std::async(std::launch::async, [dir = dir_, keep = SetName(viewHeight), budget = budget_] {
    return Trim(dir, keep, budget);
  });
}

std::vector<ArtCache::Said> ArtCache::Trim(const std::filesystem::path& dir, const std::string& keep,
                                           std::uintmax_t budget) {
  std::vector<Said> said;
  std::error_code ec;
  // A set's folder time is when it was last used: files written into it move it, reads do not.
  if (std::filesystem::is_directory(std::filesystem::symlink_status(dir / keep, ec)))
    std::filesystem::last_write_time(dir / keep, std::filesystem::file_time_type::clock::now(), ec);
  struct Set {
    std::filesystem::path path;
    std::uintmax_t bytes = 0;
    std::filesystem::file_time_type used;
  };
  std::vector<Set> sets;
  std::uintmax_t total = 0;
  for (const auto& entry : std::filesystem::directory_iterator(dir, ec)) {
    const std::string name = entry.path().filename().string();
    std::error_code e;
    const auto status = entry.symlink_status(e);
    if (e) continue;
    // Entries of the single folder the cache once was are never read again.
    if (std::filesystem::is_regular_file(status) && entry.path().extension() == ".px") {
      std::filesystem::remove(entry.path(), e);
      continue;
    }
    if (!std::filesystem::is_directory(status) || !IsSet(name)) continue;  // not ours: left alone
    Set set{entry.path(), 0, entry.last_write_time(e)};
    for (const auto& file : std::filesystem::directory_iterator(entry.path(), e))
      if (std::error_code f; file.is_regular_file(f)) set.bytes += file.file_size(f);
    total += set.bytes;
    if (name != keep) sets.push_back(std::move(set));
  }
  std::sort(sets.begin(), sets.end(), [](const Set& a, const Set& b) { return a.used < b.used; });
  for (const Set& set : sets) {
    if (total <= budget) break;
    std::error_code e;
    std::filesystem::remove_all(set.path, e);
    if (e) {
      said.push_back(
          {true, fmt::format("{}: cannot remove the old art ({})", set.path.string(), e.message())});
      continue;
    }
    total -= set.bytes;
    said.push_back({false, fmt::format("art cache: {} removed ({:.1f} MB), the least recently used",
                                       set.path.string(), static_cast<double>(set.bytes) / (1 << 20))});
  }
  return said;
}

bool ArtCache::Read(const std::filesystem::path& source, const std::string& name, int viewHeight, int w,
                    int h, std::vector<std::uint32_t>& pixels) const {
  if (dir_.empty()) return false;
  Header want;
  if (!SourceStamp(source, want)) return false;
  want.width = w;
  want.height = h;
  const auto file = File(name, viewHeight);
  if (!SafeFile::NotPlain(file).empty()) return false;  // a pipe there would stall the read
  std::ifstream in(file, std::ios::binary);
  Header got;
  if (!in.read(reinterpret_cast<char*>(&got), sizeof got) || !got.SameArt(want)) return false;
  const std::size_t bytes = static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * sizeof(std::uint32_t);
  if (got.packedSize == 0 || got.packedSize > compressBound(static_cast<uLong>(bytes))) return false;
  std::vector<unsigned char> packed(got.packedSize);
  if (!in.read(reinterpret_cast<char*>(packed.data()), static_cast<std::streamsize>(packed.size())) ||
      in.peek() != std::char_traits<char>::eof())
    return false;
  // Inflating checks the stream's own sum, so damage inside it is found as well as a cut.
  pixels.resize(static_cast<std::size_t>(w) * static_cast<std::size_t>(h));
  uLongf length = static_cast<uLongf>(bytes);
  return uncompress(reinterpret_cast<Bytef*>(pixels.data()), &length, packed.data(),
                    static_cast<uLong>(packed.size())) == Z_OK &&
         length == bytes;
}

void ArtCache::Write(const std::filesystem::path& source, const std::string& name, int viewHeight, int w,
                     int h, const std::vector<std::uint32_t>& pixels) const {
  if (dir_.empty()) return;
  Header header;
  if (!SourceStamp(source, header)) return;
  header.width = w;
  header.height = h;
  const auto bytes = static_cast<uLong>(pixels.size() * sizeof(std::uint32_t));
  std::vector<unsigned char> packed(compressBound(bytes));
  uLongf length = static_cast<uLongf>(packed.size());
  if (compress2(packed.data(), &length, reinterpret_cast<const Bytef*>(pixels.data()), bytes, kLevel) != Z_OK)
    return;
  header.packedSize = length;
  const auto file = File(name, viewHeight);
  std::error_code ec;
  std::filesystem::create_directories(file.parent_path(), ec);
  // Whole files only: a reader never sees half of one. Not synced: a file cut short by a power loss
  // fails the read's checks and is drawn again. One that cannot be written only costs time.
  std::string error;
  SafeFile::Replace(file,
                    {std::string_view(reinterpret_cast<const char*>(&header), sizeof header),
                     std::string_view(reinterpret_cast<const char*>(packed.data()), length)},
                    error, /*sync=*/false);
}

}  // namespace engine
