// Particles as instances of one mesh.
#include "engine/render/ParticleSystemRenderer.h"

#include <glm/gtc/matrix_transform.hpp>
#include <nlohmann/json.hpp>

#include "engine/core/JsonFields.h"
#include "engine/core/SceneObject.h"
#include "engine/render/ParticleSystem.h"

namespace engine {

// Expands the particles of the system on the same object into one draw item each, all copied from
// a shared base that holds the mesh and the renderer's settings. The particles are read afresh on
// each call and nothing is cached here. Positions are already in world space, so the object's
// transform is not applied again.
ParticleSystemRenderer::ParticleSystemRenderer() {
  // Built once and shared by every renderer of this type, so changing it in place affects all that
  // still use it.
  static const MaterialPtr defaultMaterial = [] {
    auto m = Material::Create(Shader::Find("Particles/Default"));
    m->SetName("Default-Particle");
    return m;
  }();
  SetSharedMaterial(defaultMaterial);
  SetCastShadows(false);
}

void ParticleSystemRenderer::CollectDrawItems(std::vector<DrawItem>& out) const {
  const auto* system = GetSceneObject().GetComponent<ParticleSystem>();
  if (!system || !mesh || !SharedMaterial() || system->Particles().empty()) return;
  DrawItem base = BaseItem();
  base.mesh = mesh.get();
  const glm::vec4 tint = system->StartColor().ToVec4();
  for (const Particle& p : system->Particles()) {
    // Runs from 1 at birth to 0 at the end. At age 0.4 of 0.8 it is 0.5: the size factor is 0.65
    // and alpha is halved.
    const float life = 1.0f - glm::clamp(p.age / p.lifetime, 0.0f, 1.0f);
    DrawItem item = base;
    item.model = glm::scale(glm::rotate(glm::translate(glm::mat4(1.0f), p.position), glm::radians(p.angle), p.axis),
                            glm::vec3(p.size * (0.3f + 0.7f * life)));
    item.color = glm::vec4(tint.r, tint.g, tint.b, tint.a * life);
    out.push_back(item);
  }
}

bool ParticleSystemRenderer::WorldBounds(Bounds& out) const {
  const auto* system = GetSceneObject().GetComponent<ParticleSystem>();
  if (!system || system->Particles().empty()) return false;
  // Starts at a real particle, since default bounds would stretch the box to the world origin.
  out.min = out.max = system->Particles().front().position;
  for (const Particle& p : system->Particles()) {
    out.Encapsulate({p.position - glm::vec3(p.size), p.position + glm::vec3(p.size)});
  }
  return true;
}

void ParticleSystemRenderer::Deserialize(const nlohmann::json& properties) {
  Renderer::Deserialize(properties);
  if (const auto [m] = FindFields<1>(properties, {"mesh"}); m && m->is_string()) {
    if (auto builtIn = Mesh::BuiltIn(m->get_ref<const std::string&>())) mesh = std::move(builtIn);
  }
}

}  // namespace engine
