/*
 * Builds layer masks from layer names, either given in code, where unknown names are skipped, or
 * read from scene data, where they are errors.
 */
#include <nlohmann/json.hpp>
#include <string>

#include <engine/core/Fields.h>
#include <engine/core/Scene.h>
#include <engine/physics/LayerMask.h>

namespace engine {

LayerMask LayerMask::GetMask(const Scene& scene, std::initializer_list<std::string_view> names) {
  LayerMask mask;
  // An unknown name's index of -1 becomes an empty mask in Of, so it adds no bit.
  for (auto name : names) mask = mask | Of(scene.LayerIndex(name));
  return mask;
}

int LayerMask::NameToLayer(const Scene& scene, std::string_view name) {
  return scene.LayerIndex(name);
}

void LayerMask::Read(const Fields& f, const char* key, const Scene& scene, LayerMask& out) {
  if (!f.Has(key)) return;
  const auto& value = f.Json()[key];
  if (value.is_number_unsigned() || value.is_number_integer()) {
    // Going through a signed 64-bit value lets -1 wrap to 0xFFFFFFFF, every layer.
    out.value = static_cast<std::uint32_t>(value.get<std::int64_t>());
    return;
  }
  if (!value.is_array()) f.Fail(key, "expected a list of layer names");
  LayerMask mask;
  for (const auto& item : value) {
    if (!item.is_string()) f.Fail(key, "expected a list of layer names");
    const int layer = scene.LayerIndex(item.get<std::string>());
    if (layer < 0) f.Fail(key, "unknown layer \"" + item.get<std::string>() + "\"");
    mask = mask | Of(layer);
  }
  // Written only once the whole list has passed; layers 3 and 5 give 8 | 32 = 40.
  out = mask;
}

}  // namespace engine
