/*
 * Fills the table of keys and pad buttons for each control with defaults and lets a JSON file
 * replace entries. Load checks the file's sections and passes each to ReadSection, which turns
 * names into controls and inputs and returns a problem as text. Everything is read into a copy
 * that replaces the live tables once the whole file has passed.
 */
#include <fmt/format.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <optional>

#include <engine/core/Engine.h>
#include <engine/input/ControlBindings.h>

namespace engine {

namespace {

// Indexed by the value of Control, so the names must stand in the enum's order: "fire" is entry 4,
// as Control::Fire is. A new control needs its name here, or its entry is a null pointer that
// ControlNamed would compare with.
constexpr std::array<const char*, static_cast<std::size_t>(Control::Count)> kNames = {
    "left", "right", "up", "down", "fire", "confirm", "back", "pause", "next", "tab1", "tab2", "tab3"};

std::optional<Control> ControlNamed(const std::string& name) {
  for (std::size_t i = 0; i < kNames.size(); ++i)
    if (name == kNames[i]) return static_cast<Control>(i);
  return std::nullopt;
}

// One section ("keys" or "pad") of the file into `out`; the problem, or empty.
template <typename Input, typename Parse>
std::string ReadSection(const nlohmann::json& j, const char* section, Parse parse,
                        std::array<std::vector<Input>, static_cast<std::size_t>(Control::Count)>& out) {
  const auto it = j.find(section);
  // A section left out is no problem: `out` keeps the bindings it came with.
  if (it == j.end()) return {};
  if (!it->is_object()) return fmt::format("\"{}\" must be an object of controls", section);
  for (const auto& [name, list] : it->items()) {
    const auto control = ControlNamed(name);
    if (!control) return fmt::format("\"{}\" has no control \"{}\"", section, name);
    // An empty list is refused, so a file cannot leave a control without any input.
    if (!list.is_array() || list.empty())
      return fmt::format("\"{}\".\"{}\" must be a list of one or more names", section, name);
    // A fresh list, so the file's names replace the earlier ones instead of adding to them:
    // "fire": ["w"] takes Space away from fire.
    std::vector<Input> inputs;
    for (const auto& n : list) {
      const auto input = n.is_string() ? parse(n.template get<std::string>()) : std::nullopt;
      if (!input) return fmt::format("\"{}\".\"{}\": {} is not a name it knows", section, name, n.dump());
      inputs.push_back(*input);
    }
    out[static_cast<std::size_t>(*control)] = std::move(inputs);
  }
  return {};
}

}  // namespace

ControlBindings& ControlBindings::Of(Engine& engine) {
  return engine.Installed<ControlBindings>();
}

const char* ControlBindings::Name(Control c) {
  return kNames[Index(c)];
}

// Assigns every control in both tables, even those with no pad button, so nothing from a loaded
// file survives.
void ControlBindings::Reset() {
  auto keys = [this](Control c, std::vector<Key> k) { keys_[Index(c)] = std::move(k); };
  keys(Control::Left, {Key::Left, Key::A});
  keys(Control::Right, {Key::Right, Key::D});
  keys(Control::Up, {Key::Up});
  keys(Control::Down, {Key::Down});
  keys(Control::Fire, {Key::Space});
  // Space also fires, and the pad's A does both as well, so one press can answer to two controls.
  keys(Control::Confirm, {Key::Enter, Key::Space});
  keys(Control::Back, {Key::Escape});
  keys(Control::Pause, {Key::P});
  keys(Control::Next, {Key::Tab});
  keys(Control::Tab1, {Key::Digit1});
  keys(Control::Tab2, {Key::Digit2});
  keys(Control::Tab3, {Key::Digit3});
  auto pad = [this](Control c, std::vector<PadButton> b) { buttons_[Index(c)] = std::move(b); };
  pad(Control::Left, {PadButton::Left});
  pad(Control::Right, {PadButton::Right});
  pad(Control::Up, {PadButton::Up});
  pad(Control::Down, {PadButton::Down});
  pad(Control::Fire, {PadButton::A});
  pad(Control::Confirm, {PadButton::A});
  pad(Control::Back, {PadButton::B});
  pad(Control::Pause, {PadButton::Start});
  for (Control c : {Control::Next, Control::Tab1, Control::Tab2, Control::Tab3}) pad(c, {});
}

bool ControlBindings::Load(const std::filesystem::path& file, std::string& error) {
  std::ifstream in(file);
  if (!in) return true;  // none: the defaults
  // With exceptions turned off, a syntax error comes back as a discarded value, which is tested
  // below.
  const auto j = nlohmann::json::parse(in, nullptr, false);
  // Starts from the bindings in force now, so a control the file omits keeps them; call Reset
  // first to start from the defaults.
  ControlBindings read = *this;
  std::string problem;
  if (j.is_discarded() || !j.is_object()) {
    problem = "not a JSON object of controls";
  } else {
    // Unknown sections are refused so that a misspelled one is reported. The loop runs on, and the
    // last unknown name is the one in the message.
    for (const auto& [section, value] : j.items())
      if (section != "keys" && section != "pad")
        problem = fmt::format("no section \"{}\" (keys, pad)", section);
    if (problem.empty()) problem = ReadSection(j, "keys", Keyboard::FromName, read.keys_);
    if (problem.empty()) problem = ReadSection(j, "pad", Gamepads::FromName, read.buttons_);
  }
  if (!problem.empty()) {
    error = fmt::format("{}: {}", file.string(), problem);
    return false;
  }
  // Reached after both sections passed, so a mistake in "pad" cannot leave new keys in force with
  // old buttons.
  keys_ = std::move(read.keys_);
  buttons_ = std::move(read.buttons_);
  return true;
}

}  // namespace engine
