#pragma once

#include <nlohmann/json_fwd.hpp>

#include <engine/core/Color.h>
#include <engine/core/Vector2.h>
#include <engine/core/Vector3.h>

// Authored forms: vectors as [x, y] or [x, y, z]; colours as "#RRGGBB(AA)" or [r, g, b(, a)] in 0..1.
namespace engine {

// A JSON number as a float; anything else, or a number beyond the float range, throws the library's
// type error (a plain get<float>() of 1e39 would be undefined).
float FloatFromJson(const nlohmann::json& j);

void from_json(const nlohmann::json& j, Vector2& v);
void from_json(const nlohmann::json& j, Vector3& v);
void from_json(const nlohmann::json& j, Color& c);
void to_json(nlohmann::json& j, const Vector2& v);
void to_json(nlohmann::json& j, const Vector3& v);
void to_json(nlohmann::json& j, const Color& c);

}  // namespace engine
