// The shared occlusion material of a model.
#include "services/device/ObjectOcclusionEffect.h"

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/render/Shader.h"

namespace TamberGameFramework {

void ObjectOcclusionEffect::OnAwake() {
  const auto renderers = GetSceneObject().GetComponentsInChildren<engine::Renderer>(true);
  if (renderers.empty()) {
    // Leaving here keeps the material null and the list empty, so OnRelease has nothing to
    // restore.
    engine::SceneObject::Destroy(this);
    return;
  }
  engine::ShaderPtr shader = engine::Shader::Find(kShaderName);
  if (!shader) {
    // A material without a shader draws nothing: the model keeps its own look.
    engine::Debug::LogWarning("#ObjectOcclusionEffect::OnAwake, no shader " + std::string(kShaderName) + " for " +
                              GetSceneObject().Name());
    engine::SceneObject::Destroy(this);
    return;
  }
  targetMaterial = engine::Material::Create(std::move(shader));
  targetMaterial->SetName(GetSceneObject().Name() + " (occlusion)");
  targetMaterial->SetHideFlags(engine::HideFlags::HideAndDontSave);
  if (const auto& first = renderers.front()->SharedMaterial()) targetMaterial->SetMainTexture(first->MainTexture());
  replaced.clear();
  for (engine::Renderer* renderer : renderers) {
    // The original has to be recorded before SetMaterial replaces it; afterwards the renderer
    // would report the occlusion material as its own.
    replaced.push_back({engine::WeakRef<engine::Renderer>(renderer), renderer->SharedMaterial()});
    renderer->SetMaterial(targetMaterial);
  }
}

void ObjectOcclusionEffect::OnRelease() {
  for (const Replaced& entry : replaced) {
    engine::Renderer* renderer = entry.renderer.Get();
    // A renderer given some other material in the meantime keeps it, and one already destroyed is
    // skipped. The comparison needs targetMaterial, so that reference is dropped after the loop.
    if (renderer && renderer->SharedMaterial() == targetMaterial) renderer->SetSharedMaterial(entry.original);
  }
  replaced.clear();
  targetMaterial.reset();
  MonoExtension::OnRelease();
}

}  // namespace TamberGameFramework
