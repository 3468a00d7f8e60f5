// Cost of one physics step on the largest level's worth of colliders: 345
// trigger cells (a 17 x 25 grid inside its border), the border walls and a
// few obstacles, one driven cube and 20 patrolling enemy triggers; and of one
// while some of the cells rise.
//
//   build/release/bench/physics/bench_physics
// prints the median over repetitions of the time per step.
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <vector>

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/tween/Tweens.h"

namespace {

constexpr int kWidth = 17;
constexpr int kHeight = 25;
constexpr float kStep = 0.02f;

class ContactCounter : public engine::Component {
 public:
  int count = 0;

 protected:
  void OnTriggerEnter(engine::Collider&) override { ++count; }
  void OnCollisionEnter(const engine::Collision&) override { ++count; }
};

// Drives the cube as the game does: a steady speed, turning when a wall stops it.
class CubeDriver : public engine::Component {
 protected:
  void FixedUpdate() override {
    auto* body = GetSceneObject().GetComponent<engine::Rigidbody>();
    if (glm::length(body->Velocity()) < 0.1f) direction = (direction + 1) % 4;
    static const glm::vec3 kDirections[] = {{1, 0, 0}, {0, 1, 0}, {-1, 0, 0}, {0, -1, 0}};
    body->SetVelocity(kDirections[direction] * 7.0f);
  }

 private:
  int direction = 0;
};

engine::SceneObject* Box(engine::Transform* parent, const char* name, const glm::vec3& position, const glm::vec3& scale,
                         bool trigger) {
  engine::SceneObject* object = engine::SceneObject::Create(name);
  object->GetTransform().SetParent(parent, false);
  object->GetTransform().SetLocalPosition(position);
  object->GetTransform().SetLocalScale(scale);
  object->AddComponent<engine::BoxCollider>()->SetIsTrigger(trigger);
  return object;
}

struct Level {
  std::unique_ptr<engine::World> world = std::make_unique<engine::World>();
  engine::PhysicsWorld* physics = nullptr;
  std::vector<engine::SceneObject*> enemies;

  explicit Level(int enemyCount) {
    world->MakeCurrent();
    physics = &world->GetOrAddSystem<engine::PhysicsWorld>();
    engine::SceneObject* root = engine::SceneObject::Create("Level");
    engine::Transform* parent = &root->GetTransform();
    for (int x = 1; x < kWidth - 1; ++x) {
      for (int y = 1; y < kHeight - 1; ++y) {
        Box(parent, "Cell", {float(x), float(y), 2.0f}, {1, 1, 1}, true)->SetTag("Cell");
      }
    }
    const float w = kWidth, h = kHeight;
    Box(parent, "Wall", {0, (h - 1) / 2, 2}, {1, h, 1}, false);
    Box(parent, "Wall", {w - 1, (h - 1) / 2, 2}, {1, h, 1}, false);
    Box(parent, "Wall", {(w - 1) / 2, 0, 2}, {w, 1, 1}, false);
    Box(parent, "Wall", {(w - 1) / 2, h - 1, 2}, {w, 1, 1}, false);
    Box(parent, "Wall", {(w - 1) / 2, (h - 1) / 2, 2}, {3, 1, 1}, false);  // an obstacle row

    engine::SceneObject* cube = Box(parent, "Player", {8, 1, 1.8f}, {1, 1, 1}, false);
    auto* body = cube->AddComponent<engine::Rigidbody>();
    body->SetUseGravity(false);
    body->SetLinearFactor({1, 1, 0});
    body->SetAngularFactor({0, 0, 0});
    body->SetCanSleep(false);
    cube->AddComponent<CubeDriver>();
    cube->AddComponent<ContactCounter>();

    for (int i = 0; i < enemyCount; ++i) {
      engine::SceneObject* enemy =
          Box(parent, "Enemy", {float(2 + i % 12), float(3 + i), 2.0f}, glm::vec3(0.96f), true);
      enemy->AddComponent<engine::Rigidbody>()->SetIsKinematic(true);
      enemy->AddComponent<ContactCounter>();
      enemies.push_back(enemy);
    }
  }
  // Each enemy along its row, as its patrol tween would put it at time t.
  void MoveEnemies(float t) {
    for (std::size_t i = 0; i < enemies.size(); ++i) {
      glm::vec3 p = enemies[i]->GetTransform().LocalPosition();
      p.x = 7.0f + 5.0f * std::sin(t * 0.4f + float(i));
      enemies[i]->GetTransform().SetLocalPosition(p);
    }
  }
};

// The physics system's step alone (argument: the number of enemies); the enemies are moved by code before it, as tweens
// would.
void BM_PhysicsStep(benchmark::State& state) {
  Level level(int(state.range(0)));
  long long step = 0;
  for (auto _ : state) {
    const float t = float(step++) * kStep;
    level.MoveEnemies(t);
    level.physics->OnFixedStep(kStep);
  }
  state.counters["colliders"] = double(level.physics->ColliderCount());
  state.counters["touching"] = double(level.physics->TouchingPairCount());
}
BENCHMARK(BM_PhysicsStep)->Arg(20)->Arg(0)->Repetitions(15)->ReportAggregatesOnly(true)->Unit(benchmark::kMicrosecond);

// A step while a claimed region's cells rise (argument: how many), as their
// height tweens move them every step for a while, with the enemies moving too.
void BM_PhysicsStepWithRisingCells(benchmark::State& state) {
  Level level(20);
  std::vector<engine::Transform*> cells;
  for (engine::Transform* child : level.enemies.front()->GetTransform().Parent()->Children()) {
    if (child->GetSceneObject().CompareTag("Cell") && int(cells.size()) < state.range(0)) cells.push_back(child);
  }
  long long step = 0;
  for (auto _ : state) {
    const float t = float(step++) * kStep;
    level.MoveEnemies(t);
    const float height = 2.0f - 0.3f * float(step % 8) / 8.0f;
    for (engine::Transform* cell : cells) {
      glm::vec3 p = cell->LocalPosition();
      p.z = height;
      cell->SetLocalPosition(p);
    }
    level.physics->OnFixedStep(kStep);
  }
}
BENCHMARK(BM_PhysicsStepWithRisingCells)
    ->Arg(40)
    ->Arg(200)
    ->Repetitions(15)
    ->ReportAggregatesOnly(true)
    ->Unit(benchmark::kMicrosecond);

// A whole frame of 0.02 s (one fixed step) with the enemies on endless patrol tweens.
void BM_FrameWithPatrols(benchmark::State& state) {
  Level level(20);
  for (std::size_t i = 0; i < level.enemies.size(); ++i) {
    engine::Transform& t = level.enemies[i]->GetTransform();
    engine::Sequence patrol = engine::Tweens::CreateSequence();
    const float start = t.LocalPosition().x;
    patrol.Append(engine::Tweens::MoveLocalX(t, start + 3, 1.5f).SetEase(engine::Ease::Linear))
        .Append(engine::Tweens::MoveLocalX(t, start, 1.5f).SetEase(engine::Ease::Linear))
        .Append(engine::Tweens::MoveLocalX(t, start - 1, 0.5f).SetEase(engine::Ease::Linear))
        .Append(engine::Tweens::MoveLocalX(t, start, 0.5f).SetEase(engine::Ease::Linear));
    patrol.SetLoops(-1);
  }
  for (auto _ : state) level.world->Step(kStep);
}
BENCHMARK(BM_FrameWithPatrols)->Repetitions(15)->ReportAggregatesOnly(true)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
