/*
 * Draws a canvas tree, or finds the largest opaque image rectangle in it, with one recursive walk
 * for both jobs. Walk brings the layouts up to date, builds a Pass and calls Visit, which hands a
 * Frame and the multiplied alpha from parent to child. Frames stay in canvas or world units, and
 * positions and sizes become pixels only when something is placed. A non-null cover switches the
 * walk from drawing to measuring; images go through Place either way, so both see the same
 * rectangles.
 */
#include <cmath>

#include <engine/core/Engine.h>
#include <engine/core/Scene.h>
#include <engine/render/DrawContext.h>
#include <engine/render/SkeletonRenderer.h>
#include <engine/render/SpriteAtlas.h>
#include <engine/skeleton/SkeletonAnimation.h>
#include <engine/ui/Canvas.h>
#include <engine/ui/CanvasGroup.h>
#include <engine/ui/Image.h>
#include <engine/ui/LayoutRebuilder.h>
#include <engine/ui/Mask.h>
#include <engine/ui/RectTransform.h>
#include <engine/ui/SkeletonGraphic.h>
#include <engine/ui/Text.h>
#include <engine/ui/UiDrawer.h>
#include <engine/ui/UiRegistry.h>

namespace engine {

namespace {

// Local space of an element to its canvas' space.
struct Frame {
  Vector2 origin{};
  float rotation = 0.0f;
  Vector2 scale{1.0f, 1.0f};
  // Scale comes first, then the turn, then the shift. With origin (10, 0), scale 2 and no
  // rotation, (3, 1) lands on (16, 2).
  Vector2 Map(Vector2 p) const { return origin + Vector2{p.x * scale.x, p.y * scale.y}.Rotated(rotation); }
  // Builds the child's frame: its position goes through Map, rotations add up and scales multiply
  // per axis.
  Frame Then(const SceneObject& o) const {
    const Transform& t = o.transform();
    Vector2 s{t.localScale.x, t.localScale.y};
    if (const auto* rt = o.GetComponent<RectTransform>()) {
      // Has to run before EffectiveScale and localPosition are read, as both are taken to be up to
      // date.
      rt->Sync();
      s = rt->EffectiveScale();
    }
    return {Map({t.localPosition.x, t.localPosition.y}),
            rotation + t.localRotation,
            {scale.x * s.x, scale.y * s.y}};
  }
};

// What stays the same during one walk. It holds references and a pointer to the caller's objects,
// so it must not outlive the Walk call that builds it.
struct Pass {
  DrawContext& ctx;
  const Canvas& root;  // the canvas the draw root belongs to (its space)
  const Canvas& drawRoot;
  bool screenSpace;
  float unitsToPixels;
  // Set: the walk draws nothing and keeps here the largest opaque rectangle an image fills.
  Rect* cover = nullptr;

  Vector2 ToScreen(Vector2 p) const {
    return screenSpace ? root.CanvasToScreen(p) : ctx.WorldToScreen(Vector3(p.x, p.y, 0.0f));
  }

  // The element's rectangle on screen (unrotated, about its pivot) and its rotation.
  bool Place(const Graphic& g, const Frame& f, Rect& out, Vector2& pivot) const {
    const Rect r = g.LocalRect(pivot);
    if (r.width <= 0.0f || r.height <= 0.0f) return false;
    const Vector2 at = ToScreen(f.origin);
    // A mirrored element has a negative scale. The size stays positive here, and the sprite
    // drawing passes the sign on as flipX and flipY.
    const float w = r.width * std::fabs(f.scale.x) * unitsToPixels;
    const float h = r.height * std::fabs(f.scale.y) * unitsToPixels;
    if (w <= 0.0f || h <= 0.0f) return false;
    // With at.x 400, pivot.x 0.5 and w 200 the left edge is at 300.
    out = {at.x - pivot.x * w, at.y - pivot.y * h, w, h};
    return true;
  }

  void DrawImage(const Image& image, const Frame& f, float alpha) const {
    Color c = image.color * image.tint;
    c.a *= alpha;
    if (c.a <= 0.0f) return;
    Rect dst;
    Vector2 pivot;
    if (!Place(image, f, dst, pivot)) return;
    if (image.sprite.empty()) {
      ctx.FillRect(dst, c);
      return;
    }
    SpriteStyle style = image.Style();
    style.color = c;
    style.rotation = f.rotation;
    style.pivot = pivot;
    style.flipX = f.scale.x < 0.0f;
    style.flipY = f.scale.y < 0.0f;
    style.sliceScale = unitsToPixels * std::fabs(f.scale.y);
    if (image.preserveAspect)
      if (const Sprite* s = ctx.Atlas().Find(image.sprite); s && s->size.x > 0.0f && s->size.y > 0.0f) {
        // Fit inside the rectangle, centred, still turning about the same point.
        const Vector2 turn{dst.x + pivot.x * dst.width, dst.y + pivot.y * dst.height};
        const float k = std::min(dst.width / s->size.x, dst.height / s->size.y);
        const Rect fit{dst.center().x - s->size.x * k * 0.5f, dst.center().y - s->size.y * k * 0.5f,
                       s->size.x * k, s->size.y * k};
        // The pivot may leave the 0 to 1 range. A 50 by 50 sprite in a 200 by 100 rectangle at x 0
        // gets k 2 and is drawn 100 wide from x 50, so a pivot on the left edge becomes (0 - 50) /
        // 100 = -0.5.
        style.pivot = {(turn.x - fit.x) / fit.width, (turn.y - fit.y) / fit.height};
        dst = fit;
      }
    ctx.DrawSprite(image.sprite, dst, style);
  }

