// A shatter effect made of loose pieces: each time its object is taken from
// the pool the pieces go back to where they were built and are blown apart
// from a point near the blast centre, shrinking away, and the object returns
// to the pool 0.85 s later. The pieces are the direct children other than the
// blast centre ("bombPt" in the template names that child).
#pragma once

#include <string>
#include <vector>

#include <glm/glm.hpp>
#include <nlohmann/json_fwd.hpp>

#include "engine/core/Routine.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "framework/core/MonoExtension.h"

namespace huebox {

class BombEffect : public TamberGameFramework::MonoExtension {
 public:
  std::vector<engine::SceneObject*> gos;
  std::vector<engine::Transform*> goTrans;
  std::vector<engine::Rigidbody*> rigidbodies;
  std::vector<glm::vec3> originPts;
  std::vector<glm::vec3> originScales;
  std::vector<engine::Renderer*> renderers;
  float BombForce = 300.0f;
  engine::SceneObject* BombPtObject = nullptr;

  void ResetObjects();
  void ChangeMaterial(const engine::MaterialPtr& m);
  void Deserialize(const nlohmann::json& properties) override;

 protected:
  void OnAwake() override;
  void OnBecameEnable() override;

 private:
  engine::Routine BombRoutine();

  std::string bombPtName = "BombPt";
};

}  // namespace huebox
