/*
 * Keeps a table of named functions that C++ code fills and the page queries, with strings in both
 * directions.
 */
#include <emscripten.h>

#include <map>
#include <string>

#include <engine/core/ScriptHook.h>

namespace engine {

namespace {

// Created on first use, so hooks can be exposed from static initialisers; std::less<> permits
// lookup by string_view.
std::map<std::string, std::function<std::string(std::string_view)>, std::less<>>& Hooks() {
  static std::map<std::string, std::function<std::string(std::string_view)>, std::less<>> hooks;
  return hooks;
}

}  // namespace

void ScriptHook::Expose(std::string_view name, std::function<std::string(std::string_view)> answer) {
  Hooks().insert_or_assign(std::string(name), std::move(answer));
}

}  // namespace engine

// The page's Module.ccall('zamborra_ask', 'string', ['string', 'string'], [name, argument]); empty for
// an unknown name.
extern "C" EMSCRIPTEN_KEEPALIVE const char* zamborra_ask(const char* name, const char* argument) {
  // Static so the returned pointer outlives the call; the next call overwrites the text.
  static std::string answer;
  auto& hooks = engine::Hooks();
  auto it = hooks.find(std::string_view(name ? name : ""));
  answer = it == hooks.end() ? std::string() : it->second(argument ? argument : "");
  return answer.c_str();
}
