/*
 * Keeps the operations that controls may call by name. Store files each entry under its plain name
 * and under "Type.name", so both spellings lead to the same shared entry. Find then asks each
 * candidate whether the target carries its component.
 */
#include <engine/ui/UiActions.h>

namespace engine {

UiActions& UiActions::Global() {
  static UiActions actions;
  return actions;
}

void UiActions::Store(std::shared_ptr<UiActionEntry> entry) {
  auto put = [this](const std::string& key, const std::shared_ptr<UiActionEntry>& e) {
    auto& list = byName_[key];
    // Registering the same operation again replaces it.
    std::erase_if(list, [&e](const auto& old) { return old->typeName == e->typeName; });
    list.push_back(e);
  };
  put(entry->name, entry);
  put(entry->typeName + "." + entry->name, entry);
}

bool UiActions::Knows(std::string_view call) const {
  return byName_.find(call) != byName_.end();
}

const UiActionEntry* UiActions::Find(std::string_view call, SceneObject& target,
                                     Component*& component) const {
  component = nullptr;
  auto it = byName_.find(call);
  if (it == byName_.end()) return nullptr;
  // When several types share a plain name, the first in the list that the target carries wins.
  // Registering a type again moves it to the end.
  for (const auto& e : it->second)
    if (Component* c = e->find(target)) {
      component = c;
      return e.get();
    }
  return nullptr;
}

std::string UiActions::Describe(std::string_view call) const {
  auto it = byName_.find(call);
  if (it == byName_.end()) return "nothing";
  std::string s;
  for (const auto& e : it->second) s += (s.empty() ? "" : " or ") + e->typeName + "." + e->name;
  return s;
}

}  // namespace engine
