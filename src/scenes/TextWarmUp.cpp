#include "scenes/TextWarmUp.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <memory>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include <engine/core/JsonTypes.h>
#include <engine/core/Log.h>
#include <engine/core/SceneError.h>
#include <engine/core/SceneStyles.h>
#include <engine/render/TextRenderer.h>
#include <engine/ui/CanvasScaler.h>
#include <engine/ui/Text.h>

namespace zamborra {

using nlohmann::json;

class TextWarmUp::Walk {
 public:
  Walk(engine::TextRenderer& text, engine::Vector2 screen, std::shared_ptr<const json> styles)
      : text_(text), screen_(screen), styles_(std::move(styles)) {}

  // ppu: screen pixels per canvas unit here, 0 outside a scaled screen canvas. Texts under an inactive
  // object (the play's screens, switched on as they open) come after the ones that show at once.
  void Node(const json& node, float ppu, bool inactive) {
    // Template instances are left to the load: their texts are filled in there.
    if (!node.is_object() || node.contains("template")) return;
    inactive = inactive || !node.value("active", true);
    // A zero scale is one that tweens in: its texts show at full size.
    if (const auto s = node.find("scale"); s != node.end() && s->is_array() && s->size() >= 2)
      if (const float y = std::fabs(s->at(1).get<float>()); y > 0.0f) ppu *= y;
    const auto own = node.find("styles");
    const bool styled = own != node.end() && own->is_object();
    if (styled) styles_.Enter(&*own);
    if (const auto c = node.find("components"); c != node.end() && c->is_array()) {
      std::vector<json> fields;
      for (const json& comp : *c) fields.push_back(Styled(comp));
      for (const json& comp : fields) ppu = CanvasScale(comp, ppu);
      for (const json& comp : fields)
        if (comp.is_object() && comp.value("type", "") == "Text" && ppu > 0.0f) Collect(comp, ppu, inactive);
    }
    if (const auto ch = node.find("children"); ch != node.end() && ch->is_array())
      for (const json& child : *ch) Node(child, ppu, inactive);
    if (styled) styles_.Leave();
  }

  // Shown at once first, then the rest, then the characters of numbers at every number text's style.
  void Order() {
    std::stable_partition(items_.begin(), items_.end(), [](const Item& i) { return !i.inactive; });
    for (const auto& [size, outline] : numberStyles_)
      items_.push_back({TextWarmUp::kNumberCharacters, size, outline, true});
  }

  bool LayOutFor(double ms) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double, std::milli>(ms);
    while (next_ < items_.size()) {
      const Item& item = items_[next_++];
      Get(item.text, item.size, item.outline);
      if (std::chrono::steady_clock::now() >= end) break;
    }
    return next_ >= items_.size();
  }

  int Added() const { return added_; }

 private:
  struct Item {
    std::string text;
    int size = 0, outline = 0;
    bool inactive = false;
  };
  // About one page of the two: the rest stays free for play.
  static constexpr long kAreaBudget =
      static_cast<long>(engine::TextRenderer::kPageSize) * engine::TextRenderer::kPageSize;

  // The fields the component will have; a bad style is the load's to report.
  json Styled(const json& comp) const {
    if (!comp.is_object()) return comp;
    try {
      if (auto fields = styles_.Apply(comp, "")) return std::move(*fields);
    } catch (const engine::SceneError&) {
    }
    return comp;
  }

  float CanvasScale(const json& comp, float ppu) const {
    if (!comp.is_object()) return ppu;
    const std::string type = comp.value("type", "");
    if (type == "Canvas" && comp.value("renderMode", "") == "WorldSpace") return 0.0f;
    if (type != "CanvasScaler") return ppu;
    engine::CanvasScaler scaler;
    if (comp.value("uiScaleMode", "") == "ConstantPixelSize")
      scaler.uiScaleMode = engine::CanvasScaler::ScaleMode::ConstantPixelSize;
    scaler.referenceResolution = comp.value("referenceResolution", scaler.referenceResolution);
    if (comp.value("screenMatchMode", "") == "Expand")
      scaler.screenMatchMode = engine::CanvasScaler::ScreenMatchMode::Expand;
    scaler.matchWidthOrHeight = comp.value("matchWidthOrHeight", scaler.matchWidthOrHeight);
    scaler.scaleFactor = comp.value("scaleFactor", scaler.scaleFactor);
    return scaler.ScaleFactorFor(screen_);
  }

  void Collect(const json& comp, float ppu, bool inactive) {
    std::string s = comp.value("text", "");
    if (s.empty() || s.front() == '$') return;
    style_.fontSize = comp.value("fontSize", engine::Text{}.fontSize);
    style_.outline = comp.value("outline", false);
    style_.outlineWidth = comp.value("outlineWidth", engine::Text{}.outlineWidth);
    // The sizes as the draw rounds them. Clear texts too: they fade in, and layouts measure them.
    const engine::TextStyle px = style_.Style(ppu);
    if (px.fontSize < 1.0f) return;
    const int size = static_cast<int>(std::lround(px.fontSize));
    const int outline = static_cast<int>(std::lround(px.outlineWidth));
    if (s.find_first_of("0123456789") != std::string::npos) numberStyles_.insert({size, outline});
    items_.push_back({std::move(s), size, outline, inactive});
  }

  // Each glyph is counted at the square of its size step (with the outline's growth for the outlined
  // copy): more than the atlas gives it, so the budget holds.
  void Get(const std::string& s, int size, int outline) {
    const long fill = engine::TextRenderer::SizeStep(size) + 2L;
    const long grown = fill + 2L * outline;
    const long perGlyph = outline > 0 ? (fill * fill + grown * grown) / 2 : fill * fill;
    const auto distinct = static_cast<long>(std::set<char>(s.begin(), s.end()).size());
    if (area_ + perGlyph * distinct * (outline > 0 ? 2 : 1) > kAreaBudget) return;
    const std::size_t before = text_.GlyphCount();
    text_.Get(s, size, outline, 0);
    const long made = static_cast<long>(text_.GlyphCount() - before);
    area_ += perGlyph * made;
    added_ += static_cast<int>(made);
  }

  engine::TextRenderer& text_;
  engine::Vector2 screen_;
  engine::SceneStyles styles_;
  engine::Text style_;
  std::vector<Item> items_;
  std::set<std::pair<int, int>> numberStyles_;
  std::size_t next_ = 0;
  long area_ = 0;
  int added_ = 0;
};

TextWarmUp::TextWarmUp(engine::TextRenderer& text, const json& scene, engine::Vector2 screen)
    : walk_(
          std::make_unique<Walk>(text, screen,
                                 scene.is_object() && scene.contains("styles") && scene["styles"].is_object()
                                     ? std::make_shared<const json>(scene["styles"])
                                     : nullptr)) {
  if (!text.Available()) return;
  try {
    if (const auto objects = scene.find("objects"); objects != scene.end() && objects->is_array())
      for (const json& node : *objects) walk_->Node(node, 0.0f, false);
  } catch (const json::exception&) {
    // A malformed value: the load reports it.
  }
  walk_->Order();
}

TextWarmUp::~TextWarmUp() = default;

bool TextWarmUp::Step(double ms) {
  const bool done = walk_->LayOutFor(ms);
  if (done) engine::Log::Infof("text: {} glyphs made ahead of the scene", walk_->Added());
  return done;
}

int TextWarmUp::Added() const {
  return walk_->Added();
}

}  // namespace zamborra
