// Base of everything that draws: a component with a shared material, its own
// material instance on demand, and shadow switches. While it is enabled on an
// active object it is known to the world's render system, which asks it for
// its draw items each frame.
#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/render/DrawItem.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"

namespace engine {

class RenderSystem;

class Renderer : public Component {
 public:
  const MaterialPtr& SharedMaterial() const { return sharedMaterial; }
  void SetSharedMaterial(MaterialPtr value);
  // The renderer's own instance: a copy of the shared material made on first
  // use, which then replaces it on this renderer only. Later changes of the
  // shared material (SetSharedMaterial) start a new copy on the next call.
  MaterialPtr GetMaterial();
  // Assigning a material uses it as it is (no copy), like SetSharedMaterial.
  void SetMaterial(MaterialPtr value) { SetSharedMaterial(std::move(value)); }

  bool CastShadows() const { return castShadows; }
  void SetCastShadows(bool value) { castShadows = value; }
  bool ReceiveShadows() const { return receiveShadows; }
  void SetReceiveShadows(bool value) { receiveShadows = value; }

  // Adds what this renderer draws now; nothing when it has no material.
  virtual void CollectDrawItems(std::vector<DrawItem>& out) const = 0;
  // Where it draws, in world space; false when it draws nothing.
  virtual bool WorldBounds(Bounds& out) const = 0;

  // Reads "material" (a material asset name or an inline material object),
  // "castShadows" and "receiveShadows".
  void Deserialize(const nlohmann::json& properties) override;

 protected:
  void OnEnable() override;
  void OnDisable() override;
  DrawItem BaseItem() const;

 private:
  friend class RenderSystem;
  MaterialPtr sharedMaterial;
  bool ownsMaterialInstance = false;
  bool castShadows = true;
  bool receiveShadows = true;
  RenderSystem* registeredWith = nullptr;
  std::uint32_t registrationOrder = 0;
};

}  // namespace engine
