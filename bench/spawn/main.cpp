// What making a level's cells costs: the largest level's 425 cells cloned
// from the game's cell prefab through the object pool, then woken (their
// components' start of life, the physics and the skin subscription) as they
// join the level, in a fresh world each time as at a level's first attempt.
//
//   build/release/bench/spawn/bench_spawn
// prints the median time per cell of the two steps, and of both together.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "engine/assets/Resources.h"
#include "engine/core/Prefab.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "game/app/GameComponents.h"

namespace {

constexpr int kCells = 425;  // a 17 x 25 level's interior

struct Level {
  std::unique_ptr<engine::World> world = std::make_unique<engine::World>();
  engine::PrefabPtr cell;
  engine::SceneObject* root = nullptr;
  engine::SceneObject* asleep = nullptr;  // inactive, as the pool's root is
  std::vector<engine::SceneObject*> clones;

  Level() {
    world->MakeCurrent();
    huebox::RegisterGameComponents();
    cell = engine::Resources::Load<engine::Prefab>("Objects/Cell");
    root = world->CreateObject("Level");
    asleep = world->CreateObject("ObjectPool");
    asleep->SetActive(false);
    clones.reserve(kCells);
  }
  void Clone() {
    for (int i = 0; i < kCells; ++i) clones.push_back(world->Instantiate(cell, &asleep->GetTransform(), false));
  }
  void Wake() {
    for (int i = 0; i < kCells; ++i) {
      clones[std::size_t(i)]->GetTransform().SetParent(&root->GetTransform(), false);
      clones[std::size_t(i)]->SetActive(true);
    }
  }
};

enum class Steps { Clone, Wake, Both };

void BM_Cells(benchmark::State& state, Steps steps) {
  for (auto _ : state) {
    state.PauseTiming();
    auto level = std::make_unique<Level>();
    if (steps == Steps::Wake) level->Clone();
    state.ResumeTiming();
    if (steps != Steps::Wake) level->Clone();
    if (steps != Steps::Clone) level->Wake();
    state.PauseTiming();
    level.reset();
    state.ResumeTiming();
  }
  state.SetItemsProcessed(state.iterations() * kCells);
}

}  // namespace

BENCHMARK_CAPTURE(BM_Cells, clone, Steps::Clone)->Unit(benchmark::kMicrosecond)->Iterations(40)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK_CAPTURE(BM_Cells, wake, Steps::Wake)->Unit(benchmark::kMicrosecond)->Iterations(40)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK_CAPTURE(BM_Cells, both, Steps::Both)->Unit(benchmark::kMicrosecond)->Iterations(40)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK_MAIN();
