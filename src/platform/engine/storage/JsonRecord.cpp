#include <fmt/format.h>

#include <charconv>
#include <cmath>
#include <string>

#include <engine/core/Log.h>
#include <engine/storage/JsonRecord.h>

namespace engine {

void JsonRecord::AppendFloat(std::string& out, float value) {
  if (!std::isfinite(value)) return void(out.append("null"));
  if (value == 0.0f) return void(out.append(std::signbit(value) ? "-0.0" : "0.0"));
  // The shortest digits that read back as the same float ({fmt} gives them in either layout; not every
  // standard library has floating-point to_chars), and the power of ten of the first one.
  const std::string text = fmt::format("{}", value);
  const char* p = text.data();
  const char* const end = p + text.size();
  if (*p == '-') {
    out.push_back('-');
    ++p;
  }
  char digits[16];
  int k = 0, before = 0, zeros = 0;
  bool point = false;
  for (; p != end && *p != 'e'; ++p) {
    if (*p == '.') {
      point = true;
    } else if (k == 0 && *p == '0') {
      ++zeros;
      if (!point) --zeros;  // a zero before the point leads nothing: "0.001"
    } else {
      digits[k++] = *p;
      if (!point) ++before;
    }
  }
  while (k > 1 && digits[k - 1] == '0') --k;
  int exponent = 0;
  if (p != end) std::from_chars(p + 1 + (p[1] == '+'), end, exponent);
  exponent += before > 0 ? before - 1 : -(zeros + 1);
  // The point's place after the digits, and the layout the library chooses from it: plain digits for
  // points up to 15 places out, a leading "0." down to four zeros, else an exponent of two digits or more.
  const int n = exponent + 1;
  constexpr int kMinExp = -4, kMaxExp = 15;
  if (k <= n && n <= kMaxExp) {
    out.append(digits, k).append(static_cast<std::size_t>(n - k), '0').append(".0");
  } else if (0 < n && n <= kMaxExp) {
    out.append(digits, n).push_back('.');
    out.append(digits + n, k - n);
  } else if (kMinExp < n && n <= 0) {
    out.append("0.").append(static_cast<std::size_t>(-n), '0').append(digits, k);
  } else {
    out.push_back(digits[0]);
    if (k > 1) out.append(".").append(digits + 1, k - 1);
    const int e = n - 1;
    out.append(e < 0 ? "e-" : "e+");
    char exp[8];
    const auto expEnd = std::to_chars(exp, exp + sizeof exp, e < 0 ? -e : e).ptr;
    if (expEnd - exp < 2) out.push_back('0');
    out.append(exp, expEnd);
  }
}

void JsonRecord::LogNotJson(std::string_view what, std::string_view text) {
  constexpr std::size_t kShown = 80;
  Log::Errorf("{}: stored text is not valid JSON, using a fresh record: \"{}{}\"", what,
              text.substr(0, kShown), text.size() > kShown ? "..." : "");
}

void JsonRecord::LogNotObject(std::string_view what, std::string_view type) {
  Log::Errorf("{}: stored JSON is {}, not an object; using a fresh record", what, type);
}

void JsonRecord::LogWrongType(std::string_view what, std::string_view member, std::string_view type) {
  Log::Warningf("{}: member \"{}\" holds {} of the wrong kind; keeping its default", what, member, type);
}

}  // namespace engine
