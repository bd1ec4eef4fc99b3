#include <engine/core/Background.h>

namespace engine {

// The page is built without threads: they would need a cross-origin isolated host.
bool Background::Threads() {
  return false;
}

}  // namespace engine
