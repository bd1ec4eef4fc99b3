#pragma once

#include <nlohmann/json.hpp>

namespace engine {
class Engine;
}

namespace zamborra {

// A JSON snapshot of a run: one member per section, each from its own function. A section whose
// manager is not in the scene is null.
class StateDump {
 public:
  static nlohmann::ordered_json Snapshot(engine::Engine& engine);

  static nlohmann::ordered_json Prefs(engine::Engine& engine);  // every key of the store
  static nlohmann::ordered_json Game(engine::Engine& engine);   // state, score, currencies, level
  static nlohmann::ordered_json Field(engine::Engine& engine);  // what is on the field, pool sizes
  static nlohmann::ordered_json Ads(engine::Engine& engine);    // the SDK stand-in and the ad front
  // Each upgrade's value, price and diamond steps; the upgrade menu and its tab's mark.
  static nlohmann::ordered_json Upgrades(engine::Engine& engine);
  // The last offline earnings, the day's amount, the offer and its panel.
  static nlohmann::ordered_json Offline(engine::Engine& engine);
  // The play statistics record as it stands in memory.
  static nlohmann::ordered_json Stats(engine::Engine& engine);
  // The three daily challenges, the countdown, the bonus and what the challenges screen shows.
  static nlohmann::ordered_json Challenges(engine::Engine& engine);
  // The screens: whether the main menu takes taps, which panels are open, the time scale.
  static nlohmann::ordered_json Ui(engine::Engine& engine);
  static nlohmann::ordered_json Customization(engine::Engine& engine);
  // Mute and pause, the music, the pool of sources, how often each sound started, the last ones.
  static nlohmann::ordered_json Audio(engine::Engine& engine);
  // Feedback requests by kind: made, given, dropped by the cooldown or the switch; what the device did.
  static nlohmann::ordered_json Haptics(engine::Engine& engine);
  // The analytics SDK: whether it records, its queue, the last events in order with all their fields.
  static nlohmann::ordered_json Analytics(engine::Engine& engine);
  // The keyboard and controllers as the game reads them, and where the tank is.
  static nlohmann::ordered_json Controls(engine::Engine& engine);
  // The game services: signed in or not, their dialog and views, the main-menu controls' look, the
  // scores submitted in this run.
  static nlohmann::ordered_json Services(engine::Engine& engine);
  // The last share request (subject, title, text, the file and its size in pixels); null before one.
  static nlohmann::ordered_json Share(engine::Engine& engine);
};

}  // namespace zamborra
