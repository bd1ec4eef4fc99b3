// Every sprite of assets/art/sprites.json must load and draw with librsvg at its listed size, since the
// renderer rasterises them all at start-up and a broken file would leave a hole in the game.
#include <cairo.h>
#include <gtest/gtest.h>
#include <librsvg/rsvg.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// ZAMBORRA_ASSETS has to be supplied by the build as a string. The manifest and the "file" value
// of each entry are both resolved below this folder.
const fs::path kArt = fs::path(ZAMBORRA_ASSETS) / "art";

// One manifest entry. The fields hold what most tests need, and entry keeps a copy of the whole
// JSON object so that "pivot" and the optional "slice" can be checked without fields of their own.
struct Sprite {
  std::string name;
  std::string file;
  int width = 0;
  int height = 0;
  json entry;
};

// Entries come back in manifest order with duplicates kept, which the test for double names relies
// on. ADD_FAILURE does not leave the function, so after a failed open the parse of the unreadable
// stream throws and ends the test. A missing key or a value of the wrong type throws as well, so
// no entry is returned half filled.
std::vector<Sprite> LoadManifest() {
  std::ifstream in(kArt / "sprites.json");
  if (!in) ADD_FAILURE() << "cannot open " << (kArt / "sprites.json");
  json doc = json::parse(in);  // a syntax error throws and fails the test with its position
  std::vector<Sprite> sprites;
  for (const json& s : doc.at("sprites")) {
    Sprite sprite;
    sprite.name = s.at("name").get<std::string>();
    sprite.file = s.at("file").get<std::string>();
    sprite.width = s.at("size").at(0).get<int>();
    sprite.height = s.at("size").at(1).get<int>();
    sprite.entry = s;
    sprites.push_back(sprite);
  }
  return sprites;
}

// Returns the first match, or null when the name is absent. The pointer refers into the caller's
// vector, so that vector must outlive it and stay unchanged; callers therefore keep the manifest
// in a local variable instead of passing a temporary.
const Sprite* Find(const std::vector<Sprite>& sprites, const std::string& name) {
  auto it = std::find_if(sprites.begin(), sprites.end(), [&](const Sprite& s) { return s.name == name; });
  return it == sprites.end() ? nullptr : &*it;
}

// The names the game code and scene files ask for.
std::vector<std::string> RequiredNames() {
  // The fixed names come first and the numbered families are appended below. The list is a
  // minimum: a manifest may hold further sprites without failing.
  std::vector<std::string> names = {"ball",
                                    "ball_glow",
                                    "ball_highlight",
                                    "tank_barrel",
                                    "bullet_core",
                                    "bullet_glow",
                                    "coin_1",
                                    "coin_2",
                                    "coin_5",
                                    "coin_10",
                                    "coin_50",
                                    "diamond",
                                    "burst",
                                    "bounce_ring",
                                    "sparkle",
                                    "spark",
                                    "snowflake",
                                    "floor",
                                    "logo_title",
                                    "logo_part_1",
                                    "logo_part_2",
                                    "logo_part_3",
                                    "panel",
                                    "panel_dark",
                                    "button_green",
                                    "button_blue",
                                    "button_orange",
                                    "button_grey",
                                    "tab",
                                    "tab_selected",
                                    "icon_pause",
                                    "icon_play",
                                    "icon_coin",
                                    "icon_diamond",
                                    "icon_sound_on",
                                    "icon_sound_off",
                                    "icon_vibration_on",
                                    "icon_vibration_off",
                                    "icon_upgrades",
                                    "icon_tank",
                                    "icon_calendar",
                                    "icon_share",
                                    "icon_leaderboard",
                                    "icon_video",
                                    "icon_settings",
                                    "icon_lock",
                                    "icon_check",
                                    "icon_exclamation",
                                    "icon_bps",
                                    "icon_firepower",
                                    "icon_offline",
                                    "hand_swipe",
                                    "progress_bg",
                                    "progress_fill",
                                    "switch_track",
                                    "ring",
                                    "ring_bg",
                                    "white"};
  // Adds 16 names, tank_body_1 and tank_wheels_1 up to tank_body_8 and tank_wheels_8.
  for (int i = 1; i <= 8; ++i) {
    names.push_back("tank_body_" + std::to_string(i));
    names.push_back("tank_wheels_" + std::to_string(i));
  }
  names.push_back("silhouette_body");
  names.push_back("silhouette_wheels");
  names.push_back("part_shadow");
  names.push_back("icon_arrow");
  for (int i = 0; i <= 6; ++i) {
    const std::string s = "skyline_" + std::to_string(i);
    // The empty suffix yields the bare name, so skyline_0 stands beside skyline_0_floor,
    // skyline_0_logo and skyline_0_thumb. Seven skylines with four names each make 28.
    for (const char* suffix : {"", "_floor", "_logo", "_thumb"}) names.push_back(s + suffix);
  }
  return names;
}

