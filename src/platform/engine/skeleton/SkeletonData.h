#pragma once

#include <filesystem>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <string_view>
#include <vector>

#include <engine/core/Color.h>
#include <engine/core/Vector2.h>

namespace engine {

// A skeleton as authored in assets/animations/<name>.json:
//
//   { "slots": [ { "name": "body", "sprite": "tank_body_1", "position": [0, 0.4], "rotation": 0,
//                  "scale": [1, 1], "color": "#FFFFFF", "order": 0 }, ... ],
//     "skins": { "tank_body_2": { "body": "tank_body_2" }, ... },
//     "animations": { "idle": { "duration": 1.2,
//         "slots": { "body": { "position": [ {"time": 0, "value": [0, 0]}, {"time": 0.6, "value": [0, 0.03]}
//         ],
//                              "rotation": [...], "scale": [...], "color": [ {"time": 0, "value":
//                              "#FFFFFFFF", "stepped": true} ] } } } } }
//
// Slots are flat (no parent bones): each has a setup pose and a default sprite; the draw order is by
// "order", then by position in the list. A skin maps slots to other sprites. Position and rotation keys
// add to the setup pose and scale keys multiply it; colour keys set the colour (so a part hidden in the
// setup pose, alpha 0, can appear in one animation only). Keys interpolate linearly to the next one
// unless marked "stepped". An animation's duration defaults to its last key. Other members are ignored.
class SkeletonData {
 public:
  enum class Property : unsigned char { Position, Rotation, Scale, Color };

  struct Slot {
    std::string name;
    std::string sprite;
    Vector2 position;
    float rotation = 0;
    Vector2 scale{1, 1};
    Color color;
    int order = 0;
  };
  struct Key {
    float time = 0;
    float v[4] = {0, 0, 0, 0};
    bool stepped = false;
  };
  struct Timeline {
    int slot = 0;
    Property property = Property::Position;
    std::vector<Key> keys;
  };
  struct Animation {
    std::string name;
    float duration = 0;
    std::vector<Timeline> timelines;
  };
  struct Skin {
    std::string name;
    std::vector<std::string> sprites;  // per slot; empty keeps the slot's default
  };

  // Throws SceneError naming `source` and the problem.
  static std::shared_ptr<const SkeletonData> Parse(const nlohmann::json& doc, const std::string& name,
                                                   const std::string& source);
  static std::shared_ptr<const SkeletonData> LoadFile(const std::filesystem::path& file);

  const std::string& Name() const { return name_; }
  const std::vector<Slot>& Slots() const { return slots_; }
  const std::vector<int>& DrawOrder() const { return drawOrder_; }  // slot indices, back to front
  const std::vector<Animation>& Animations() const { return animations_; }
  const std::vector<Skin>& Skins() const { return skins_; }
  const Animation* FindAnimation(std::string_view name) const;
  const Skin* FindSkin(std::string_view name) const;
  int FindSlot(std::string_view name) const;  // -1 if unknown

  // The value of a timeline at `time` (clamped to its keys).
  static void Sample(const Timeline& timeline, float time, float out[4]);

 private:
  std::string name_;
  std::vector<Slot> slots_;
  std::vector<int> drawOrder_;
  std::vector<Animation> animations_;
  std::vector<Skin> skins_;
};

}  // namespace engine
