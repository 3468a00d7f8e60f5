/*
 * Passes a component's requests on to its owner object and that object's world, with the component
 * itself as the key under which its routines are started and stopped.
 */
#include "engine/core/Component.h"

#include <nlohmann/json.hpp>

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"

namespace engine {

Transform& Component::GetTransform() const { return owner->GetTransform(); }

const std::string& Component::Name() const { return owner->Name(); }

void Component::SetEnabled(bool value) {
  if (enabled == value) return;
  enabled = value;
  // Before it is attached a component just records the flag, as there is no world to tell.
  if (!owner) return;
  if (value && startQueued && !started) owner->GetWorld().startsMayWake = true;  // its start may be due now
  if (!IsDestroyed()) owner->GetWorld().OnComponentEnabledChanged(*this);
}

bool Component::IsActiveAndEnabled() const { return enabled && owner && owner->ActiveInHierarchy(); }

RoutineHandle Component::StartRoutine(Routine routine, std::string name) {
  return owner->GetWorld().Routines().Start(std::move(routine), this, std::move(name));
}

// The handle alone decides, so a routine started by another component stops too.
void Component::StopRoutine(const RoutineHandle& handle) { handle.Stop(); }

void Component::StopRoutine(std::string_view name) { owner->GetWorld().Routines().StopNamed(this, name); }

void Component::StopAllRoutines() { owner->GetWorld().Routines().StopAll(this); }

// Each base hook sets its own bit: a component that overrides just LateUpdate ends up with bits 0
// and 1, value 3.
void Component::FixedUpdate() { emptyFrameHooks |= 1u << unsigned(FrameHook::FixedUpdate); }

void Component::Update() { emptyFrameHooks |= 1u << unsigned(FrameHook::Update); }

void Component::LateUpdate() { emptyFrameHooks |= 1u << unsigned(FrameHook::LateUpdate); }

void Component::Deserialize(const nlohmann::json& /*properties*/) {}

}  // namespace engine
