#pragma once

#include <stdexcept>
#include <string>

namespace engine {

// A scene or data file that cannot be used; the message names the file and what is wrong.
class SceneError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

}  // namespace engine
