/*
 * Converts vectors and colours to and from JSON, through overloads that the library finds by
 * argument type. The array forms read every component with FloatFromJson, so one range check
 * covers them all, and a wrong form is reported through Expect.
 */
#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>

#include <engine/core/JsonTypes.h>

namespace engine {

namespace {
void Expect(bool ok, const char* what) {
  // Throwing the library's own exception type lets one handler catch these failures together with
  // those the library raises.
  if (!ok) throw nlohmann::json::type_error::create(302, what, nullptr);
}
}  // namespace

float FloatFromJson(const nlohmann::json& j) {
  Expect(j.is_number(), "expected a number");
  const double d = j.get<double>();
  // The check is made on the double, before narrowing: 1e39 is a finite double but lies above the
  // largest float, about 3.4e38.
  Expect(std::isfinite(d) && std::fabs(d) <= std::numeric_limits<float>::max(),
         "a number beyond the range of a float");
  return static_cast<float>(d);
}

void from_json(const nlohmann::json& j, Vector2& v) {
  Expect(j.is_array() && j.size() >= 2, "a vector is [x, y]");
  v = {FloatFromJson(j[0]), FloatFromJson(j[1])};
}

void from_json(const nlohmann::json& j, Vector3& v) {
  Expect(j.is_array() && j.size() >= 2, "a vector is [x, y] or [x, y, z]");
  // [1, 2] gives z = 0; elements after the third are ignored.
  v = {FloatFromJson(j[0]), FloatFromJson(j[1]), j.size() > 2 ? FloatFromJson(j[2]) : 0.0f};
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
  // Alpha defaults to opaque: [1, 0, 0] becomes (1, 0, 0, 1).
  c = {FloatFromJson(j[0]), FloatFromJson(j[1]), FloatFromJson(j[2]),
       j.size() > 3 ? FloatFromJson(j[3]) : 1.0f};
}

void to_json(nlohmann::json& j, const Vector2& v) {
  j = {v.x, v.y};
}
void to_json(nlohmann::json& j, const Vector3& v) {
  j = {v.x, v.y, v.z};
}
void to_json(nlohmann::json& j, const Color& c) {
  j = {c.r, c.g, c.b, c.a};
}

}  // namespace engine