// A rendered sprite as premultiplied ARGB pixels.
struct Image {
  // The size stays 0 x 0 and pixels stays empty when rendering failed, so callers must check the
  // error before they index.
  int width = 0;
  int height = 0;
  // Rows run from top to bottom without padding: the pixel at x, y is pixels[y * width + x].
  std::vector<std::uint32_t> pixels;
  // Counts pixels whose alpha is at least 9 of 255. Translucent pixels count too; only nearly
  // invisible ones are left out.
  int OpaquePixels() const {
    return static_cast<int>(
        std::count_if(pixels.begin(), pixels.end(), [](std::uint32_t p) { return (p >> 24) > 8; }));
  }
};

// Renders like the game does: the whole document scaled into the sprite's pixel size.
Image Render(const Sprite& s, std::string& error) {
  // The error string is written only on failure and never cleared, so callers pass an empty one
  // and take "still empty" as success.
  Image image;
  GError* gerror = nullptr;
  const fs::path path = kArt / s.file;
  // The handle is a GObject, so it is released with g_object_unref rather than delete. The deleter
  // does not run for a null handle.
  std::unique_ptr<RsvgHandle, void (*)(gpointer)> handle(rsvg_handle_new_from_file(path.c_str(), &gerror),
                                                         g_object_unref);
  if (!handle) {
    // The message belongs to the GError, so it is copied into the string before the error is
    // freed.
    error = gerror ? gerror->message : "unknown librsvg error";
    if (gerror) g_error_free(gerror);
    return image;
  }
  double w = 0, h = 0;
  if (!rsvg_handle_get_intrinsic_size_in_pixels(handle.get(), &w, &h)) {
    error = "no intrinsic pixel size (width/height missing)";
    return image;
  }
  // The viewport below would scale a file of any size to fit, so a wrong size has to be caught
  // here. Sizes are compared after rounding: 63.6 passes for a listed 64, while 64.5 rounds to 65
  // and fails.
  if (std::lround(w) != s.width || std::lround(h) != s.height) {
    std::ostringstream msg;
    msg << "file says " << w << " x " << h << ", manifest says " << s.width << " x " << s.height;
    error = msg.str();
    return image;
  }
  // A new image surface starts out fully transparent, so whatever the sprite leaves undrawn reads
  // as 0 and is not counted as visible.
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, s.width, s.height);
  cairo_t* cr = cairo_create(surface);
  RsvgRectangle viewport{0, 0, static_cast<double>(s.width), static_cast<double>(s.height)};
  // gerror is still null here because loading succeeded, so it can be passed again.
  const bool ok = rsvg_handle_render_document(handle.get(), cr, &viewport, &gerror);
  cairo_destroy(cr);
  // Pending drawing must be finished before the pixel memory is read directly.
  cairo_surface_flush(surface);
  if (!ok) {
    error = gerror ? gerror->message : "render failed";
    if (gerror) g_error_free(gerror);
  } else {
    image.width = s.width;
    image.height = s.height;
    // Cairo may pad each row, so the stride in bytes can exceed width * 4. Rows are copied one by
    // one to drop that padding.
    const int stride = cairo_image_surface_get_stride(surface);
    const unsigned char* data = cairo_image_surface_get_data(surface);
    // The cast widens the first factor, so the product is computed in size_t and not in int.
    image.pixels.resize(static_cast<std::size_t>(s.width) * s.height);
    for (int y = 0; y < s.height; ++y) {
      // ARGB32 pixels are 32-bit values in native byte order, so alpha is in the top eight bits on
      // any machine once they are read as whole integers.
      const auto* row = reinterpret_cast<const std::uint32_t*>(data + y * stride);
      std::copy(row, row + s.width, image.pixels.begin() + static_cast<std::ptrdiff_t>(y) * s.width);
    }
  }
  // The data pointer belongs to the surface, so this must come after the copy. Success and failed
  // rendering both pass through here.
  cairo_surface_destroy(surface);
  return image;
}

