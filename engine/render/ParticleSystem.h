// A burst of small pieces that fly out from the object and fade: on Play it
// emits BurstCount particles in random directions; each flies at StartSpeed,
// slows by Drag, falls by GravityModifier and shrinks and fades out over its
// lifetime. When the last one has faded (and Duration has passed) the system
// stops and calls OnParticleSystemStopped() on every component of its object.
// A ParticleSystemRenderer on the same object draws the pieces. Simulation is
// independent of GL, so effects stop on time headless too.
#pragma once

#include <cstdint>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/render/Color.h"

namespace engine {

struct Particle {
  glm::vec3 position{0.0f};
  glm::vec3 velocity{0.0f};
  glm::vec3 axis{0.0f, 1.0f, 0.0f};
  float angle = 0.0f;         // degrees about axis
  float angularSpeed = 0.0f;  // degrees per second
  float age = 0.0f;
  float lifetime = 1.0f;
  float size = 1.0f;
};

class ParticleSystem : public Component {
 public:
  void Play();
  // Stops emitting and removes the pieces; reports the stop when it was playing.
  void Stop();
  void Clear() { particles.clear(); }
  bool IsPlaying() const { return playing; }
  bool IsAlive() const { return playing || !particles.empty(); }
  int ParticleCount() const { return int(particles.size()); }
  const std::vector<Particle>& Particles() const { return particles; }
  // Advances by dt seconds (Update does this with the frame's game time).
  void Simulate(float dt);

  float Duration() const { return duration; }
  void SetDuration(float value) { duration = value; }
  float StartLifetime() const { return startLifetime; }
  void SetStartLifetime(float value) { startLifetime = value; }
  float StartSpeed() const { return startSpeed; }
  void SetStartSpeed(float value) { startSpeed = value; }
  float StartSize() const { return startSize; }
  void SetStartSize(float value) { startSize = value; }
  const engine::Color& StartColor() const { return startColor; }
  void SetStartColor(const engine::Color& value) { startColor = value; }
  int BurstCount() const { return burstCount; }
  void SetBurstCount(int value) { burstCount = value < 0 ? 0 : value; }
  float GravityModifier() const { return gravityModifier; }
  void SetGravityModifier(float value) { gravityModifier = value; }
  float Drag() const { return drag; }
  void SetDrag(float value) { drag = value; }
  bool PlayOnAwake() const { return playOnAwake; }
  void SetPlayOnAwake(bool value) { playOnAwake = value; }
  bool Loop() const { return loop; }
  void SetLoop(bool value) { loop = value; }
  void SetRandomSeed(std::uint32_t seed) { randomState = seed ? seed : 1u; }

  // "duration", "startLifetime", "startSpeed", "startSize", "startColor",
  // "burstCount", "gravityModifier", "drag", "playOnAwake", "loop".
  void Deserialize(const nlohmann::json& properties) override;

 protected:
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

 private:
  float NextUnit();  // [0, 1), the system's own generator: effects never move the game's shared one
  void Emit();
  void ReportStopped();

  float duration = 1.0f;
  float startLifetime = 0.8f;
  float startSpeed = 6.0f;
  float startSize = 0.3f;
  engine::Color startColor = engine::Color::White();
  int burstCount = 24;
  float gravityModifier = 0.0f;
  float drag = 2.0f;
  bool playOnAwake = true;
  bool loop = false;

  bool playing = false;
  bool burstPending = false;
  float elapsed = 0.0f;
  std::vector<Particle> particles;
  std::uint32_t randomState = 0x9E3779B9u;
};

}  // namespace engine
