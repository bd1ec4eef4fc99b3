/*
 * Works out the window's opening box and reads and writes the remembered one. Place picks a
 * display by its full bounds, then sizes and positions the box within that display's usable area
 * less the frame. Read turns an absent or unusable file into no value, which Place takes as a
 * first start, so a bad file costs only the remembered place and size.
 */
#include <algorithm>
#include <fstream>
#include <iterator>

#include <engine/core/Log.h>
#include <engine/render/WindowPlacement.h>
#include <engine/storage/JsonRecord.h>
#include <engine/storage/SafeFile.h>

namespace engine {

namespace {

// The shared length of two half-open ranges: 100..500 and 300..900 share 200, and ranges that do
// not meet give 0.
int Overlap(int a0, int a1, int b0, int b1) {
  return std::max(0, std::min(a1, b1) - std::max(a0, b0));
}

// The largest box of the given shape (width / height = w / h) within aw x ah.
void Shrink(int& w, int& h, int aw, int ah) {
  if (w <= aw && h <= ah) return;
  // The tighter side sets the scale for both: 900 x 1600 in 1000 x 800 is scaled by 0.5 to 450 x
  // 800. A box that already fits is never enlarged.
  const double s = std::min(static_cast<double>(aw) / w, static_cast<double>(ah) / h);
  w = std::max(1, static_cast<int>(w * s));
  h = std::max(1, static_cast<int>(h * s));
}

}  // namespace

WindowPlacement::Box WindowPlacement::Place(const std::vector<Display>& displays,
                                            const std::optional<Saved>& saved, Frame frame) {
  if (displays.empty())
    return saved ? Box{saved->x, saved->y, saved->width, saved->height} : Box{0, 0, 540, 960};
  // The display most of the remembered window lay on, if enough of it did.
  std::size_t on = 0;
  bool placed = false;
  if (saved) {
    long best = 0;
    for (std::size_t i = 0; i < displays.size(); ++i) {
      const Box& b = displays[i].bounds;
      const int ox = Overlap(saved->x, saved->x + saved->width, b.x, b.x + b.width);
      const int oy = Overlap(saved->y, saved->y + saved->height, b.y, b.y + b.height);
      // Only a strictly larger area replaces the best, so between equal displays the earlier one
      // wins. If none qualifies, on stays 0 and the first display is used.
      if (ox < kMinOnScreen || oy < kMinOnScreen || static_cast<long>(ox) * oy <= best) continue;
      best = static_cast<long>(ox) * oy;
      on = i;
      placed = true;
    }
  }
  const Box& area = displays[on].usable;
  const int aw = std::max(1, area.width - frame.left - frame.right);
  const int ah = std::max(1, area.height - frame.top - frame.bottom);
  Box box;
  if (saved) {
    box.width = saved->width;
    box.height = saved->height;
    Shrink(box.width, box.height, aw, ah);
  } else {
    // Whole multiples of 9 x 16, so the shape is exact.
    const int unit = std::max(1, std::min(aw / 9, ah / 16));
    box.width = unit * 9;
    box.height = unit * 16;
  }
  const int left = area.x + frame.left, top = area.y + frame.top;
  if (placed) {
    // With left = 8, aw = 1904 and a width of 549, x may lie in 8..1363, so a saved x of 1800
    // becomes 1363. The inner max keeps the upper limit from falling below the lower, which
    // std::clamp requires.
    box.x = std::clamp(saved->x, left, std::max(left, left + aw - box.width));
    box.y = std::clamp(saved->y, top, std::max(top, top + ah - box.height));
  } else {
    box.x = left + std::max(0, aw - box.width) / 2;
    box.y = top + std::max(0, ah - box.height) / 2;
  }
  return box;
}

std::optional<WindowPlacement::Saved> WindowPlacement::Read(const std::filesystem::path& file) {
  std::error_code ec;
  // symlink_status does not follow links, so a link to nothing still counts as present and reaches
  // the check for a plain file.
  if (!std::filesystem::exists(std::filesystem::symlink_status(file, ec))) return std::nullopt;
  if (const std::string kind = SafeFile::NotPlain(file); !kind.empty()) {
    Log::Warningf("{}: {}, not a file; the window opens at its own size", file.string(), kind);
    return std::nullopt;
  }
  std::ifstream in(file, std::ios::binary);
  const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  const auto saved = JsonRecord::Read<Saved>(text, file.string());
  // The limits keep a damaged or edited file from opening a window too small to use or absurdly
  // large. The position is not checked here, because Place corrects it against the displays.
  if (!saved || saved->width < kMinWidth || saved->height < kMinHeight || saved->width > kMaxSide ||
      saved->height > kMaxSide) {
    Log::Warningf("{}: no usable window size in it; ignored, the window opens at its own size",
                  file.string());
    return std::nullopt;
  }
  return saved;
}

bool WindowPlacement::Write(const std::filesystem::path& file, const Saved& saved) {
  std::string error;
  if (SafeFile::Replace(file, {JsonRecord::Write(saved), "\n"}, error)) return true;
  Log::Warningf("{}: cannot keep the window's size and place ({})", file.string(), error);
  return false;
}

}  // namespace engine