// A file that cannot be opened gives an empty string, in which no forbidden tag would be found.
// The caller therefore asserts first that the file exists.
std::string ReadFile(const fs::path& path) {
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

TEST(SpriteArt, ManifestListsEveryNameTheGameUsesOnce) {
  const auto sprites = LoadManifest();
  std::set<std::string> seen;
  // insert reports false in second when the name is already in the set, which marks the repeat and
  // fills the set for the next check in one pass.
  for (const auto& s : sprites) EXPECT_TRUE(seen.insert(s.name).second) << "listed twice: " << s.name;
  for (const auto& name : RequiredNames()) EXPECT_TRUE(seen.count(name)) << "missing sprite: " << name;
}

TEST(SpriteArt, EntriesAreWellFormed) {
  for (const auto& s : LoadManifest()) {
    SCOPED_TRACE(s.name);
    EXPECT_GT(s.width, 0);
    EXPECT_GT(s.height, 0);
    // Each entry needs a pivot, since at() throws without one. Its two values are fractions of the
    // sprite's size, not pixels.
    const json& pivot = s.entry.at("pivot");
    ASSERT_EQ(pivot.size(), 2u);
    for (const json& p : pivot) {
      EXPECT_GE(p.get<double>(), 0.0);
      EXPECT_LE(p.get<double>(), 1.0);
    }
    if (s.entry.contains("slice")) {
      const json& b = s.entry["slice"];  // left, bottom, right, top
      // This has to stop the test: indexing a const JSON array below does no bounds check. For a
      // width of 64, borders of 32 and 32 fail, while 31 and 32 leave one column to stretch.
      ASSERT_EQ(b.size(), 4u);
      for (const json& v : b) EXPECT_GE(v.get<int>(), 0);
      // borders that meet or cross leave no centre to stretch
      EXPECT_LT(b[0].get<int>() + b[2].get<int>(), s.width);
      EXPECT_LT(b[1].get<int>() + b[3].get<int>(), s.height);
    }
    EXPECT_FALSE(fs::path(s.file).is_absolute());
    // The search is for the bare characters, so a harmless name such as a..b.svg is refused too.
    EXPECT_EQ(s.file.find(".."), std::string::npos) << "files stay inside assets/art";
  }
}

TEST(SpriteArt, UiFramesAreNineSliced) {
  const auto sprites = LoadManifest();
  for (const char* name : {"panel", "panel_dark", "button_green", "button_blue", "button_orange",
                           "button_grey", "tab", "tab_selected", "progress_bg", "progress_fill"}) {
    const Sprite* s = Find(sprites, name);
    ASSERT_NE(s, nullptr) << name;
    // Only the presence of the borders is checked here; their count and range are covered by
    // EntriesAreWellFormed.
    EXPECT_TRUE(s->entry.contains("slice")) << name << " stretches on screen and needs slice borders";
  }
}

TEST(SpriteArt, EverySpriteRendersAtItsListedSize) {
  for (const auto& s : LoadManifest()) {
    SCOPED_TRACE(s.name + " (" + s.file + ")");
    ASSERT_TRUE(fs::exists(kArt / s.file)) << "file missing";
    // Text needs installed fonts and images pull in other files: neither survives a move to another machine.
    const std::string text = ReadFile(kArt / s.file);
    // A plain substring search, so <textPath is caught as well.
    EXPECT_EQ(text.find("<text"), std::string::npos) << "letters must be drawn as paths";
    EXPECT_EQ(text.find("<image"), std::string::npos) << "no embedded or linked bitmaps";
    std::string error;
    // The visible share asked for below is more than one pixel in fifty: a 100 x 100 sprite needs
    // at least 201 counted pixels.
    const Image image = Render(s, error);
    ASSERT_TRUE(error.empty()) << error;
    // Soft glows are mostly faint, so ask only that a visible share of the picture is drawn.
    EXPECT_GT(image.OpaquePixels(), s.width * s.height / 50) << "renders (almost) empty";
  }
}

// Sprites the game tints must be neutral: any colour of their own would skew the tint.
TEST(SpriteArt, TintedSpritesAreGreyscale) {
  const auto sprites = LoadManifest();
  for (const char* name : {"ball", "ball_glow", "ball_highlight", "bullet_core", "bullet_glow", "burst",
                           "bounce_ring", "sparkle", "spark", "switch_track", "white"}) {
    SCOPED_TRACE(name);
    const Sprite* s = Find(sprites, name);
    ASSERT_NE(s, nullptr);
    std::string error;
    const Image image = Render(*s, error);
    ASSERT_TRUE(error.empty()) << error;
    int worst = 0;
    // The channels are premultiplied, but alpha scales all three alike, so a grey stays grey at
    // any opacity and needs no division first.
    for (std::uint32_t p : image.pixels) {
      const int r = (p >> 16) & 0xff, g = (p >> 8) & 0xff, b = p & 0xff;
      // Takes the largest of the three pairwise differences. A pixel of 200, 199, 201 gives 2 and
      // still passes; 200, 198, 201 gives 3 and fails.
      worst = std::max({worst, std::abs(r - g), std::abs(g - b), std::abs(r - b)});
    }
    EXPECT_LE(worst, 2) << "largest channel difference";
  }
}

// The switch shows its mode by tint alone: its face must be light enough to carry the "on" colour.
TEST(SpriteArt, TheSwitchTrackHasALightFaceToTint) {
  const auto sprites = LoadManifest();
  const Sprite* s = Find(sprites, "switch_track");
  ASSERT_NE(s, nullptr);
  std::string error;
  const Image image = Render(*s, error);
  ASSERT_TRUE(error.empty()) << error;
  // Samples the middle column two thirds of the way down. The division comes before the
  // multiplication by the width, so the index starts on a whole row: at 90 x 60 it is row 40, 40 *
  // 90 + 45 = 3645.
  const std::uint32_t middle =
      image.pixels[static_cast<std::size_t>(image.height * 2 / 3 * image.width + image.width / 2)];
  EXPECT_EQ(middle >> 24, 0xffu) << "opaque";
  // One channel is enough because the greyscale test keeps the others within 2 of it. At full
  // alpha the premultiplied value is the true one.
  EXPECT_GE(middle & 0xff, 0xf0u) << "white";
}

TEST(SpriteArt, WhiteIsAnOpaqueWhiteSquare) {
  const auto sprites = LoadManifest();
  const Sprite* s = Find(sprites, "white");
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(s->width, s->height);
  std::string error;
  const Image image = Render(*s, error);
  ASSERT_TRUE(error.empty()) << error;
  // ASSERT stops at the first wrong pixel instead of reporting each one.
  for (std::uint32_t p : image.pixels) ASSERT_EQ(p, 0xffffffffu);
}

}  // namespace
