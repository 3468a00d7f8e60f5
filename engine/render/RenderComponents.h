// Makes the renderer's components known to scene and prefab data by type
// name: "Camera", "Light", "MeshRenderer", "SpriteRenderer", "ParticleSystem"
// and "ParticleSystemRenderer". Apps call it once at start-up.
#pragma once

namespace engine {

void RegisterRenderComponents();

}  // namespace engine
