// The render system's passes beyond drawing cameras straight onto the frame:
// cameras through their image effects, and the UI's paint layers, each drawn
// into its element's texture and handed to its paint listeners before the UI
// is drawn over the frame.
#include <vector>

#include "engine/core/SceneObject.h"
#include "engine/render/Camera.h"
#include "engine/render/CameraImageEffect.h"
#include "engine/render/GlBackend.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/GlUiRenderer.h"
#include "engine/ui/UIStage.h"

namespace engine {

// Holds the passes that draw through textures before reaching the frame. A camera with active
// effects is drawn into a temporary texture, which then passes from effect to effect until the
// last one writes to the screen. For the UI, the draw list is built, its paint layers are drawn
// from the innermost out, and then the list itself goes over the frame. These passes use backend
// and uiRenderer unchecked, so OnRender tests both first.
void RenderSystem::RenderCameraImage(Camera& camera, const FrameLighting& lighting) {
  std::vector<ICameraImageEffect*> effects;
  // A camera that has its own target is drawn straight into it, and its effects do not run.
  if (!camera.TargetTexture()) {
    for (ICameraImageEffect* effect : camera.GetSceneObject().GetComponents<ICameraImageEffect>()) {
      if (effect->ImageEffectActive()) effects.push_back(effect);
    }
  }
  if (effects.empty()) {
    backend->RenderCamera(camera, CollectBatches(camera), lighting, stats);
    return;
  }
  const glm::ivec2 size = backend->RenderSize();
  std::shared_ptr<RenderTexture> source = RenderTexture::GetTemporary(size.x, size.y, 24);
  camera.SetTargetTexture(source);
  backend->RenderCamera(camera, CollectBatches(camera), lighting, stats);
  // Only cameras without a target get here, so null restores the state. Left set, the camera would
  // count as a texture camera in the next frame and skip its effects.
  camera.SetTargetTexture(nullptr);
  for (std::size_t i = 0; i < effects.size(); ++i) {
    const bool last = i + 1 == effects.size();
    // A null destination means the screen. With two effects, the first writes a temporary texture
    // and the second writes to the screen.
    std::shared_ptr<RenderTexture> destination = last ? nullptr : RenderTexture::GetTemporary(size.x, size.y, 0);
    effects[i]->OnRenderImage(source, destination);
    // Released as soon as it has been read, so the chain holds at most two temporary textures at a
    // time, however many effects there are.
    RenderTexture::ReleaseTemporary(std::move(source));
    source = std::move(destination);
  }
}

void RenderSystem::RenderPaintLayers(ui::DrawList& list) {
  for (ui::PaintLayer& layer : list.layers) {
    if (!layer.painting || !layer.content) continue;
    // Nested layers come first, because this layer's content samples their textures, and because
    // they bind targets of their own, which must happen before this layer binds its target.
    RenderPaintLayers(*layer.content);
    const int w = int(layer.bounds.width), h = int(layer.bounds.height);
    auto& texture = layer.painting->texture;
    if (!texture) {
      texture = std::make_shared<RenderTexture>(w, h, 0);
    } else if (texture->Width() != w || texture->Height() != h) {
      texture->Resize(w, h);
    }
    // Cleared to transparent so that places the content leaves unpainted stay see-through.
    backend->Clear(texture, Color{0, 0, 0, 0});
    if (!backend->BindTarget(*texture)) continue;
    // Mapped after the recursion, since every nested layer replaces the external textures with its
    // own.
    MapExternalTextures(*layer.content);
    uiRenderer->RenderDrawList(*layer.content);
    // Listeners get the texture once it is fully drawn; a layer whose target could not be bound
    // does not notify them.
    layer.painting->onPaint.Invoke(texture);
  }
}

void RenderSystem::RenderUi(ui::UIStage& stage) {
  const glm::ivec2 size = backend->RenderSize();
  ui::DrawList list;
  stage.BuildDrawList(list, size.x, size.y);
  // Must precede BeginOverlay, because the layers redirect drawing into their own textures.
  RenderPaintLayers(list);
  backend->BeginOverlay();
  MapExternalTextures(list);
  uiRenderer->RenderDrawList(list);
  uiRenderer->ClearExternalTextures();
}

void RenderSystem::MapExternalTextures(const ui::DrawList& list) {
  // The ids belong to one draw list, so entries from the list before must not remain.
  uiRenderer->ClearExternalTextures();
  for (const ui::PaintLayer& layer : list.layers) {
    if (layer.painting && layer.painting->texture) {
      uiRenderer->SetExternalTexture(layer.texture, backend->ColorTextureOf(*layer.painting->texture), true);
    }
  }
  for (const auto& [id, texture] : list.renderTextures) {
    if (texture) uiRenderer->SetExternalTexture(id, backend->ColorTextureOf(*texture), false);
  }
}

}  // namespace engine
