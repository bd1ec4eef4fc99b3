/*
 * Reports that this build has threads, so Run launches its work asynchronously.
 */
#include <engine/core/Background.h>

namespace engine {

bool Background::Threads() {
  return true;
}

}  // namespace engine
