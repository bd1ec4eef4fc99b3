/*
 * Takes a named call and drops it, registering nothing.
 */
#include <engine/core/ScriptHook.h>

namespace engine {

void ScriptHook::Expose(std::string_view, std::function<std::string(std::string_view)>) {}

}  // namespace engine
