// Cost of one tween update with 1,000 running tweens, and of the short
// tweens a closing trail makes for its cells.
//
//   build/release/bench/tween/bench_tween
// prints the median over repetitions of the time per frame.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/tween/TweenSystem.h"
#include "engine/tween/Tweens.h"

namespace {

// Measures TweenSystem::Advance under two steady loads, one of single moves and one of sequences.
// Each benchmark fills a world of its own before the timed loop, so creating tweens is not
// measured. All loops are endless, which keeps the load the same however many iterations the
// library runs.
constexpr int kTweens = 1000;
constexpr float kFrame = 1.0f / 60.0f;

// 1,000 endless back-and-forth moves of 1,000 objects.
void BM_TransformTweens(benchmark::State& state) {
  engine::World world;
  world.MakeCurrent();
  auto& system = world.GetOrAddSystem<engine::TweenSystem>();
  for (int i = 0; i < kTweens; ++i) {
    engine::SceneObject* object = engine::SceneObject::Create("Mover");
    // The remainders spread the targets over a 17 x 25 grid and the durations from 0.5 to 2.0 s in
    // steps of 0.25, so the tweens don't all turn round in the same frame.
    engine::Tweens::MoveLocal(object->GetTransform(), {float(i % 17), float(i % 25), 2.0f}, 0.5f + float(i % 7) * 0.25f)
        .SetLoops(-1, engine::LoopType::Yoyo);
  }
  for (auto _ : state) system.Advance(kFrame, kFrame);
  state.counters["tweens"] = double(system.ActiveCount());
}
BENCHMARK(BM_TransformTweens)->Repetitions(15)->ReportAggregatesOnly(true)->Unit(benchmark::kMicrosecond);

// 250 four-leg patrol sequences: 1,000 legs, of which 250 play at a time.
void BM_PatrolSequences(benchmark::State& state) {
  engine::World world;
  world.MakeCurrent();
  auto& system = world.GetOrAddSystem<engine::TweenSystem>();
  for (int i = 0; i < kTweens / 4; ++i) {
    engine::SceneObject* object = engine::SceneObject::Create("Enemy");
    engine::Transform& t = object->GetTransform();
    engine::Sequence patrol = engine::Tweens::CreateSequence();
    // One round lasts 1.5 + 1.5 + 1 + 1 = 5 s, or 300 frames, and ends at x = 0.
    patrol.Append(engine::Tweens::MoveLocalX(t, 3, 1.5f).SetEase(engine::Ease::Linear))
        .Append(engine::Tweens::MoveLocalX(t, 0, 1.5f).SetEase(engine::Ease::Linear))
        .Append(engine::Tweens::MoveLocalX(t, -2, 1.0f).SetEase(engine::Ease::Linear))
        .Append(engine::Tweens::MoveLocalX(t, 0, 1.0f).SetEase(engine::Ease::Linear));
    patrol.SetLoops(-1);
  }
  for (auto _ : state) system.Advance(kFrame, kFrame);
  state.counters["sequences"] = double(system.ActiveCount());
}
BENCHMARK(BM_PatrolSequences)->Repetitions(15)->ReportAggregatesOnly(true)->Unit(benchmark::kMicrosecond);

// A trail closing over 120 cells: each cell sinks for 0.15 s and changes its
// colour after it, two short tweens made at once; measured from their making
// to the frame after the last ends, per cell.
void BM_ClaimBurst(benchmark::State& state) {
  constexpr int kCells = 120;
  engine::World world;
  world.MakeCurrent();
  auto& system = world.GetOrAddSystem<engine::TweenSystem>();
  std::vector<engine::SceneObject*> cells;
  for (int i = 0; i < kCells; ++i) cells.push_back(engine::SceneObject::Create("Cell"));
  int calls = 0;
  for (auto _ : state) {
    for (engine::SceneObject* cell : cells) {
      engine::Tweens::MoveLocalZ(cell->GetTransform(), 2.0f, 0.15f);
      engine::Tweens::DelayedCall(0.15f, [&calls] { ++calls; }).SetLink(cell);
    }
    while (system.ActiveCount() > 0) system.Advance(kFrame, kFrame);
  }
  benchmark::DoNotOptimize(calls);
  state.SetItemsProcessed(state.iterations() * kCells);
}
BENCHMARK(BM_ClaimBurst)->Repetitions(15)->ReportAggregatesOnly(true)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
