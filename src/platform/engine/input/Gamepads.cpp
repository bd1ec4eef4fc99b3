/*
 * Tracks game controllers through SDL and turns their events into held buttons, presses that last
 * one frame, and stick positions. The event methods just append to queue_; Poll replays the queue
 * in order through Apply, which updates the pads and marks presses and losses. Opening a device is
 * the exception and adds its pad at once. The questions treat all pads as one. The constructor
 * registers the object with the engine and the destructor takes it out again.
 */
#include <SDL.h>

#include <algorithm>
#include <cmath>

#include <engine/core/Engine.h>
#include <engine/core/Log.h>
#include <engine/input/Gamepads.h>
#include <engine/input/InputNames.h>

namespace engine {

namespace {
constexpr std::array<std::string_view, static_cast<std::size_t>(PadButton::Count)> kNames = {
    "a", "b", "start", "left", "right", "up", "down"};
}  // namespace

Gamepads::Gamepads(Engine& engine) : engine_(engine) {
  // Room for usual use without allocating during a frame; the vectors still grow beyond it.
  pads_.reserve(4);
  queue_.reserve(32);
  applying_.reserve(32);
  engine_.AddSystem(this);
}

Gamepads::~Gamepads() {
  CloseAll();
  engine_.RemoveSystem(this);
}

void Gamepads::CloseAll() {
  for (Pad& pad : pads_)
    if (pad.handle) SDL_GameControllerClose(pad.handle);
  pads_.clear();
}

Gamepads& Gamepads::Of(Engine& engine) {
  return engine.Installed<Gamepads>();
}

std::optional<PadButton> Gamepads::FromName(std::string_view name) {
  return FromInputName<PadButton>(kNames, name);
}

std::string Gamepads::NameList() {
  return InputNameList(kNames);
}

bool Gamepads::Held(PadButton button) const {
  return std::any_of(pads_.begin(), pads_.end(), [&](const Pad& p) { return p.held[Index(button)]; });
}

float Gamepads::StickX() const {
  float x = 0.0f;
  // The stick pushed furthest wins, with no adding up: -0.8 and 0.3 give -0.8. The dead zone is
  // then applied to the winner.
  for (const Pad& p : pads_)
    if (std::fabs(p.stickX) > std::fabs(x)) x = p.stickX;
  return std::fabs(x) < kDeadZone ? 0.0f : x;
}

void Gamepads::OpenDevice(int deviceIndex) {
  if (!SDL_IsGameController(deviceIndex)) return;
  SDL_GameController* handle = SDL_GameControllerOpen(deviceIndex);
  if (!handle) {
    Log::Warningf("Controller: cannot open device {} ({})", deviceIndex, SDL_GetError());
    return;
  }
  // Pads are kept by instance id, which stays the same while connected; SDL's device index can
  // shift as others come and go.
  const int id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(handle));
  if (Find(id)) {  // SDL announces pads present at start twice on some systems
    // SDL counts the opens of a device, so this gives back the extra one and leaves the known
    // pad's handle usable.
    SDL_GameControllerClose(handle);
    return;
  }
  const char* name = SDL_GameControllerName(handle);
  Log::Infof("Controller: {} connected", name ? name : "unnamed pad");
  pads_.push_back({.id = id, .handle = handle});
}

void Gamepads::CloseDevice(int instanceId) {
  // Queued, not closed here, so that events of this pad already waiting are applied first.
  Disconnect(instanceId);
}

void Gamepads::Connect(int instanceId) {
  // Apply reads just the kind and the id of this event; the other values are fillers.
  queue_.push_back({Kind::Connect, instanceId, PadButton::A, false, 0.0f});
}

void Gamepads::Disconnect(int instanceId) {
  queue_.push_back({Kind::Disconnect, instanceId, PadButton::A, false, 0.0f});
}

void Gamepads::Button(int instanceId, PadButton button, bool down) {
  queue_.push_back({Kind::Button, instanceId, button, down, 0.0f});
}