  // Only a whole, unturned picture that is opaque throughout, drawn fully opaque.
  void CoverImage(const Image& image, const Frame& f, float alpha) const {
    if (image.sprite.empty() || image.type != Image::Type::Simple || image.preserveAspect ||
        f.rotation != 0.0f)
      return;
    if ((image.color * image.tint).a * alpha < 1.0f) return;
    Rect dst, target;
    Vector2 pivot;
    if (!Place(image, f, dst, pivot) || !ctx.SpriteCover(image.sprite, dst, target)) return;
    // The area must be strictly larger, so between equal images the first one visited stays.
    if (target.width * target.height > cover->width * cover->height) *cover = target;
  }

  void DrawText(const Text& text, const Frame& f, float alpha) const {
    if (text.text().empty()) return;
    Color c = text.color * text.tint;
    c.a *= alpha;
    if (c.a <= 0.0f) return;
    Rect dst;
    Vector2 pivot;
    if (!Place(text, f, dst, pivot)) return;
    // Text size follows the vertical scale alone, and a negative scale does not mirror the glyphs.
    TextStyle style = text.Style(unitsToPixels * std::fabs(f.scale.y));
    style.color = c;
    // Outline and shadow have colours of their own, so the inherited alpha must be applied to them
    // separately or they would stay visible while the text fades.
    style.outlineColor.a *= alpha;
    style.shadowColor.a *= alpha;
    if (style.fontSize < 1.0f) return;
    ctx.DrawText(text.text(), dst, style);
  }

  // Each part about the element's pivot, in the element's frame.
  void DrawSkeleton(const SkeletonGraphic& graphic, const Frame& f, float alpha) const {
    const SkeletonAnimation* skeleton = graphic.Skeleton();
    if (!skeleton || !skeleton->enabled()) return;
    Color tint = graphic.color * graphic.tint;
    tint.a *= alpha;
    if (tint.a <= 0.0f) return;
    for (const SkeletonPart& part : skeleton->Parts()) {
      if (part.sprite.empty()) continue;
      Color c = part.color * tint;
      if (c.a <= 0.0f) continue;
      const Sprite* info = ctx.Atlas().Find(part.sprite);
      if (!info) continue;
      // Turns sprite pixels into the element's units; with unitSize equal to
      // kReferencePixelsPerUnit one sprite pixel is one unit.
      const float k = graphic.unitSize / SkeletonRenderer::kReferencePixelsPerUnit;
      const float w = info->size.x * k * part.scale.x * f.scale.x * unitsToPixels;
      const float h = info->size.y * k * part.scale.y * f.scale.y * unitsToPixels;
      if (w == 0.0f || h == 0.0f) continue;
      // Part positions are scaled by unitSize just as the sizes are, which keeps the parts joined
      // at any unitSize.
      const Vector2 at = ToScreen(f.Map(part.position * graphic.unitSize));
      const float aw = std::fabs(w), ah = std::fabs(h);
      SpriteStyle style;
      style.color = c;
      style.rotation = f.rotation + part.rotation;
      style.pivot = info->pivot;
      // w and h keep their signs up to here, so a mirrored part in a mirrored element comes out
      // unflipped.
      style.flipX = w < 0.0f;
      style.flipY = h < 0.0f;
      ctx.DrawSprite(part.sprite, {at.x - info->pivot.x * aw, at.y - info->pivot.y * ah, aw, ah}, style);
    }
  }

