// Shared and own materials, and registration with the render system.
#include "engine/render/Renderer.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "engine/core/JsonFields.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/render/RenderSystem.h"

namespace engine {

void Renderer::SetSharedMaterial(MaterialPtr value) {
  sharedMaterial = std::move(value);
  // Clearing the flag makes the next GetMaterial clone the new material, even if this renderer
  // already had its own copy of the previous one.
  ownsMaterialInstance = false;
}

MaterialPtr Renderer::GetMaterial() {
  if (!ownsMaterialInstance) {
    // Ownership stays unset here, so a material assigned later is still cloned on first use.
    if (!sharedMaterial) return nullptr;
    sharedMaterial = sharedMaterial->Clone();
    ownsMaterialInstance = true;
  }
  return sharedMaterial;
}

void Renderer::OnEnable() { GetSceneObject().GetWorld().GetOrAddSystem<RenderSystem>().Add(this); }

void Renderer::OnDisable() {
  if (registeredWith) registeredWith->Remove(this);
}

DrawItem Renderer::BaseItem() const {
  DrawItem item;
  // A raw pointer that keeps nothing alive: replacing the material, as the first GetMaterial call
  // also does, can leave earlier items dangling.
  item.material = sharedMaterial.get();
  item.layer = GetSceneObject().Layer();
  item.castShadows = castShadows;
  item.receiveShadows = receiveShadows;
  item.order = registrationOrder;
  return item;
}

void Renderer::Deserialize(const nlohmann::json& properties) {
  const auto [m, cast, receive] = FindFields<3>(properties, {"material", "castShadows", "receiveShadows"});
  if (m) {
    MaterialPtr material;
    if (m->is_string()) {
      material = Material::Load(m->get<std::string>());
    } else if (m->is_object()) {
      material = Material::FromJson(*m, "an inline material");
    }
    // A failed load, or a value that is neither string nor object, keeps the current material.
    if (material) SetSharedMaterial(std::move(material));
  }
  // A non-boolean value makes get throw, after the material has already been replaced.
  if (cast) castShadows = cast->get<bool>();
  if (receive) receiveShadows = receive->get<bool>();
}

}  // namespace engine
