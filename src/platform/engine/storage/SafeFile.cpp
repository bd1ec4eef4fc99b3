#include <fcntl.h>
#include <fmt/format.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstring>
#include <random>

#include <engine/core/Log.h>
#include <engine/storage/SafeFile.h>

namespace engine {

namespace fs = std::filesystem;

namespace {

std::string Kind(mode_t mode) {
  if (S_ISLNK(mode)) return "a symbolic link";
  if (S_ISFIFO(mode)) return "a named pipe";
  if (S_ISDIR(mode)) return "a folder";
  if (S_ISSOCK(mode)) return "a socket";
  if (S_ISCHR(mode) || S_ISBLK(mode)) return "a device";
  return "not a regular file";
}

std::string Refused(const std::string& kind) {
  return "it is " + kind + "; left alone";
}

bool SetError(std::string& error, std::string_view doing, int code) {
  error = fmt::format("{} ({})", doing, std::strerror(code));
  return false;
}

// Closes a descriptor on every way out.
struct Descriptor {
  int fd;
  explicit Descriptor(int f) : fd(f) {}
  ~Descriptor() {
    if (fd >= 0) ::close(fd);
  }
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;
  // Closes now, reporting what close() says: a deferred write error shows only here.
  int Close() {
    const int rc = ::close(fd);
    fd = -1;
    return rc;
  }
};

bool WriteAt(int fd, std::string_view bytes, off_t at) {
  while (!bytes.empty()) {
    const ssize_t n = ::pwrite(fd, bytes.data(), bytes.size(), at);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      if (n == 0) errno = ENOSPC;
      return false;
    }
    bytes.remove_prefix(static_cast<std::size_t>(n));
    at += n;
  }
  return true;
}

// The length of the file's whole lines: the offset after its last '\n' before `end`, 0 when none.
off_t WholeLines(int fd, off_t end) {
  std::array<char, 4096> chunk{};
  while (end > 0) {
    const off_t from = end > static_cast<off_t>(chunk.size()) ? end - static_cast<off_t>(chunk.size()) : 0;
    const ssize_t n = ::pread(fd, chunk.data(), static_cast<std::size_t>(end - from), from);
    if (n <= 0) return -1;
    for (ssize_t i = n; i > 0; --i)
      if (chunk[static_cast<std::size_t>(i - 1)] == '\n') return from + i;
    end = from;
  }
  return 0;
}

}  // namespace

std::string SafeFile::NotPlain(const fs::path& file) {
  struct stat st {};
  // A name that cannot be looked at is left to the open that follows to report.
  if (::lstat(file.c_str(), &st) != 0) return "";
  return S_ISREG(st.st_mode) ? "" : Kind(st.st_mode);
}

bool SafeFile::Replace(const fs::path& file, std::initializer_list<std::string_view> parts,
                       std::string& error, bool sync) {
  const fs::path folder = file.has_parent_path() ? file.parent_path() : fs::path(".");
  const std::string name = file.filename().string();
  if (name.empty() || name == "." || name == "..") {
    error = "not a file name";
    return false;
  }
  // Everything below goes through the folder's descriptor: the folder cannot be swapped meanwhile.
  Descriptor dir(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (dir.fd < 0) return SetError(error, "cannot open its folder", errno);
  struct stat st {};
  if (::fstatat(dir.fd, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0 && !S_ISREG(st.st_mode)) {
    error = Refused(Kind(st.st_mode));
    return false;
  }
  std::random_device device;
  std::string temp;
  Descriptor out(-1);
  for (int attempt = 0; out.fd < 0; ++attempt) {
    temp = fmt::format(".{}.{:08x}.part", name, device());
    out.fd = ::openat(dir.fd, temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (out.fd < 0 && (errno != EEXIST || attempt == 8))
      return SetError(error, "cannot make a temporary file beside it", errno);
  }
  bool ok = true;
  off_t at = 0;
  for (std::string_view part : parts) {
    if (!WriteAt(out.fd, part, at)) {
      ok = SetError(error, "cannot write it", errno);
      break;
    }
    at += static_cast<off_t>(part.size());
  }
  if (ok && sync && ::fsync(out.fd) != 0) ok = SetError(error, "cannot write it", errno);
  if (out.Close() != 0 && ok) ok = SetError(error, "cannot write it", errno);
  if (ok && ::renameat(dir.fd, temp.c_str(), dir.fd, name.c_str()) != 0)
    ok = SetError(error, "cannot put it in place", errno);
  if (!ok) {
    ::unlinkat(dir.fd, temp.c_str(), 0);
    return false;
  }
  // The new name survives a power cut too; a folder that cannot be synced still holds the file.
  if (sync) ::fsync(dir.fd);
  return true;
}

bool SafeFile::AppendLines(const fs::path& file, std::string_view lines, std::string& error) {
  Descriptor fd(OpenPlain(file, error));
  if (fd.fd < 0) return false;
  struct stat st {};
  if (::fstat(fd.fd, &st) != 0) return SetError(error, "cannot read its size", errno);
  // A second name would carry what is written here into another file.
  if (st.st_nlink > 1) {
    error = Refused("a file with other names (hard links)");
    return false;
  }
  off_t end = st.st_size;
  char last = '\n';
  if (end > 0 && ::pread(fd.fd, &last, 1, end - 1) != 1) return SetError(error, "cannot read it", errno);
  if (last != '\n') {
    const off_t whole = WholeLines(fd.fd, end);
    if (whole < 0) return SetError(error, "cannot read it", errno);
    if (::ftruncate(fd.fd, whole) != 0) return SetError(error, "cannot cut its torn last line", errno);
    Log::Warningf("{}: cut off a last line left torn ({} bytes)", file.string(), end - whole);
    end = whole;
  }
  bool ok = WriteAt(fd.fd, lines, end) || SetError(error, "cannot write it", errno);
  if (ok && ::fsync(fd.fd) != 0) ok = SetError(error, "cannot write it", errno);
  if (!ok) {
    // Whatever part went in comes out again: the file keeps only whole lines.
    if (::ftruncate(fd.fd, end) != 0)
      Log::Errorf("{}: cannot cut back a write cut short ({})", file.string(), std::strerror(errno));
    return false;
  }
  if (fd.Close() != 0) return SetError(error, "cannot write it", errno);
  return true;
}

int SafeFile::OpenPlain(const fs::path& file, std::string& error) {
  // O_NONBLOCK: opening a pipe never waits for its other end; O_NOFOLLOW: a link is not opened.
  const int fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0644);
  if (fd < 0) {
    const int code = errno;
    const std::string kind = NotPlain(file);
    if (kind.empty())
      SetError(error, "cannot open it", code);
    else
      error = Refused(kind);
    return -1;
  }
  struct stat st {};
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    error = Refused(Kind(st.st_mode));
    ::close(fd);
    return -1;
  }
  // A regular file: reads and writes go on as usual.
  ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  return fd;
}

std::string SafeFile::Unwritable(const fs::path& folder) {
  if (::faccessat(AT_FDCWD, folder.c_str(), W_OK, AT_EACCESS) == 0) return "";
  return errno == EROFS || errno == EACCES || errno == EPERM ? "read-only" : std::strerror(errno);
}

}  // namespace engine
