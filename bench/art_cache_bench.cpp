// Reading a whole set of the art cache back, as a warm start does for the art it shows: every listed
// sprite rasterised at view height H, written to the cache once, then read back and inflated
// (BM_ArtCacheRead/H), against reading the same pixels from plain files of their raw bytes, as the
// cache kept them before it packed them (BM_RawPixelsRead/H). Counters: the set's size on disk and
// its pixels, in MB. The files are in the page cache, as they are on a warm start.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <engine/render/ArtCache.h>
#include <engine/render/Screen.h>
#include <engine/render/SpriteAtlas.h>
#include <engine/render/SpritePicture.h>

namespace {

struct Entry {
  std::filesystem::path file;
  std::string name;
  int w = 0, h = 0;
};

// The set of view height `height` written into `dir`: raw files beside the cache's own.
std::vector<Entry> WriteSet(const std::filesystem::path& dir, int height, engine::ArtCache& cache) {
  engine::SpriteAtlas atlas;
  atlas.Load(std::filesystem::path(ZAMBORRA_ASSETS) / "art" / "sprites.json");
  const float scale = static_cast<float>(height) / engine::Screen::kReferenceHeight;
  std::vector<Entry> listed, entries;
  atlas.ForEach([&](const engine::Sprite& s) {
    listed.push_back({s.file, s.name, std::max(1, static_cast<int>(std::lround(s.size.x * scale))),
                      std::max(1, static_cast<int>(std::lround(s.size.y * scale)))});
  });
  std::filesystem::create_directories(dir / "raw");
  cache.SetFolder(dir / "packed");
  std::vector<std::uint32_t> pixels;
  std::string error;
  for (const Entry& e : listed) {
    if (!engine::SpritePicture::Make(e.file, e.w, e.h, pixels, error)) continue;
    entries.push_back(e);
    cache.Write(e.file, e.name, height, e.w, e.h, pixels);
    std::ofstream(dir / "raw" / e.name, std::ios::binary)
        .write(reinterpret_cast<const char*>(pixels.data()),
               static_cast<std::streamsize>(pixels.size() * sizeof(std::uint32_t)));
  }
  return entries;
}

std::uintmax_t Bytes(const std::filesystem::path& dir) {
  std::uintmax_t total = 0;
  for (const auto& f : std::filesystem::recursive_directory_iterator(dir))
    if (f.is_regular_file()) total += f.file_size();
  return total;
}

void Read(benchmark::State& state, bool packed) {
  const int height = static_cast<int>(state.range(0));
  const auto dir = std::filesystem::temp_directory_path() /
                   ("zamborra_art_bench_" + std::to_string(getpid()) + "_" + std::to_string(height));
  engine::ArtCache cache;
  const auto entries = WriteSet(dir, height, cache);
  std::vector<std::uint32_t> pixels;
  double pixelBytes = 0;
  for (auto _ : state) {
    pixelBytes = 0;
    for (const Entry& e : entries) {
      if (packed) {
        if (!cache.Read(e.file, e.name, height, e.w, e.h, pixels)) {
          state.SkipWithError("a cached sprite did not read back");
          break;
        }
      } else {
        pixels.resize(static_cast<std::size_t>(e.w) * static_cast<std::size_t>(e.h));
        std::ifstream(dir / "raw" / e.name, std::ios::binary)
            .read(reinterpret_cast<char*>(pixels.data()),
                  static_cast<std::streamsize>(pixels.size() * sizeof(std::uint32_t)));
      }
      pixelBytes += static_cast<double>(pixels.size() * sizeof(std::uint32_t));
      benchmark::DoNotOptimize(pixels.data());
    }
  }
  state.counters["disk_mb"] = static_cast<double>(Bytes(dir / (packed ? "packed" : "raw"))) / 1e6;
  state.counters["pixels_mb"] = pixelBytes / 1e6;
  std::filesystem::remove_all(dir);
}

void BM_ArtCacheRead(benchmark::State& state) {
  Read(state, true);
}
void BM_RawPixelsRead(benchmark::State& state) {
  Read(state, false);
}

BENCHMARK(BM_ArtCacheRead)->Arg(480)->Arg(960)->Arg(1920)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RawPixelsRead)->Arg(480)->Arg(960)->Arg(1920)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
