#pragma once

#include <algorithm>
#include <charconv>
#include <cmath>
#include <concepts>
#include <cstdint>
#include <limits>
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
    std::string text;
    WriteTo(record, text);
    return text;
  }

  // Write into `out`, replacing what it held. Numbers and flags go straight into the buffer, so a record
  // rewritten many times a second reuses one buffer instead of building a JSON tree each time.
  template <class T>
  static void WriteTo(const T& record, std::string& out) {
    out.assign(1, '{');
    Writer writer{out};
    // Visit is one member for both directions; the writer only reads the fields.
    const_cast<T&>(record).Visit(writer);
    out.push_back('}');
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
    std::string& out;

    template <class F>
    void operator()(const char* name, const F& value) {
      if (out.size() > 1) out.push_back(',');
      out.push_back('"');
      out.append(name);  // field names are plain identifiers: nothing to escape
      out.append("\":");
      if constexpr (std::is_same_v<F, bool>) {
        out.append(value ? "true" : "false");
      } else if constexpr (std::is_enum_v<F>) {
        AppendInteger(static_cast<Underlying<F>>(value));
      } else if constexpr (std::is_integral_v<F>) {
        AppendInteger(value);
      } else if constexpr (std::is_same_v<F, float>) {
        AppendFloat(out, value);
      } else if constexpr (std::is_floating_point_v<F>) {
        AppendValue(nlohmann::json(value));
      } else {
        static_assert(std::is_same_v<F, std::string>, "record fields are numbers, flags, enums or texts");
        AppendText(value);
      }
    }

    template <class I>
    void AppendInteger(I value) {
      char digits[24];
      const auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
      out.append(digits, end);
    }
    // Plain printable ASCII needs no escaping and goes straight in; anything else takes the library's way.
    void AppendText(const std::string& text) {
      const bool plain = std::all_of(text.begin(), text.end(),
                                     [](char c) { return c >= 0x20 && c < 0x7F && c != '"' && c != '\\'; });
      if (!plain) return AppendValue(nlohmann::json(text));
      out.push_back('"');
      out.append(text);
      out.push_back('"');
    }
    // Texts and reals in the library's own form. A text holding broken UTF-8 is saved with U+FFFD in
    // place of the bad bytes rather than throwing in the middle of play.
    void AppendValue(const nlohmann::json& value) {
      out.append(value.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace));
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
        // A number beyond the field's range (1e300 for a float) keeps the default like a wrong kind;
        // the shortest text of the largest float reads a hair above it and is that float.
        if (v.is_number()) {
          const double d = v.get<double>(), most = static_cast<double>(std::numeric_limits<F>::max());
          if (std::fabs(d) <= most) return void(field = static_cast<F>(d));
          if (std::fabs(d) <= most * (1.0 + 1e-7))
            return void(field = static_cast<F>(std::copysign(most, d)));
        }
      } else {
        if (v.is_string()) return void(field = v.get<std::string>());
      }
      LogWrongType(what, name, v.type_name());
    }
  };

  // The float's shortest text in the form the JSON library gives a double ("0.1", "100.0", "1e+20",
  // null for NaN and infinities), written without building a JSON value.
  static void AppendFloat(std::string& out, float value);
  static void LogNotJson(std::string_view what, std::string_view text);
  static void LogNotObject(std::string_view what, std::string_view type);
  static void LogWrongType(std::string_view what, std::string_view member, std::string_view type);
};

}  // namespace engine
