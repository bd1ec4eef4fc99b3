#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <engine/core/Extension.h>
#include <engine/core/System.h>

namespace engine {

class Engine;
class SharePanel;

// What the game hands to the share sheet.
struct ShareRequest {
  std::string subject;
  std::string title;
  std::string text;
  std::vector<std::filesystem::path> files;  // attached by path, no content type
};

// Our share sheet: a panel over the game that shows the attached picture and the text, copies the
// text to the system clipboard and opens the picture in the desktop's viewer (both through SDL). One
// per engine: ShareSheet::Of(engine). A new request replaces an open panel.
class ShareSheet final : public Extension, public System {
 public:
  static constexpr const char* kPictureSprite = "share_picture";

  explicit ShareSheet(Engine& engine);
  ~ShareSheet() override;
  ShareSheet(const ShareSheet&) = delete;
  ShareSheet& operator=(const ShareSheet&) = delete;

  static ShareSheet& Of(Engine& engine);

  // `notice` starts the panel's status line (a picture that could not be made, say).
  void Open(ShareRequest request, std::string notice = {});
  const std::optional<ShareRequest>& Last() const { return last_; }
  const std::string& Notice() const { return notice_; }
  // The first attached picture's size in pixels (read from its PNG header); 0 x 0 without one.
  int PictureWidth() const { return pictureWidth_; }
  int PictureHeight() const { return pictureHeight_; }
  SharePanel* Panel() const { return panel_.get(); }

  // The panel's actions; false (logged) when the system refused.
  bool CopyText();
  bool OpenPicture();
  void Close();

  // The width and height of a PNG file from its header, if it is one.
  static std::optional<std::pair<int, int>> PngSize(const std::filesystem::path& file);
  // A file:// URL of an absolute path, with the characters that URLs cannot hold escaped.
  static std::string FileUrl(const std::filesystem::path& file);

  void Animate(Engine&) override;

 private:
  Engine& engine_;
  std::optional<ShareRequest> last_;
  int pictureWidth_ = 0;
  int pictureHeight_ = 0;
  std::filesystem::path picture_;
  std::string notice_;
  std::unique_ptr<SharePanel> panel_;
};

}  // namespace engine
