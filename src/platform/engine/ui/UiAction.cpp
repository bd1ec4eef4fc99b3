/*
 * Binds authored control actions to component operations: ReadList parses them and checks the
 * operation names while loading, and Invoke later finds the target and makes the call. The target
 * is looked up when Resolve first needs it, and the component and its registry entry are then kept
 * for later calls. A failed lookup is logged and stores no component, so the next Invoke tries
 * again.
 */
#include <string_view>

#include <engine/core/Fields.h>
#include <engine/core/Log.h>
#include <engine/core/Scene.h>
#include <engine/ui/UiAction.h>
#include <engine/ui/UiActions.h>

namespace engine {

namespace {

// Climbs one parent for each leading "..", then searches for the rest below that object: "../.."
// is the grandparent and "../Panel" a child of the parent. Climbing past the top gives null.
SceneObject* FindTarget(SceneObject& owner, std::string_view path) {
  if (path.empty() || path == ".") return &owner;
  if (path.starts_with("..")) {
    SceneObject* o = &owner;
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
  // component_ is stored only after an entry was found, so a hit here means entry_ is set as well.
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
    entry_->invoke(*component_.Get(), arg);
  } catch (const nlohmann::json::exception& e) {
    // An authored argument of the wrong kind: say so rather than call with a made-up value.
    Log::Errorf("UI action on \"{}\": bad \"arg\" for \"{}\": {}", owner.Path(), call, e.what());
    return false;
  }
  return true;
}

void UiAction::ReadList(const Fields& f, const char* key, std::vector<UiAction>& out) {
  // A missing key leaves the list untouched; otherwise the new actions are appended to what it
  // already holds.
  if (!f.Has(key)) return;
  const nlohmann::json& list = f.Json()[key];
  auto one = [&](const nlohmann::json& j) {
    UiAction a;
    if (j.is_string()) {  // "Pause": an operation of a component on the button's own object
      a.call = j.get<std::string>();
    } else if (j.is_object()) {
      if (!j.contains("call") || !j["call"].is_string()) f.Fail(key, "each action needs a \"call\" name");
      a.call = j["call"].get<std::string>();
      if (j.contains("target")) {
        if (!j["target"].is_string()) f.Fail(key, "\"target\" must be an object path");
        a.target = j["target"].get<std::string>();
      }
      if (j.contains("arg")) a.arg = j["arg"];
    } else {
      f.Fail(key, "expected an action {\"target\": path, \"call\": name} or a list of them");
    }
    // Only the name can be checked while loading. Whether the target carries a matching component
    // shows up in Resolve.
    if (!UiActions::Global().Knows(a.call))
      f.Fail(key, "no operation \"" + a.call + "\" is registered for controls");
    out.push_back(std::move(a));
  };
  if (list.is_array())
    for (const auto& j : list) one(j);
  else
    one(list);
}

}  // namespace engine
