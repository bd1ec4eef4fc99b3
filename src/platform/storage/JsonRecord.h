#pragma once

#include <concepts>
#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>

namespace engine {

// Plain records stored as one JSON object, members named after the fields and in field order. A record
// lists its fields once:
//
//   struct GameData {
//     int playCount = 0;
//     bool trackPlayCount = false;
//     template <class V> void Visit(V& v) { v("playCount", playCount); v("trackPlayCount", trackPlayCount); }
//   };
//
// Integers and enums are written as numbers, flags as true/false, floats as numbers, texts as strings.
// Reading starts from a default-made record: a member missing from the text keeps its default, and so
// does a member of the wrong type (logged). A text that is not a JSON object reads as absent (logged);
// an empty text reads as absent quietly, as the game treats it.
class JsonRecord {
 public:
  template <class T>
  static std::string Write(const T& record) {
    nlohmann::ordered_json object = nlohmann::ordered_json::object();
    Writer writer{object};
    // Visit is one member for both directions; the writer only reads the fields.
    const_cast<T&>(record).Visit(writer);
    // A text field holding broken UTF-8 is saved with U+FFFD in place of the bad bytes rather than
    // throwing in the middle of play.
    return object.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
  }

  // `what` names the record in log lines (for example its key).
  template <class T>
  static std::optional<T> Read(std::string_view text, std::string_view what = "record") {
    if (text.empty()) return std::nullopt;
    nlohmann::json object = nlohmann::json::parse(text, nullptr, /*allow_exceptions=*/false);
    if (object.is_discarded()) {
      LogNotJson(what, text);
      return std::nullopt;
    }
    if (!object.is_object()) {
      LogNotObject(what, object.type_name());
      return std::nullopt;
    }
    T record{};
    Reader reader{object, what};
    record.Visit(reader);
    return record;
  }

 private:
  template <class F>
  using Underlying =
      typename std::conditional_t<std::is_enum_v<F>, std::underlying_type<F>, std::type_identity<F>>::type;

  struct Writer {
    nlohmann::ordered_json& object;

    template <class F>
    void operator()(const char* name, const F& value) {
      if constexpr (std::is_same_v<F, bool>) {
        object[name] = value;
      } else if constexpr (std::is_enum_v<F>) {
        object[name] = static_cast<Underlying<F>>(value);
      } else if constexpr (std::is_integral_v<F>) {
        object[name] = value;
      } else if constexpr (std::is_same_v<F, float>) {
        object[name] = ShortestDouble(value);
      } else if constexpr (std::is_floating_point_v<F>) {
        object[name] = value;
      } else {
        static_assert(std::is_same_v<F, std::string>, "record fields are numbers, flags, enums or texts");
        object[name] = value;
      }
    }
  };

  struct Reader {
    const nlohmann::json& object;
    std::string_view what;

    template <class F>
    void operator()(const char* name, F& field) {
      const auto it = object.find(name);
      if (it == object.end()) return;
      const nlohmann::json& v = *it;
      if constexpr (std::is_same_v<F, bool>) {
        if (v.is_boolean()) return void(field = v.get<bool>());
      } else if constexpr (std::is_integral_v<F> || std::is_enum_v<F>) {
        using I = Underlying<F>;
        if (v.is_number_unsigned()) {
          const auto n = v.get<std::uint64_t>();
          if (std::in_range<I>(n)) return void(field = static_cast<F>(static_cast<I>(n)));
        } else if (v.is_number_integer()) {
          const auto n = v.get<std::int64_t>();
          if (std::in_range<I>(n)) return void(field = static_cast<F>(static_cast<I>(n)));
        }
      } else if constexpr (std::is_floating_point_v<F>) {
        if (v.is_number()) return void(field = static_cast<F>(v.get<double>()));
      } else {
        if (v.is_string()) return void(field = v.get<std::string>());
      }
      LogWrongType(what, name, v.type_name());
    }
  };

  // The double whose shortest text is the float's shortest text, so 0.1f is stored as 0.1.
  static double ShortestDouble(float value);
  static void LogNotJson(std::string_view what, std::string_view text);
  static void LogNotObject(std::string_view what, std::string_view type);
  static void LogWrongType(std::string_view what, std::string_view member, std::string_view type);
};

}  // namespace engine