  // Draws the object's own graphics before its children, so children lie on top. Each early return
  // for an inactive, separately sorted or fully faded object drops its whole subtree.
  void Visit(const SceneObject& o, const Frame& parent, float alpha, bool isRoot) const {
    if (!o.activeSelf()) return;
    const RectTransform* rt = o.GetComponent<RectTransform>();
    RectTransform::Parts parts;
    if (rt) {
      parts = rt->parts();
    } else {
      // Without a RectTransform the parts are gathered by scanning the components. The last
      // canvas, group or mask found wins, while graphics keep the first two.
      int graphics = 0;
      for (auto& c : o.Components()) {
        if (c->Destroyed()) continue;
        if (auto* x = dynamic_cast<Canvas*>(c.get())) parts.canvas = x;
        if (auto* x = dynamic_cast<CanvasGroup*>(c.get())) parts.group = x;
        if (auto* x = dynamic_cast<Mask*>(c.get())) parts.mask = x;
        if (auto* x = dynamic_cast<Graphic*>(c.get()); x && graphics < 2) parts.graphics[graphics++] = x;
      }
    }
    // A nested canvas with its own sorting is left to its own draw; isRoot lets that draw begin on
    // the very same canvas.
    if (!isRoot && parts.canvas && parts.canvas->enabled() && parts.canvas->overrideSorting) return;
    // Under an inherited alpha of 0.5, a group at 0.8 gives 0.4, or 0.8 if it ignores its parent
    // groups.
    if (const CanvasGroup* g = parts.group; g && g->enabled())
      alpha = g->ignoreParentGroups() ? g->alpha : alpha * g->alpha;
    if (alpha <= 0.0f) return;
    const Mask* mask = parts.mask && parts.mask->enabled() ? parts.mask : nullptr;
    // The root screen-space canvas is the origin of its own space.
    const Frame f = isRoot && screenSpace && &drawRoot == &root ? Frame{} : parent.Then(o);
    // Hiding the mask graphic skips only this object's own graphics; the clip and the children
    // still follow.
    if (!mask || mask->showMaskGraphic)
      for (const Graphic* g : parts.graphics) {
        if (!g || g->Destroyed() || !g->enabled()) continue;
        if (cover) {
          // Texts and skeletons are passed over here and never count as cover.
          if (auto* image = dynamic_cast<const Image*>(g)) CoverImage(*image, f, alpha);
        } else if (auto* image = dynamic_cast<const Image*>(g)) {
          DrawImage(*image, f, alpha);
        } else if (auto* text = dynamic_cast<const Text*>(g)) {
          DrawText(*text, f, alpha);
        } else if (auto* skeleton = dynamic_cast<const SkeletonGraphic*>(g)) {
          DrawSkeleton(*skeleton, f, alpha);
        }
      }
    bool clipped = false;
    if (mask && cover) return;  // what a mask clips covers less than it would unclipped
    if (mask && rt) {
      Rect r = rt->rect();
      // Mirroring or an opposite y direction can swap the two corners, so min and fabs below
      // restore a rectangle with positive size.
      Vector2 a = ToScreen(f.Map({r.x, r.y})), b = ToScreen(f.Map({r.xMax(), r.yMax()}));
      ctx.PushClip({std::min(a.x, b.x), std::min(a.y, b.y), std::fabs(b.x - a.x), std::fabs(b.y - a.y)});
      clipped = true;
    }
    for (const SceneObject* child : o.Children()) Visit(*child, f, alpha, false);
    // The clip must come off before the next sibling is drawn, or that sibling would be clipped
    // too.
    if (clipped) ctx.PopClip();
  }
};

// Where a draw root starts: its parent's frame in the root canvas' space.
Frame StartFrame(const SceneObject& o, bool screenSpace) {
  // Ancestors are collected nearest first, at most 64, and applied from the outermost down because
  // each frame builds on its parent's. The object itself is left out, since Visit adds it.
  const SceneObject* chain[64];
  int n = 0;
  for (const SceneObject* p = o.Parent(); p && n < 64; p = p->Parent()) chain[n++] = p;
  Frame f;
  while (n-- > 0) {
    const SceneObject& p = *chain[n];
    const Canvas* c = p.GetComponent<Canvas>();
    // Drops everything gathered so far, the root canvas' own transform included. For
    // World/Root/Panel/Nested, the start frame of Nested holds only Panel.
    if (screenSpace && c && c->IsRootCanvas()) {
      f = Frame{};  // canvas space starts here
      continue;
    }
    f = f.Then(p);
  }
  return f;
}

// Draws the canvas' tree, or with `cover` set only finds what it covers.
void Walk(Canvas& canvas, DrawContext& context, Rect* cover) {
  Scene& scene = canvas.scene();
  UiRegistry& registry = UiRegistry::Of(scene);
  const std::int64_t frame = canvas.time().frameCount;
  // The frame stamp sits in the scene's registry, so the first canvas walked in a frame rebuilds
  // for the others as well.
  if (registry.layoutFrame != frame) {
    registry.layoutFrame = frame;
    LayoutRebuilder::RebuildAll(scene);
  }
  Canvas& root = *canvas.RootCanvas();
  const bool screenSpace = root.IsScreenSpace();
  const float unitsToPixels = screenSpace ? root.ScaleFactor() : context.WorldUnitsToPixels();
  const Pass pass{context, root, canvas, screenSpace, unitsToPixels, cover};
  const SceneObject& o = canvas.object();
  // Picks up the fade of groups above the canvas. It starts at the parent because Visit applies
  // the canvas' own group, which would otherwise count twice.
  const float alpha = o.Parent() ? CanvasGroup::AlphaAt(*o.Parent()) : 1.0f;
  pass.Visit(o, StartFrame(o, screenSpace), alpha, true);
}

}  // namespace

void UiDrawer::Draw(Canvas& canvas, DrawContext& context) {
  Walk(canvas, context, nullptr);
}

bool UiDrawer::OpaqueCover(Canvas& canvas, DrawContext& context, Rect& target) {
  Rect cover{};
  Walk(canvas, context, &cover);
  // A width still at zero means no image qualified; target is then left unchanged.
  if (cover.width <= 0.0f) return false;
  target = cover;
  return true;
}

}  // namespace engine
