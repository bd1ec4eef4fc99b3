#pragma once

#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

#include <engine/core/Log.h>

// For the targets whose input is a file the game opens by name: a folder of this process under the
// system's temporary folder, emptied for each input, and the engine's log kept quiet.
class FuzzFile {
 public:
  explicit FuzzFile(std::string_view target)
      : dir_(std::filesystem::temp_directory_path() /
             ("zamborra-fuzz-" + std::string(target) + "-" + std::to_string(::getpid()))) {
    engine::Log::SetSink([](engine::Log::Level, std::string_view) {});
    Clear();
  }
  ~FuzzFile() {
    std::error_code ec;
    std::filesystem::remove_all(dir_, ec);
  }
  const std::filesystem::path& dir() const { return dir_; }

  // Empties the folder (what an earlier input left, set-aside files included).
  void Clear() const {
    std::error_code ec;
    std::filesystem::remove_all(dir_, ec);
    std::filesystem::create_directories(dir_);
  }
  // A fresh folder holding `name` with the input's bytes; its path.
  std::filesystem::path Write(const std::string& name, const std::uint8_t* data, std::size_t size) const {
    Clear();
    const auto file = dir_ / name;
    std::ofstream(file, std::ios::binary)
        .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    return file;
  }

 private:
  std::filesystem::path dir_;
};
