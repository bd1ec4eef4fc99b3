#pragma once

#include <string>
#include <string_view>
#include <utility>

#include <engine/core/Event.h>
#include <engine/core/Lifetime.h>
#include <engine/core/SceneObject.h>

namespace engine {

class Scene;
class ShareSheet;
class Text;

// The share sheet's panel over the game: the attached picture, the text, and the actions.
// Objects (for taps by path): "ShareSheet/Panel/CopyText", "ShareSheet/Panel/OpenPicture",
// "ShareSheet/Panel/Close"; the text is "ShareSheet/Panel/Text" (a web link in it on a line of its own,
// "ShareSheet/Panel/Link"), the picture "ShareSheet/Panel/Picture".
class SharePanel {
 public:
  SharePanel(Scene& scene, ShareSheet& sheet);
  ~SharePanel();
  SharePanel(const SharePanel&) = delete;
  SharePanel& operator=(const SharePanel&) = delete;

  void Close() { closed_ = true; }
  bool Closed() const { return closed_; }
  bool Alive() const { return static_cast<bool>(root_); }

  // The text without its first web link, and that link (empty when there is none).
  static std::pair<std::string, std::string> SplitLink(std::string_view text);

 private:
  void Say(const char* message);

  ShareSheet& sheet_;
  bool closed_ = false;
  Weak<SceneObject> root_;
  Text* status_ = nullptr;
  Subscription onCopy_, onOpen_, onClose_;
};

}  // namespace engine
