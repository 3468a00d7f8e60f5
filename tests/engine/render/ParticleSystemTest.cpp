// Particle bursts: emission where the object stands, fading, and the stop report.
#include <gtest/gtest.h>

#include "engine/core/SceneObject.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/ParticleSystemRenderer.h"
#include "tests/support/TestWorld.h"

namespace {

// Plays particle bursts by stepping a world and checks where the pieces start, how their draw
// items change and when the stop is reported. The fixture prepares an inactive object with a
// system, its renderer and two probes that count stop calls. Each test activates the object
// itself, steps the world and reads the counts.
struct StopProbe : engine::Component {
  int stops = 0;
  void OnParticleSystemStopped() override { ++stops; }
};

struct Burst : ::testing::Test {
  testing_support::TestWorld tw;
  engine::SceneObject* object = engine::SceneObject::Create("Fx");
  engine::ParticleSystem* system = nullptr;
  StopProbe* probe = nullptr;
  StopProbe* second = nullptr;
  void SetUp() override {
    // Kept inactive during setup so that play on awake starts with the count, duration and
    // lifetime set below.
    object->SetActive(false);
    system = object->AddComponent<engine::ParticleSystem>();
    system->SetBurstCount(12);
    system->SetDuration(0.5f);
    system->SetStartLifetime(1.0f);
    object->AddComponent<engine::ParticleSystemRenderer>();
    probe = object->AddComponent<StopProbe>();
    second = object->AddComponent<StopProbe>();
  }
};

TEST_F(Burst, EmitsFromWhereTheObjectIsPlacedAfterActivation) {
  object->SetActive(true);  // plays on activation, as a pooled effect does
  // Moved after activation but before the first step. Particles emitted during activation would
  // sit near the origin, about 7.9 units away, and miss the 1.0 bound.
  object->GetTransform().SetPosition({5, 6, -1});
  tw.Step();
  ASSERT_EQ(system->ParticleCount(), 12);
  for (const auto& p : system->Particles()) {
    EXPECT_LT(glm::distance(p.position, glm::vec3(5, 6, -1)), 1.0f);
  }
}

TEST_F(Burst, PiecesFlyOutAndFadeThenEveryComponentHearsTheStop) {
  object->SetActive(true);
  tw.Step();
  std::vector<engine::DrawItem> first;
  object->GetComponent<engine::ParticleSystemRenderer>()->CollectDrawItems(first);
  ASSERT_EQ(first.size(), 12u);
  tw.Step(20);
  std::vector<engine::DrawItem> later;
  object->GetComponent<engine::ParticleSystemRenderer>()->CollectDrawItems(later);
  ASSERT_FALSE(later.empty());
  EXPECT_LT(later[0].color.a, first[0].color.a);
  // Column 3 of the model matrix is the translation. The object is never moved, so its length
  // tells how far the piece has flown.
  EXPECT_GT(glm::length(glm::vec3(later[0].model[3])), glm::length(glm::vec3(first[0].model[3])));
  EXPECT_EQ(probe->stops, 0);
  tw.Step(60);  // lifetime at most 1 s
  EXPECT_FALSE(system->IsAlive());
  EXPECT_EQ(probe->stops, 1);
  EXPECT_EQ(second->stops, 1);
  tw.Step(10);
  EXPECT_EQ(probe->stops, 1);  // reported once per play
}

TEST_F(Burst, ReplayingAfterReactivationReportsAgain) {
  object->SetActive(true);
  tw.Step(90);
  ASSERT_EQ(probe->stops, 1);
  object->SetActive(false);
  object->SetActive(true);
  EXPECT_TRUE(system->IsPlaying());
  tw.Step(90);
  EXPECT_EQ(probe->stops, 2);
}

TEST_F(Burst, StoppingByHandReportsAndClears) {
  system->SetPlayOnAwake(false);
  object->SetActive(true);
  tw.Step();
  EXPECT_FALSE(system->IsAlive());
  system->Stop();
  EXPECT_EQ(probe->stops, 0);  // it was not playing
  system->Play();
  tw.Step();
  // No step follows, so clearing the particles and reporting the stop must both happen inside this
  // call.
  system->Stop();
  EXPECT_EQ(system->ParticleCount(), 0);
  EXPECT_EQ(probe->stops, 1);
}

}  // namespace