void Gamepads::Stick(int instanceId, float x) {
  queue_.push_back({Kind::Stick, instanceId, PadButton::A, false, std::clamp(x, -1.0f, 1.0f)});
}

void Gamepads::StickY(int instanceId, float y) {
  queue_.push_back({Kind::StickY, instanceId, PadButton::A, false, std::clamp(y, -1.0f, 1.0f)});
}

void Gamepads::Rumble(float low, float high, int milliseconds) {
  // Clamped first because a value outside the 16-bit range could not be converted; 0.5 becomes
  // 32767.
  auto strength = [](float s) { return static_cast<Uint16>(std::clamp(s, 0.0f, 1.0f) * 65535.0f); };
  for (Pad& pad : pads_)
    if (pad.handle)
      SDL_GameControllerRumble(pad.handle, strength(low), strength(high), static_cast<Uint32>(milliseconds));
}

// The pointer goes into pads_, so it holds until a pad is added or removed.
Gamepads::Pad* Gamepads::Find(int id) {
  auto it = std::find_if(pads_.begin(), pads_.end(), [id](const Pad& p) { return p.id == id; });
  return it == pads_.end() ? nullptr : &*it;
}

void Gamepads::MoveStick(float& axis, float to, PadButton less, PadButton more) {
  // A push counts as a press when it crosses kFlick from below. A stick kept beyond it does not
  // repeat and must come back under it before it can press again.
  if (std::fabs(to) >= kFlick && std::fabs(axis) < kFlick) pressed_[Index(to < 0.0f ? less : more)] = true;
  axis = to;
}

void Gamepads::Apply(const Event& e) {
  switch (e.kind) {
    case Kind::Connect:
      if (!Find(e.id)) pads_.push_back({.id = e.id});
      break;
    case Kind::Disconnect: {
      // A pad pulled out mid-press lets go of what it held.
      auto it = std::find_if(pads_.begin(), pads_.end(), [&](const Pad& p) { return p.id == e.id; });
      // An id already gone is ignored and does not raise lost_.
      if (it == pads_.end()) break;
      if (it->handle) {
        Log::Info("Controller: disconnected");
        SDL_GameControllerClose(it->handle);
      }
      pads_.erase(it);
      lost_ = true;
      break;
    }
    case Kind::Button:
      if (Pad* pad = Find(e.id)) {
        const std::size_t b = Index(e.button);
        // Must run before this pad's state changes, as Held looks at all pads: a repeated down, or
        // a second pad pressing what another holds, is no new press.
        if (e.down && !Held(e.button)) pressed_[b] = true;
        pad->held[b] = e.down;
      }
      break;
    case Kind::Stick:
      if (Pad* pad = Find(e.id)) MoveStick(pad->stickX, e.x, PadButton::Left, PadButton::Right);
      break;
    case Kind::StickY:
      // The event's x carries the vertical value here, and negative means down, so callers must
      // pass up as positive.
      if (Pad* pad = Find(e.id)) MoveStick(pad->stickY, e.x, PadButton::Down, PadButton::Up);
      break;
  }
}

void Gamepads::Poll(Engine&) {
  // Presses and the loss flag live from one Poll to the next.
  pressed_.fill(false);
  lost_ = false;
  // Swapping reuses the memory of both vectors, and events arriving later go to queue_.
  applying_.swap(queue_);
  queue_.clear();
  std::size_t i = 0;
  for (; i < applying_.size(); ++i) {
    const Event& e = applying_[i];
    // Pressed and released in one frame: the release waits a frame, so the press is seen held.
    if (e.kind == Kind::Button && !e.down && pressed_[Index(e.button)]) break;
    Apply(e);
  }
  // Everything from the delayed release on waits, which keeps the order. For down, up, down of one
  // button in a frame, this Poll applies the first down; the next applies up and down and reports
  // a second press.
  for (; i < applying_.size(); ++i) queue_.push_back(applying_[i]);
  applying_.clear();
}

}  // namespace engine
