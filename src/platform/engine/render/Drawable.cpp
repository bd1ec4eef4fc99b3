/*
 * Joins a drawable to its scene's RenderWorld and takes it out again, at the latest on
 * destruction; world_ guards both.
 */
#include <engine/core/Scene.h>
#include <engine/render/Drawable.h>
#include <engine/render/RenderWorld.h>

namespace engine {

Drawable::~Drawable() {
  UnregisterDrawable();
}

void Drawable::RegisterDrawable(Scene& scene) {
  if (world_) return;
  RenderWorld::Of(scene).Add(*this);
}

void Drawable::UnregisterDrawable() {
  if (world_) world_->Remove(*this);
}

}  // namespace engine
