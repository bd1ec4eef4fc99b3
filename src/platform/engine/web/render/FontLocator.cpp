#include <array>
#include <filesystem>
#include <system_error>

#include <engine/render/FontLocator.h>

namespace engine {

FontLocator::Match FontLocator::Locate() {
  // The page's data package carries the font files in /fonts (there is no font configuration).
  struct Candidate {
    const char* path;
    const char* family;
  };
  constexpr std::array kFonts = {Candidate{"/fonts/LeagueSpartan-Bold.otf", "League Spartan"},
                                 Candidate{"/fonts/DejaVuSans-Bold.ttf", "DejaVu Sans"}};
  for (const Candidate& c : kFonts) {
    std::error_code ec;
    if (std::filesystem::is_regular_file(c.path, ec)) return {c.path, c.family};
  }
  return {};
}

}  // namespace engine
