/*
 * Conversions that nlohmann::json finds by argument-dependent lookup, so that calls such as
 * get<Vector3>() work on scene data; a wrong shape throws a JSON type_error, which can be caught
 * as json::exception.
 */
#include "platform/core/JsonTypes.h"

namespace engine {

namespace {
void Expect(bool ok, const char* what) {
  if (!ok) throw nlohmann::json::type_error::create(302, what, nullptr);
}
}  // namespace

void from_json(const nlohmann::json& j, Vector2& v) {
  Expect(j.is_array() && j.size() >= 2, "a vector is [x, y]");
  v = {j[0].get<float>(), j[1].get<float>()};
}

void from_json(const nlohmann::json& j, Vector3& v) {
  Expect(j.is_array() && j.size() >= 2, "a vector is [x, y] or [x, y, z]");
  // A missing z becomes 0, and numbers past the third are ignored.
  v = {j[0].get<float>(), j[1].get<float>(), j.size() > 2 ? j[2].get<float>() : 0.0f};
}

void from_json(const nlohmann::json& j, Color& c) {
  if (j.is_string()) {
    const std::string s = j.get<std::string>();
    Expect(!s.empty() && s[0] == '#' && (s.size() == 7 || s.size() == 9),
           "a colour is \"#RRGGBB\" or \"#RRGGBBAA\"");
    c = Color::FromHex(s.c_str());
    return;
  }
  Expect(j.is_array() && j.size() >= 3, "a colour is \"#RRGGBB\" or [r, g, b, a]");
  // Alpha defaults to 1, so [1, 0, 0] is an opaque red.
  c = {j[0].get<float>(), j[1].get<float>(), j[2].get<float>(), j.size() > 3 ? j[3].get<float>() : 1.0f};
}

void to_json(nlohmann::json& j, const Vector2& v) {
  j = {v.x, v.y};
}
void to_json(nlohmann::json& j, const Vector3& v) {
  j = {v.x, v.y, v.z};
}
// Written as four numbers, not as a hex string; from_json reads the same form back.
void to_json(nlohmann::json& j, const Color& c) {
  j = {c.r, c.g, c.b, c.a};
}

}  // namespace engine
