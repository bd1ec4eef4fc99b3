/*
 * Turns an authored target path and call name into a live component and a registered operation,
 * then runs it. Invoke goes through Resolve, which keeps what it found for later calls; failures
 * are logged and returned as false.
 */
#include "platform/ui/UiAction.h"

#include <string_view>

#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/ui/UiActions.h"

namespace engine {

namespace {

SceneObject* FindTarget(SceneObject& owner, std::string_view path) {
  if (path.empty() || path == ".") return &owner;
  if (path.starts_with("..")) {
    SceneObject* o = &owner;
    // Each ".." climbs one parent and drops its slash, so "../Panel" ends as a search for "Panel"
    // under the parent. Climbing past the top yields null.
    while (path.starts_with("..")) {
      o = o->Parent();
      if (!o) return nullptr;
      path.remove_prefix(2);
      if (path.starts_with("/")) path.remove_prefix(1);
    }
    return path.empty() ? o : o->FindChild(path);
  }
  if (path.starts_with("./")) return owner.FindChild(path.substr(2));
  return owner.scene().Find(path);
}

}  // namespace

bool UiAction::Resolve(SceneObject& owner) {
  // While this holds, target and call are not read again, so later edits to them have no effect.
  if (component_) return true;
  SceneObject* found = FindTarget(owner, target);
  if (!found) {
    Log::Errorf("UI action on \"{}\": no object \"{}\" for \"{}\"", owner.Path(), target, call);
    return false;
  }
  Component* c = nullptr;
  entry_ = UiActions::Global().Find(call, *found, c);
  if (!entry_) {
    Log::Errorf("UI action on \"{}\": \"{}\" has no component for \"{}\" (registered: {})", owner.Path(),
                found->Path(), call, UiActions::Global().Describe(call));
    return false;
  }
  component_ = Weak<Component>(c);
  return true;
}

bool UiAction::Invoke(SceneObject& owner) {
  if (!Resolve(owner)) return false;
  try {
    // The conversion of arg to the parameter's type happens inside this call, hence the try around
    // it.
    entry_->invoke(*component_.Get(), arg);
  } catch (const nlohmann::json::exception& e) {
    // An authored argument of the wrong kind: say so rather than call with a made-up value.
    Log::Errorf("UI action on \"{}\": bad \"arg\" for \"{}\": {}", owner.Path(), call, e.what());
    return false;
  }
  return true;
}

}  // namespace engine
