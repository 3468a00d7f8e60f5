// Burst emission, simulation and the stop report.
#include "engine/render/ParticleSystem.h"

#include <cmath>
#include <utility>

#include <glm/gtc/constants.hpp>
#include <nlohmann/json.hpp>

#include "engine/core/JsonFields.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"

namespace engine {

// Runs a burst effect on the CPU. Play only arms the burst; the next Simulate with a positive step
// emits it, moves and ages the particles, drops the expired ones and then decides between looping
// and ending. Stop and a natural end both report to the object's components, while OnDisable
// clears the same state silently.
float ParticleSystem::NextUnit() {
  // xorshift32: cheap, and private to this system.
  randomState ^= randomState << 13;
  randomState ^= randomState >> 17;
  randomState ^= randomState << 5;
  // The top 24 bits fit a float exactly, so the largest result is 16777215 / 16777216, still below
  // 1.
  return float(randomState >> 8) / float(1u << 24);
}

void ParticleSystem::Play() {
  // Calling this while already playing keeps the clock and the live particles; the new burst joins
  // them.
  if (!playing) elapsed = 0.0f;
  playing = true;
  // Emitted at the first simulation step, from wherever the object stands by
  // then: pooled effects are placed after they are activated.
  burstPending = true;
}

void ParticleSystem::Emit() {
  const glm::vec3 origin = GetTransform().Position();
  for (int i = 0; i < burstCount; ++i) {
    // A uniform direction on the sphere.
    const float z = NextUnit() * 2.0f - 1.0f;
    const float phi = NextUnit() * glm::two_pi<float>();
    // The radius of the sphere's slice at height z: z = 0.6 gives r = 0.8, so the direction has
    // length 1.
    const float r = std::sqrt(std::max(0.0f, 1.0f - z * z));
    const glm::vec3 direction(r * std::cos(phi), r * std::sin(phi), z);
    Particle p;
    p.position = origin;
    p.velocity = direction * startSpeed * (0.5f + 0.5f * NextUnit());
    // Three draws of 0.5 would make a zero vector, which cannot be normalized; the small offset
    // avoids that.
    p.axis = glm::normalize(glm::vec3(NextUnit() - 0.5f, NextUnit() - 0.5f, NextUnit() - 0.5f) + 1e-4f);
    p.angle = NextUnit() * 360.0f;
    p.angularSpeed = (NextUnit() - 0.5f) * 720.0f;
    // Between 70% and 100% of the set lifetime: 0.8 gives 0.56 to 0.8 seconds.
    p.lifetime = startLifetime * (0.7f + 0.3f * NextUnit());
    p.size = startSize * (0.6f + 0.4f * NextUnit());
    particles.push_back(p);
  }
}

void ParticleSystem::Stop() {
  // Read before the state is cleared, because IsAlive depends on it; stopping an idle system
  // reports nothing.
  const bool wasAlive = IsAlive();
  playing = false;
  burstPending = false;
  particles.clear();
  if (wasAlive) ReportStopped();
}

void ParticleSystem::Simulate(float dt) {
  if (!IsAlive() || dt <= 0.0f) return;
  if (std::exchange(burstPending, false)) Emit();
  const glm::vec3 gravity(0.0f, -9.81f * gravityModifier, 0.0f);
  // Exponential decay makes the damping independent of the frame rate: two half steps multiply to
  // the same factor as one whole step.
  const float damping = std::exp(-drag * dt);
  for (Particle& p : particles) {
    p.age += dt;
    p.velocity = p.velocity * damping + gravity * dt;
    p.position += p.velocity * dt;
    p.angle += p.angularSpeed * dt;
  }
  std::erase_if(particles, [](const Particle& p) { return p.age >= p.lifetime; });
  if (!playing) return;
  elapsed += dt;
  if (elapsed < duration) return;
  if (loop) {
    // Keeps the overshoot, so 1.25 with a duration of 1 continues from 0.25. A step spanning
    // several durations still emits one burst, and the lower bound avoids a division by zero.
    elapsed = std::fmod(elapsed, std::max(duration, 1e-3f));
    Emit();
    return;
  }
  if (particles.empty()) {
    // Cleared before the report, so a handler that calls Play again is not undone.
    playing = false;
    ReportStopped();
  }
}

void ParticleSystem::ReportStopped() {
  const auto components = GetSceneObject().Components();
  for (const auto& c : components) {
    if (c->IsDestroyed()) continue;
    // A handler that throws is logged, and the remaining components still get their call.
    try {
      c->OnParticleSystemStopped();
    } catch (const std::exception& error) {
      Debug::LogException(error);
    }
  }
}

void ParticleSystem::OnEnable() {
  if (playOnAwake) Play();
}

void ParticleSystem::OnDisable() {
  playing = false;
  burstPending = false;
  particles.clear();
}

void ParticleSystem::Update() { Simulate(Time::DeltaTime()); }

void ParticleSystem::Deserialize(const nlohmann::json& p) {
  const auto [durationField, lifetimeField, speedField, sizeField, colorField, burstField, gravityField, dragField,
              playField, loopField] = FindFields<10>(p, {"duration", "startLifetime", "startSpeed", "startSize",
                                                         "startColor", "burstCount", "gravityModifier", "drag",
                                                         "playOnAwake", "loop"});
  if (durationField) duration = durationField->get<float>();
  if (lifetimeField) startLifetime = lifetimeField->get<float>();
  if (speedField) startSpeed = speedField->get<float>();
  if (sizeField) startSize = sizeField->get<float>();
  if (colorField) startColor = ColorFromJson(*colorField, startColor);
  // Goes through the setter so that a negative count becomes 0.
  SetBurstCount(burstField ? burstField->get<int>() : burstCount);
  if (gravityField) gravityModifier = gravityField->get<float>();
  if (dragField) drag = dragField->get<float>();
  if (playField) playOnAwake = playField->get<bool>();
  if (loopField) loop = loopField->get<bool>();
}

}  // namespace engine
