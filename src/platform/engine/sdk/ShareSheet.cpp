/*
 * Keeps the latest share request, picks its first PNG as the picture, and shows a SharePanel when
 * the engine has a scene. Open stores the request before building the panel; CopyText and
 * OpenPicture then act on what Open stored. Close only marks the panel, and a later Animate drops
 * it.
 */
#include <SDL.h>
#include <fmt/format.h>

#include <array>
#include <fstream>

#include <engine/core/Engine.h>
#include <engine/core/Log.h>
#include <engine/render/SpriteAtlas.h>
#include <engine/sdk/SharePanel.h>
#include <engine/sdk/ShareSheet.h>

namespace engine {

ShareSheet::ShareSheet(Engine& engine) : engine_(engine) {
  engine_.AddSystem(this);
}

ShareSheet::~ShareSheet() {
  panel_.reset();
  engine_.RemoveSystem(this);
}

ShareSheet& ShareSheet::Of(Engine& engine) {
  return engine.Installed<ShareSheet>();
}

std::optional<std::pair<int, int>> ShareSheet::PngSize(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  // A PNG starts with an 8-byte signature, a 4-byte chunk length and the 4-byte type IHDR, so the
  // big-endian width sits at byte 16 and the height at byte 20; bytes 00 00 02 80 give 640. A file
  // shorter than 24 bytes yields nothing.
  std::array<unsigned char, 24> head{};
  if (!in.read(reinterpret_cast<char*>(head.data()), head.size())) return std::nullopt;
  static constexpr unsigned char kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  for (int i = 0; i < 8; ++i)
    if (head[i] != kSignature[i]) return std::nullopt;
  auto be32 = [&](int at) {
    return static_cast<int>((head[at] << 24) | (head[at + 1] << 16) | (head[at + 2] << 8) | head[at + 3]);
  };
  return std::make_pair(be32(16), be32(20));
}

std::string ShareSheet::FileUrl(const std::filesystem::path& file) {
  std::string url = "file://";
  for (const unsigned char c : std::filesystem::absolute(file).string()) {
    const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                       c == '/' || c == '-' || c == '_' || c == '.' || c == '~';
    url += plain ? std::string(1, static_cast<char>(c)) : fmt::format("%{:02X}", c);
  }
  return url;
}

void ShareSheet::Open(ShareRequest request, std::string notice) {
  notice_ = std::move(notice);
  pictureWidth_ = pictureHeight_ = 0;
  picture_.clear();
  for (const auto& file : request.files)
    if (const auto size = PngSize(file)) {
      pictureWidth_ = size->first;
      pictureHeight_ = size->second;
      picture_ = file;
      break;
    }
  // Read again on every share: the file is replaced each time.
  if (!picture_.empty())
    SpriteAtlas::Of(engine_).SetPicture(kPictureSprite, picture_, pictureWidth_, pictureHeight_);
  last_ = std::move(request);
  // The old panel goes before the new one is built, so the two never overlap. Without a scene the
  // request is still kept, but no panel appears.
  panel_.reset();
  if (Scene* scene = engine_.scene()) panel_ = std::make_unique<SharePanel>(*scene, *this);
}

bool ShareSheet::CopyText() {
  if (!last_) return false;
  if (SDL_SetClipboardText(last_->text.c_str()) != 0) {
    Log::Warningf("share sheet: cannot copy the text to the clipboard ({})", SDL_GetError());
    return false;
  }
  return true;
}

bool ShareSheet::OpenPicture() {
  if (picture_.empty()) return false;
  const std::string url = FileUrl(picture_);
  if (SDL_OpenURL(url.c_str()) != 0) {
    Log::Warningf("share sheet: cannot open {} ({})", url, SDL_GetError());
    return false;
  }
  return true;
}

// The panel is not destroyed here, so a call that comes from the panel itself does not delete it
// midway.
void ShareSheet::Close() {
  if (panel_) panel_->Close();
}

void ShareSheet::Animate(Engine&) {
  if (panel_ && (!panel_->Alive() || panel_->Closed())) panel_.reset();
}

}  // namespace engine
