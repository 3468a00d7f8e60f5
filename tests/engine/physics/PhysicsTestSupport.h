// Small scene-building helpers and recording components for the physics tests.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/SceneObject.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Rigidbody.h"

namespace physics_test {

// Records every contact and trigger begin its object receives, as "kind:other".
class Recorder : public engine::Component {
 public:
  explicit Recorder(std::vector<std::string>* log) : log(log) {}
  std::function<void(engine::Collider&)> onTrigger;
  std::vector<engine::Collision> collisions;

 protected:
  void OnCollisionEnter(const engine::Collision& collision) override {
    log->push_back(Name() + " collision:" + collision.GetSceneObject().Name());
    collisions.push_back(collision);
  }
  void OnTriggerEnter(engine::Collider& other) override {
    log->push_back(Name() + " trigger:" + other.GetSceneObject().Name());
    if (onTrigger) onTrigger(other);
  }

 private:
  std::vector<std::string>* log;
};

// Sets its body's velocity in every fixed update, as the game drives its cube.
class Driver : public engine::Component {
 public:
  glm::vec3 velocity{0.0f};

 protected:
  void FixedUpdate() override { GetSceneObject().GetComponent<engine::Rigidbody>()->SetVelocity(velocity); }
};

inline engine::SceneObject* MakeBox(const std::string& name, const glm::vec3& position, const glm::vec3& size,
                                    bool trigger, std::vector<std::string>* log = nullptr) {
  engine::SceneObject* object = engine::SceneObject::Create(name);
  object->GetTransform().SetPosition(position);
  auto* box = object->AddComponent<engine::BoxCollider>();
  box->SetSize(size);
  box->SetIsTrigger(trigger);
  if (log) object->AddComponent<Recorder>(log);
  return object;
}

// A body the game drives in the x-y plane: no gravity, no rotation, no sleep.
inline engine::Rigidbody* MakePlanarBody(engine::SceneObject* object, bool canSleep = false) {
  auto* body = object->AddComponent<engine::Rigidbody>();
  body->SetUseGravity(false);
  body->SetLinearFactor({1, 1, 0});
  body->SetAngularFactor({0, 0, 0});
  body->SetCanSleep(canSleep);
  return body;
}

inline int Count(const std::vector<std::string>& log, const std::string& entry) {
  int n = 0;
  for (const auto& e : log) n += e == entry;
  return n;
}

}  // namespace physics_test
