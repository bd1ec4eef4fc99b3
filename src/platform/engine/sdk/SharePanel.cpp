/*
 * Shows the share sheet's last request as a panel: title, optional picture, text, a status line
 * and buttons. The constructor lays it all out from top to bottom, with y as a cursor that each
 * block moves down, so a change in one block's height shifts what follows. The buttons call back
 * into the sheet, which does the copying and opening, and the outcome replaces the status text.
 */
#include <algorithm>
#include <cctype>

#include <engine/core/Scene.h>
#include <engine/sdk/SdkUi.h>
#include <engine/sdk/SharePanel.h>
#include <engine/sdk/ShareSheet.h>
#include <engine/ui/Button.h>
#include <engine/ui/Text.h>

namespace engine {

namespace {
constexpr Color kFrame{0.13f, 0.16f, 0.25f, 0.18f};
// The room the picture is fitted into, keeping its shape.
constexpr float kPictureWidth = 560.0f;
constexpr float kPictureHeight = 820.0f;
}  // namespace

// Splits the first link out of a text and returns the remaining text and the link. The link runs
// up to the next white space, so punctuation attached to it stays part of it. Without a link the
// text comes back unchanged, with an empty second part.
std::pair<std::string, std::string> SharePanel::SplitLink(std::string_view text) {
  std::size_t at = std::string_view::npos;
  // A scheme counts only at the start or after white space, so one inside a word is passed over.
  // Each scheme gives its first valid place, and the earlier of the two wins.
  for (const std::string_view scheme : {"https://", "http://"})
    for (std::size_t p = text.find(scheme); p != std::string_view::npos; p = text.find(scheme, p + 1))
      if (p == 0 || std::isspace(static_cast<unsigned char>(text[p - 1]))) {
        at = std::min(at, p);
        break;
      }
  if (at == std::string_view::npos) return {std::string(text), {}};
  std::size_t end = at;
  while (end < text.size() && !std::isspace(static_cast<unsigned char>(text[end]))) ++end;
  auto trim = [](std::string_view s) {
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front()))) s.remove_prefix(1);
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.remove_suffix(1);
    return s;
  };
  const std::string_view before = trim(text.substr(0, at)), after = trim(text.substr(end));
  std::string body(before);
  // Both parts are trimmed, so one space joins them: "Look", a link on its own line and "now" give
  // "Look now".
  if (!body.empty() && !after.empty()) body += ' ';
  body += after;
  return {std::move(body), std::string(text.substr(at, end - at))};
}

SharePanel::SharePanel(Scene& scene, ShareSheet& sheet) : sheet_(sheet) {
  SceneObject& root = SdkUi::Overlay(scene, "ShareSheet", SdkUi::kDim);
  root_ = &root;
  const bool picture = sheet.PictureWidth() > 0 && sheet.PictureHeight() > 0;
  SceneObject& panel = SdkUi::Element(root, "Panel", {0, 0}, {960, picture ? 1740.0f : 980.0f});
  SdkUi::AddImage(panel, "panel");
  const float top = picture ? 770.0f : 380.0f;
  SdkUi::AddImage(SdkUi::Element(panel, "Icon", {-250, top}, {110, 110}), "icon_share");
  // The sheet must already hold a request when the panel is made.
  const auto& request = *sheet.Last();
  SdkUi::AddText(SdkUi::Element(panel, "Title", {50, top}, {560, 110}), request.title, 72, SdkUi::kTitle);

  float y = top - 110.0f;
  if (picture) {
    // The smaller ratio makes both sides fit. A 1080 x 1920 picture gets 820 / 1920, about 0.427,
    // and is drawn about 461 x 820; a picture smaller than the room is enlarged.
    const float scale = std::min(kPictureWidth / static_cast<float>(sheet.PictureWidth()),
                                 kPictureHeight / static_cast<float>(sheet.PictureHeight()));
    const Vector2 size{static_cast<float>(sheet.PictureWidth()) * scale,
                       static_cast<float>(sheet.PictureHeight()) * scale};
    const float centre = y - size.y / 2.0f - 10.0f;
    // Sixteen units larger than the picture each way, which leaves a border of 8 on every side.
    SdkUi::AddImage(SdkUi::Element(panel, "Frame", {0, centre}, {size.x + 16, size.y + 16}), "white", kFrame);
    SdkUi::AddImage(SdkUi::Element(panel, "Picture", {0, centre}, size), ShareSheet::kPictureSprite);
    y = centre - size.y / 2.0f - 30.0f;
  }
  const auto [body, link] = SplitLink(request.text);
  if (link.empty()) {
    SdkUi::AddText(SdkUi::Element(panel, "Text", {0, y - 100.0f}, {820, 200}), body, 40, SdkUi::kBody);
  } else {
    // A link broken over two lines is no link: it gets a line of its own, shrunk to fit when long.
    SdkUi::AddText(SdkUi::Element(panel, "Text", {0, y - 70.0f}, {820, 140}), body, 40, SdkUi::kBody);
    Text& line =
        SdkUi::AddText(SdkUi::Element(panel, "Link", {0, y - 170.0f}, {880, 60}), link, 40, SdkUi::kBody);
    line.wrap = false;
    line.bestFit = true;
  }
  // Both layouts above fill the same 200 units, either one text of 200 or a text of 140 with a
  // link line of 60, so the rows below need no case of their own.
  y -= 270.0f;
  status_ =
      &SdkUi::AddText(SdkUi::Element(panel, "Status", {0, y}, {820, 60}), sheet.Notice(), 38, SdkUi::kBody);
  y -= 110.0f;
  // Centred when alone; beside the picture button it moves left, and the two 400 wide buttons at
  // -215 and 215 leave a gap of 30.
  auto& copy = SdkUi::AddButton(SdkUi::Element(panel, "CopyText", {picture ? -215.0f : 0.0f, y}, {400, 140}),
                                "button_blue", "COPY TEXT", 50);
  onCopy_ =
      copy.onClick.Subscribe([this] { Say(sheet_.CopyText() ? "Text copied" : "Could not copy the text"); });
  if (picture) {
    auto& open = SdkUi::AddButton(SdkUi::Element(panel, "OpenPicture", {215, y}, {400, 140}), "button_orange",
                                  "OPEN PICTURE", 50);
    onOpen_ = open.onClick.Subscribe(
        [this] { Say(sheet_.OpenPicture() ? "Picture opened" : "Could not open the picture"); });
  }
  auto& close = SdkUi::AddButton(SdkUi::Element(panel, "Close", {0, y - 175.0f}, {420, 140}), "button_green",
                                 "CLOSE", 60);
  onClose_ = close.onClick.Subscribe([this] { Close(); });
  SdkUi::AddShortcuts(root, {&copy}, {&close});
}

SharePanel::~SharePanel() {
  if (SceneObject* root = root_.Get()) root->scene().Destroy(root);
}

// Overwrites the line that first held the sheet's notice, so only the latest outcome is shown.
void SharePanel::Say(const char* message) {
  status_->SetText(message);
}

}  // namespace engine
