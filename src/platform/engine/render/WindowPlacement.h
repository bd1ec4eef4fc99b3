#pragma once

#include <filesystem>
#include <optional>
#include <vector>

namespace engine {

// Where the window opens and what of it is kept between runs: the largest portrait (9:16) window that
// fits the usable area of a display with its frame, or the size and place the player left it at, made
// to fit the displays there are now. Sizes and positions are SDL's window coordinates (the client area,
// without the frame).
class WindowPlacement {
 public:
  struct Box {
    int x = 0, y = 0, width = 0, height = 0;
    bool operator==(const Box&) const = default;
  };
  // The window manager's frame round the client area.
  struct Frame {
    int top = 0, left = 0, bottom = 0, right = 0;
  };
  struct Display {
    Box bounds;  // the whole screen
    Box usable;  // without panels and docks
  };
  // What is remembered: the window's size and place out of full screen, and whether it was full screen.
  struct Saved {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    bool fullScreen = false;
    template <class V>
    void Visit(V& v) {
      v("x", x);
      v("y", y);
      v("width", width);
      v("height", height);
      v("fullScreen", fullScreen);
    }
  };

  // Frames are known only once the window is shown; before that this much is kept free round it.
  static constexpr Frame kAssumedFrame{48, 8, 8, 8};
  static constexpr int kMinWidth = 270;
  static constexpr int kMinHeight = 480;
  static constexpr int kMaxSide = 16384;
  // Of a remembered window at least this much (each way) must lie on a display for its place to be kept.
  static constexpr int kMinOnScreen = 64;

  // The box the window opens in: the remembered one (shrunk to fit, keeping its shape, and moved fully
  // onto the display it was on; its place dropped when it lies on no display), else the largest 9:16
  // box centred in the first display's usable area. No display: the remembered box, else 540 x 960.
  static Box Place(const std::vector<Display>& displays, const std::optional<Saved>& saved, Frame frame);

  // Null when the file is absent; a file that cannot be read or holds no usable size is ignored (logged).
  static std::optional<Saved> Read(const std::filesystem::path& file);
  // Written whole or not at all; false (logged) when it cannot be.
  static bool Write(const std::filesystem::path& file, const Saved& saved);
};

}  // namespace engine
