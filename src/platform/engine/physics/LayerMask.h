#pragma once

#include <cstdint>
#include <initializer_list>
#include <string_view>

namespace engine {

class Scene;
class Fields;

// A set of physics layers (the scene file names them; at most 32).
struct LayerMask {
  std::uint32_t value = 0;

  static constexpr LayerMask Everything() { return {0xFFFFFFFFu}; }
  static constexpr LayerMask Nothing() { return {0u}; }
  static constexpr LayerMask Of(int layer) { return {layer >= 0 && layer < 32 ? (1u << layer) : 0u}; }

  // Unknown names are left out.
  static LayerMask GetMask(const Scene& scene, std::initializer_list<std::string_view> names);
  static int NameToLayer(const Scene& scene, std::string_view name);  // -1 if unknown
  // Reads an authored mask: a list of layer names (["Target", "Ceiling"]) or a plain number.
  // An unknown name stops loading with a message naming the key.
  static void Read(const Fields& f, const char* key, const Scene& scene, LayerMask& out);

  constexpr bool Contains(int layer) const {
    return layer >= 0 && layer < 32 && (value & (1u << layer)) != 0;
  }
  constexpr LayerMask operator|(LayerMask o) const { return {value | o.value}; }
  constexpr bool operator==(const LayerMask&) const = default;
};

}  // namespace engine
