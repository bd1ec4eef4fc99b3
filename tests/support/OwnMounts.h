#pragma once

#include <cstddef>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>

namespace zamborra::testing {

// Runs `body` in a child process with mounts of its own (a mount namespace), so that what it mounts is
// seen by nobody else and goes away with it. `body` returns "" when all went well, otherwise what went
// wrong. The result is nullopt when this machine lets no test mount anything: the test skips.
class OwnMounts {
 public:
  using Body = std::function<std::string()>;
  // An empty in-memory disk of `bytes` on `folder` (which must exist): a full disk in a few writes.
  static std::optional<std::string> OnSmallDisk(const std::filesystem::path& folder, std::size_t bytes,
                                                const Body& body);
  // `path` (a folder or a file) as it is, but read-only.
  static std::optional<std::string> OnReadOnly(const std::filesystem::path& path, const Body& body);
};

}  // namespace zamborra::testing
