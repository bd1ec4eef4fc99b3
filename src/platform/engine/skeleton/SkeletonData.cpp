/*
 * Reads a skeleton from JSON, checks it, and answers lookups and timeline samples on the result.
 * Parse works in a fixed order: slots first, then the draw order, then skins and animations, which
 * refer to slots by name and store their indices. A broken rule throws a SceneError naming the
 * source and the place, so no partly built skeleton is returned. Sample does no checks of its own
 * and relies on what Parse enforced: each timeline has at least one key, and key times strictly
 * increase.
 */
#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>

#include <engine/core/JsonTypes.h>
#include <engine/core/SceneError.h>
#include <engine/core/SceneLoader.h>
#include <engine/skeleton/SkeletonData.h>

namespace engine {

using nlohmann::json;

namespace {

// Being noreturn, this lets callers go on as if the check had passed, and lets PropertyNamed end
// without a return value.
[[noreturn]] void Fail(const std::string& source, const std::string& where, const std::string& what) {
  throw SceneError(source + ": " + where + ": " + what);
}

float Number(const json& j, const std::string& source, const std::string& where) {
  if (!j.is_number()) Fail(source, where, "expected a number");
  const float v = j.get<float>();
  // Checked after the conversion, because a number such as 1e300 fits a double but not a float.
  if (!std::isfinite(v)) Fail(source, where, "expected a finite number");
  return v;
}

// With allowUniform a single number serves both axes, so a scale of 2 reads as [2, 2]. Positions
// do not allow it.
Vector2 Vec2(const json& j, const std::string& source, const std::string& where, bool allowUniform) {
  if (allowUniform && j.is_number()) {
    const float s = Number(j, source, where);
    return {s, s};
  }
  if (!j.is_array() || j.size() != 2 || !j[0].is_number() || !j[1].is_number())
    Fail(source, where, allowUniform ? "expected [x, y] or a number" : "expected [x, y]");
  return {Number(j[0], source, where), Number(j[1], source, where)};
}

Color Colour(const json& j, const std::string& source, const std::string& where) {
  // The type test comes first because get_ref throws on a value that is not a string, and the
  // length test keeps [0] off an empty string. Only the leading # and a total of 7 or 9 characters
  // are checked here; the digits are left to the conversion.
  const bool hex =
      j.is_string() && j.get_ref<const std::string&>().size() >= 7 &&
      j.get_ref<const std::string&>()[0] == '#' &&
      (j.get_ref<const std::string&>().size() == 7 || j.get_ref<const std::string&>().size() == 9);
  const bool list = j.is_array() && (j.size() == 3 || j.size() == 4) &&
                    std::all_of(j.begin(), j.end(), [](const json& c) { return c.is_number(); });
  if (!hex && !list) Fail(source, where, "expected a colour \"#RRGGBB(AA)\" or [r, g, b(, a)]");
  return j.get<Color>();
}

SkeletonData::Property PropertyNamed(const std::string& name, const std::string& source,
                                     const std::string& where) {
  if (name == "position") return SkeletonData::Property::Position;
  if (name == "rotation") return SkeletonData::Property::Rotation;
  if (name == "scale") return SkeletonData::Property::Scale;
  if (name == "color") return SkeletonData::Property::Color;
  Fail(source, where, "unknown property \"" + name + "\" (position, rotation, scale or color)");
}

// The property decides the value's form and how many of the four numbers are set: two for position
// and scale, one for rotation, four for colour.
SkeletonData::Key ReadKey(const json& k, SkeletonData::Property p, const std::string& source,
                          const std::string& where) {
  if (!k.is_object() || !k.contains("time") || !k.contains("value"))
    Fail(source, where, "every key needs a \"time\" and a \"value\"");
  SkeletonData::Key key;
  key.time = Number(k["time"], source, where + ", time");
  if (key.time < 0) Fail(source, where, "a key's time cannot be negative");
  if (k.contains("stepped")) {
    if (!k["stepped"].is_boolean()) Fail(source, where, "\"stepped\" must be true or false");
    key.stepped = k["stepped"].get<bool>();
  }
  const json& v = k["value"];
  const std::string at = where + ", value";
  switch (p) {
    case SkeletonData::Property::Position: {
      const Vector2 p2 = Vec2(v, source, at, false);
      key.v[0] = p2.x;
      key.v[1] = p2.y;
      break;
    }
    case SkeletonData::Property::Scale: {
      const Vector2 s = Vec2(v, source, at, true);
      key.v[0] = s.x;
      key.v[1] = s.y;
      break;
    }
    case SkeletonData::Property::Rotation:
      key.v[0] = Number(v, source, at);
      break;
    case SkeletonData::Property::Color: {
      const Color c = Colour(v, source, at);
      key.v[0] = c.r;
      key.v[1] = c.g;
      key.v[2] = c.b;
      key.v[3] = c.a;
      break;
    }
  }
  return key;
}

}  // namespace

std::shared_ptr<const SkeletonData> SkeletonData::Parse(const json& doc, const std::string& name,
                                                        const std::string& source) {
  auto data = std::make_shared<SkeletonData>();
  data->name_ = name;
  if (!doc.is_object()) Fail(source, "skeleton", "the file holds one JSON object");

  if (!doc.contains("slots") || !doc["slots"].is_array() || doc["slots"].empty())
    Fail(source, "\"slots\"", "a skeleton needs a list of at least one slot");
  for (const json& s : doc["slots"]) {
    // Errors name the slot by its index, counted from 0, until its name is known to be usable.
    const std::string where = "slot " + std::to_string(data->slots_.size());
    if (!s.is_object() || !s.contains("name") || !s["name"].is_string() ||
        s["name"].get<std::string>().empty())
      Fail(source, where, "every slot needs a \"name\"");
    Slot slot;
    slot.name = s["name"].get<std::string>();
    const std::string here = "slot \"" + slot.name + "\"";
    // Skins and timelines find slots by name, and FindSlot stops at the first match, so a second
    // slot of the same name could never be reached. The new slot is not in the list yet, so it
    // cannot match itself.
    if (data->FindSlot(slot.name) >= 0) Fail(source, here, "appears twice");
    if (s.contains("sprite")) {
      if (!s["sprite"].is_string()) Fail(source, here, "\"sprite\" must be a sprite name");
      slot.sprite = s["sprite"].get<std::string>();
    }
    if (s.contains("position")) slot.position = Vec2(s["position"], source, here + ", position", false);
    if (s.contains("rotation")) slot.rotation = Number(s["rotation"], source, here + ", rotation");
    if (s.contains("scale")) slot.scale = Vec2(s["scale"], source, here + ", scale", true);
    if (s.contains("color")) slot.color = Colour(s["color"], source, here + ", color");
    if (s.contains("order")) {
      if (!s["order"].is_number_integer()) Fail(source, here, "\"order\" must be a whole number");
      slot.order = s["order"].get<int>();
    }
    data->slots_.push_back(std::move(slot));
  }
  data->drawOrder_.resize(data->slots_.size());
  for (std::size_t i = 0; i < data->slots_.size(); ++i) data->drawOrder_[i] = static_cast<int>(i);
  // Sorts indices and leaves the slots in file order, since skins and timelines store slot
  // indices. The stable sort keeps file order among equals: orders 5, 0, 5 give the draw order 1,
  // 0, 2.
  std::stable_sort(data->drawOrder_.begin(), data->drawOrder_.end(),
                   [&](int a, int b) { return data->slots_[a].order < data->slots_[b].order; });

  if (doc.contains("skins")) {
    if (!doc["skins"].is_object()) Fail(source, "\"skins\"", "must map skin names to slot sprites");
    for (const auto& [skinName, map] : doc["skins"].items()) {
      const std::string here = "skin \"" + skinName + "\"";
      if (!map.is_object()) Fail(source, here, "must map slot names to sprite names");
      Skin skin;
      skin.name = skinName;
      // One entry per slot, so a skin can be indexed by slot number. Slots the skin does not
      // mention keep an empty name, which SkeletonAnimation reads as "use the slot's own sprite".
      skin.sprites.resize(data->slots_.size());
      for (const auto& [slotName, sprite] : map.items()) {
        const int slot = data->FindSlot(slotName);
        if (slot < 0) Fail(source, here, "unknown slot \"" + slotName + "\"");
        if (!sprite.is_string()) Fail(source, here + ", slot \"" + slotName + "\"", "expected a sprite name");
        skin.sprites[slot] = sprite.get<std::string>();
      }
      data->skins_.push_back(std::move(skin));
    }
  }

  if (!doc.contains("animations") || !doc["animations"].is_object())
    Fail(source, "\"animations\"", "a skeleton needs an object of named animations");
  for (const auto& [animName, a] : doc["animations"].items()) {
    const std::string here = "animation \"" + animName + "\"";
    if (!a.is_object()) Fail(source, here, "must be an object");
    Animation anim;
    anim.name = animName;
    // Collects the latest key time over all the animation's timelines, as the default duration.
    float lastKey = 0;
    if (a.contains("slots")) {
      if (!a["slots"].is_object()) Fail(source, here, "\"slots\" must map slot names to timelines");
      for (const auto& [slotName, props] : a["slots"].items()) {
        const int slot = data->FindSlot(slotName);
        const std::string at = here + ", slot \"" + slotName + "\"";
        if (slot < 0) Fail(source, at, "unknown slot");
        if (!props.is_object()) Fail(source, at, "must map properties to key lists");
        // The parsed JSON object holds a property name once, so an animation has at most one
        // timeline per slot and property, and the order of its timelines does not affect the pose.
        for (const auto& [propName, keys] : props.items()) {
          Timeline tl;
          tl.slot = slot;
          tl.property = PropertyNamed(propName, source, at);
          const std::string keysAt = at + ", " + propName;
          // Sample reads the first and last key without checking, so an empty list must be refused
          // here.
          if (!keys.is_array() || keys.empty()) Fail(source, keysAt, "expected a list of at least one key");
          for (const json& k : keys) {
            tl.keys.push_back(ReadKey(k, tl.property, source, keysAt));
            // Equal times are refused too: Sample divides by the gap between neighbouring keys,
            // and its search needs them sorted.
            if (tl.keys.size() > 1 && tl.keys.back().time <= tl.keys[tl.keys.size() - 2].time)
              Fail(source, keysAt, "key times must increase");
          }
          lastKey = std::max(lastKey, tl.keys.back().time);
          anim.timelines.push_back(std::move(tl));
        }
      }
    }
    // Timelines ending at 0.5 and 1.2 give a duration of 1.2. An explicit duration of 2 holds the
    // last values for another 0.8 seconds, and one of 1 ends before the last key. With no keys and
    // no explicit duration it is 0, which AnimationState handles apart for loops.
    anim.duration = lastKey;
    if (a.contains("duration")) {
      anim.duration = Number(a["duration"], source, here + ", duration");
      if (anim.duration < 0) Fail(source, here, "the duration cannot be negative");
    }
    data->animations_.push_back(std::move(anim));
  }
  return data;
}

std::shared_ptr<const SkeletonData> SkeletonData::LoadFile(const std::filesystem::path& file) {
  const json doc = SceneLoader::ReadJsonFile(file);  // a missing or unreadable file throws SceneError
  // The skeleton is named after the file without its last extension, while errors carry the whole
  // path.
  return Parse(doc, file.stem().string(), file.string());
}

// The pointer refers into this object's own list, so it is valid only as long as the SkeletonData
// lives. FindSkin works the same way.
const SkeletonData::Animation* SkeletonData::FindAnimation(std::string_view name) const {
  for (const auto& a : animations_)
    if (a.name == name) return &a;
  return nullptr;
}

const SkeletonData::Skin* SkeletonData::FindSkin(std::string_view name) const {
  for (const auto& s : skins_)
    if (s.name == name) return &s;
  return nullptr;
}

// Parse also calls this while the slot list is still growing; it then sees only the slots read so
// far. Returns -1 for an unknown name.
int SkeletonData::FindSlot(std::string_view name) const {
  for (std::size_t i = 0; i < slots_.size(); ++i)
    if (slots_[i].name == name) return static_cast<int>(i);
  return -1;
}

// Holds the first key's values before it and the last key's after it, and blends linearly in
// between unless the earlier key is stepped. All four outputs are written whatever the property,
// and the caller reads those it needs.
void SkeletonData::Sample(const Timeline& timeline, float time, float out[4]) {
  const auto& keys = timeline.keys;
  const Key* use = &keys.front();
  if (time >= keys.back().time) {
    use = &keys.back();
  } else if (time > keys.front().time) {
    // The first key after `time`; keys are few, so a binary search is plenty.
    auto next =
        std::upper_bound(keys.begin(), keys.end(), time, [](float t, const Key& k) { return t < k.time; });
    // Both neighbours exist because `time` lies strictly between the first and last key. At
    // exactly a key's time, `next` is the key after it, so a stepped key takes effect at its own
    // time.
    const Key& a = *(next - 1);
    const Key& b = *next;
    if (a.stepped) {
      use = &a;
    } else {
      // With keys of 10 at 1.0 and 20 at 3.0, a time of 1.5 gives f = 0.25 and a value of 12.5.
      const float f = (time - a.time) / (b.time - a.time);
      for (int i = 0; i < 4; ++i) out[i] = a.v[i] + (b.v[i] - a.v[i]) * f;
      return;
    }
  }
  for (int i = 0; i < 4; ++i) out[i] = use->v[i];
}

}  // namespace engine
