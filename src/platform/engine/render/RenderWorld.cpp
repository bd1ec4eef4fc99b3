/*
 * Tracks a scene's drawables and cameras and sorts the drawables into a draw list. Adding and
 * removing only touch a slot in the vector; the gaps are closed later by compaction, which also
 * rewrites the slot stored in each drawable. The two must stay in step, since removal trusts that
 * slot.
 */
#include <algorithm>
#include <nlohmann/json.hpp>

#include <engine/core/Log.h>
#include <engine/core/Scene.h>
#include <engine/render/Camera.h>
#include <engine/render/Drawable.h>
#include <engine/render/RenderWorld.h>

namespace engine {

RenderWorld::RenderWorld(Scene& scene) : scene_(scene) {
  drawables_.reserve(512);
  const auto& settings = scene_.Settings();
  if (auto it = settings.find("sortingLayers"); it != settings.end() && it->is_array())
    for (const auto& name : *it)
      if (name.is_string()) layers_.push_back(name.get<std::string>());
  // The list must never be empty: SortingLayerIndex falls back to layer 0 and prints its name.
  if (layers_.empty()) layers_.push_back("Default");
}

RenderWorld& RenderWorld::Of(Scene& scene) {
  return scene.Extension<RenderWorld>();
}

void RenderWorld::Add(Drawable& drawable) {
  if (drawable.world_) return;
  // The sequence is given once, so a drawable that is removed and added again keeps its place
  // among equals.
  if (!drawable.sequenced_) {
    drawable.sequence_ = nextSequence_++;
    drawable.sequenced_ = true;
  }
  if (holes_ > drawables_.size() / 2) Compact();
  drawable.world_ = this;
  drawable.slot_ = drawables_.size();
  drawables_.push_back(&drawable);
}

void RenderWorld::Remove(Drawable& drawable) {
  if (drawable.world_ != this) return;
  drawable.world_ = nullptr;
  drawables_[drawable.slot_] = nullptr;
  ++holes_;
}

void RenderWorld::Compact() {
  std::size_t kept = 0;
  for (Drawable* d : drawables_)
    if (d) {
      d->slot_ = kept;
      // The write position never passes the read position, so no unread entry is overwritten.
      drawables_[kept++] = d;
    }
  drawables_.resize(kept);
  holes_ = 0;
}

void RenderWorld::AddCamera(Camera& camera) {
  if (std::find(cameras_.begin(), cameras_.end(), &camera) == cameras_.end()) cameras_.push_back(&camera);
}

void RenderWorld::RemoveCamera(Camera& camera) {
  std::erase(cameras_, &camera);
}

int RenderWorld::SortingLayerIndex(std::string_view name) {
  for (std::size_t i = 0; i < layers_.size(); ++i)
    if (layers_[i] == name) return static_cast<int>(i);
  if (warned_.insert(std::string(name)).second)
    Log::Warningf("scene '{}': unknown sorting layer '{}', drawn with layer '{}'", scene_.name(), name,
                  layers_[0]);
  return 0;
}

void RenderWorld::BuildDrawList(std::vector<Drawable*>& out) {
  if (holes_ > 0) Compact();
  out.assign(drawables_.begin(), drawables_.end());
  // Sorting layers count only within the world pass. std::sort does not keep equal items in order,
  // so the creation sequence settles ties and stops equal sprites from swapping between frames.
  std::sort(out.begin(), out.end(), [](const Drawable* a, const Drawable* b) {
    const DrawPass pa = a->Pass(), pb = b->Pass();
    if (pa != pb) return pa < pb;
    if (pa == DrawPass::World) {
      const int la = a->SortingLayer(), lb = b->SortingLayer();
      if (la != lb) return la < lb;
    }
    const int oa = a->SortingOrder(), ob = b->SortingOrder();
    if (oa != ob) return oa < ob;
    return a->DrawSequence() < b->DrawSequence();
  });
}

}  // namespace engine
