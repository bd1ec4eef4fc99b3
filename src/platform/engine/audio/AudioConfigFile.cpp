#include <fmt/format.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <system_error>

#include <engine/audio/AudioConfigFile.h>
#include <engine/audio/AudioDevice.h>

namespace engine {
namespace {
namespace fs = std::filesystem;
std::atomic<int> applied{0};
}  // namespace

AudioConfigFile::AudioConfigFile() {
  const char* user = std::getenv("ALSOFT_CONF");
  if (user) previous_ = user;
  std::string text;
  if (previous_) {
    std::ifstream in(*previous_);
    text.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    text += "\n";
  }
  text += fmt::format("[general]\nperiod_size={}\nperiods={}\n", AudioDevice::kPeriodFrames,
                      AudioDevice::kPeriods);
  std::error_code ec;
  const fs::path folder = fs::temp_directory_path(ec);
  if (ec) return;  // not the working folder: OpenAL keeps its own sizes
  // A fresh file of our own (mkstemps: unguessable name, O_EXCL, mode 0600): in a shared temporary
  // folder a fixed name could be a link planted to make us overwrite another file.
  std::string name = (folder / "zamborra-openal-XXXXXX.conf").string();
  const int fd = ::mkstemps(name.data(), 5);
  if (fd < 0) return;
  bool written = true;
  for (std::size_t at = 0; written && at < text.size();) {
    const ssize_t n = ::write(fd, text.data() + at, text.size() - at);
    written = n > 0;
    if (written) at += static_cast<std::size_t>(n);
  }
  ::close(fd);
  if (!written) {
    fs::remove(name, ec);
    return;
  }
  file_ = name;
  ::setenv("ALSOFT_CONF", file_.c_str(), 1);
  ++applied;
}

AudioConfigFile::~AudioConfigFile() {
  if (file_.empty()) return;
  --applied;
  if (previous_)
    ::setenv("ALSOFT_CONF", previous_->c_str(), 1);
  else
    ::unsetenv("ALSOFT_CONF");
  std::error_code ec;
  fs::remove(file_, ec);
}

bool AudioConfigFile::InPlace() {
  return applied.load() > 0;
}

}  // namespace engine
