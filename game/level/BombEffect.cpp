/*
 * Plays a pooled shatter effect. OnAwake records the pieces and their built positions and scales
 * once; each enabling then restores them and starts one routine that pushes the pieces outward,
 * shrinks them and hands the object back to the pool. The piece lists run in parallel, so one
 * index means the same piece in all of them.
 */
#include "game/level/BombEffect.h"

#include <nlohmann/json.hpp>

#include "engine/core/Random.h"
#include "engine/core/SceneObject.h"
#include "engine/tween/Tweens.h"
#include "framework/core/PoolManager.h"

namespace huebox {

namespace {
constexpr const char* kRoutine = "BombRoutine";

glm::vec3 RandomOnUnitSphere() {
  // Uniform on the sphere: uniform height and uniform angle around it.
  const float z = engine::Random::Range(-1.0f, 1.0f);
  const float angle = engine::Random::Range(0.0f, 6.2831853f);
  // Rounding could push the difference just below zero, and its square root would be NaN.
  const float r = std::sqrt(std::max(0.0f, 1.0f - z * z));
  return {r * std::cos(angle), r * std::sin(angle), z};
}
}  // namespace

void BombEffect::Deserialize(const nlohmann::json& properties) {
  MonoExtension::Deserialize(properties);
  BombForce = properties.value("bombForce", BombForce);
  bombPtName = properties.value("bombPt", bombPtName);
}

void BombEffect::OnAwake() {
  MonoExtension::OnAwake();
  engine::Transform& root = GetTransform();
  // The centre is found in a pass of its own, so that the next loop can leave it out wherever it
  // stands among the children.
  for (engine::Transform* child : root.Children()) {
    if (child->GetSceneObject().Name() == bombPtName) BombPtObject = &child->GetSceneObject();
  }
  for (engine::Transform* child : root.Children()) {
    engine::SceneObject& piece = child->GetSceneObject();
    if (&piece == BombPtObject) continue;
    gos.push_back(&piece);
    goTrans.push_back(child);
    rigidbodies.push_back(piece.GetComponent<engine::Rigidbody>());
    renderers.push_back(piece.GetComponent<engine::Renderer>());
    originPts.push_back(child->LocalPosition());
    originScales.push_back(child->LocalScale());
  }
}

void BombEffect::OnBecameEnable() {
  MonoExtension::OnBecameEnable();
  ResetObjects();
  // A routine left from an earlier enabling would otherwise despawn the object in the middle of
  // this one.
  StopRoutine(kRoutine);
  StartRoutine(BombRoutine(), kRoutine);
}

void BombEffect::ResetObjects() {
  for (std::size_t i = 0; i < goTrans.size(); ++i) {
    // The shrink must end before the scale is restored, or it would go on pulling the piece
    // towards zero.
    engine::Tweens::Kill(gos[i]);
    goTrans[i]->SetLocalPosition(originPts[i]);
    goTrans[i]->SetLocalScale(originScales[i]);
  }
}

void BombEffect::ChangeMaterial(const engine::MaterialPtr& m) {
  for (engine::Renderer* r : renderers) {
    if (r) r->SetSharedMaterial(m);
  }
}

engine::Routine BombEffect::BombRoutine() {
  co_await engine::WaitForEndOfFrame{};
  const glm::vec3 centre = BombPtObject ? BombPtObject->GetTransform().Position() : GetTransform().Position();
  const glm::vec3 blast = centre + RandomOnUnitSphere() * 0.5f;
  for (std::size_t i = 0; i < gos.size(); ++i) {
    engine::Tweens::Scale(*goTrans[i], glm::vec3(0.0f), 0.8f);
    engine::Rigidbody* body = rigidbodies[i];
    if (!body) continue;
    // Speed left from the last blast would add to the new impulse.
    body->SetVelocity(glm::vec3(0.0f));
    const glm::vec3 away = goTrans[i]->Position() - centre;
    const float length = glm::length(away);
    // A piece exactly on the centre has no direction, and dividing by its zero length would give
    // NaN; it flies along negative z instead.
    const glm::vec3 direction = length > 0.0f ? away / length : glm::vec3(0.0f, 0.0f, -1.0f);
    // The push points away from the centre but acts at the shifted blast point, so pieces also
    // spin. With a BombForce of 300 its strength lies between 300 and 450.
    body->AddForceAtPosition(direction * BombForce * engine::Random::Range(1.0f, 1.5f), blast,
                             engine::ForceMode::Impulse);
  }
  // Slightly longer than the 0.8 s shrink, so the pieces are gone before the object is.
  co_await engine::WaitForSeconds{0.85f};
  TamberGameFramework::PoolManager::Get()->Despawn(&GetSceneObject());
}

}  // namespace huebox
