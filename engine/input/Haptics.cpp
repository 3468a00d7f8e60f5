// Vibration requests: the sink, or the world's gamepads.
#include "engine/input/Haptics.h"

#include "engine/core/World.h"
#include "engine/input/Input.h"

namespace engine {

// Counts each vibration request, then passes it to the sink if one is set, otherwise to
// RumbleGamepads.
Haptics* Haptics::Current() {
  World* world = World::CurrentOrNull();
  return world ? &world->GetOrAddSystem<Haptics>() : nullptr;
}

bool Haptics::Vibrate(const VibrationRequest& request) {
  ++requests;
  return sink ? sink(request) : RumbleGamepads(request);
}

bool Haptics::RumbleGamepads(const VibrationRequest& request) const {
  World* world = World::CurrentOrNull();
  // With no world or no input system the answer is false, the same as when no gamepad rumbles.
  Input* input = world ? world->GetSystem<Input>() : nullptr;
  return input && input->RumbleAll(request.strength, request.strength, request.milliseconds) > 0;
}

}  // namespace engine
