/*
 * Parses hex colour text into float channels and falls back to white as soon as the prefix, the
 * length or a digit is wrong.
 */
#include <cstring>

#include <engine/core/Color.h>

namespace engine {

namespace {
int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}
}  // namespace

Color Color::FromHex(const char* hex) {
  if (hex == nullptr || hex[0] != '#') return White();
  const std::size_t len = std::strlen(hex + 1);
  if (len != 6 && len != 8) return White();
  // Alpha keeps this 1 when only six digits are given.
  float channels[4] = {1, 1, 1, 1};
  for (std::size_t i = 0; i < len / 2; ++i) {
    int hi = HexDigit(hex[1 + 2 * i]);
    int lo = HexDigit(hex[2 + 2 * i]);
    if (hi < 0 || lo < 0) return White();
    // The pair 80 gives 8 * 16 + 0 = 128, about 0.502.
    channels[i] = static_cast<float>(hi * 16 + lo) / 255.0f;
  }
  return {channels[0], channels[1], channels[2], channels[3]};
}

}  // namespace engine
