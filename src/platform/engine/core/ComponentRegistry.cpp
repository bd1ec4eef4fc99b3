/*
 * Holds the shared registry, built on first use, and finds factories by name, giving null for an
 * unknown one.
 */
#include <engine/core/ComponentRegistry.h>

namespace engine {

ComponentRegistry& ComponentRegistry::Global() {
  static ComponentRegistry registry;
  return registry;
}

const ComponentRegistry::Factory* ComponentRegistry::Find(std::string_view name) const {
  auto it = factories_.find(name);
  return it == factories_.end() ? nullptr : &it->second;
}

}  // namespace engine
