#include "engine/tween/TweenSystem.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/tween/TweenNode.h"

namespace engine {
namespace {

constexpr double kEndTolerance = 1e-6;  // seconds

template <class Call>
void Guarded(Call&& call) {
  try {
    call();
  } catch (const std::exception& error) {
    Debug::LogException(error);
  } catch (...) {
    Debug::LogError("Tween: unknown exception in a tween callback");
  }
}

}  // namespace

TweenSystem::~TweenSystem() = default;

void TweenSystem::OnAfterUpdate() {
  const Clock& clock = World::Current().GetClock();
  Advance(clock.DeltaTime(), clock.UnscaledDeltaTime());
}

void TweenSystem::Advance(float gameDelta, float realDelta) {
  const std::size_t count = tweens.size();  // tweens made from here on start next frame
  for (std::size_t i = 0; i < count; ++i) {
    // Owned by the list until the sweep below, even if a callback grows it.
    TweenNode* node = tweens[i].get();
    if (node->parent || node->Ended() || node->paused) continue;
    if (node->linked && !node->link) {
      node->killed = true;
      continue;
    }
    node->elapsed += node->time == TweenTime::Real ? realDelta : gameDelta;
    // Frame times are floats: fifty frames of 0.02 s add up to a hair under 1 s,
    // and a one-second tween must still end on that frame.
    if (!node->Endless() && node->elapsed + kEndTolerance + node->Total() * 1e-7 >= node->Total()) {
      node->elapsed = std::max(node->elapsed, node->Total());
    }
    Guarded([&] { node->Goto(node->elapsed); });
    if (!node->Ended() && !node->Endless() && node->elapsed >= node->Total()) {
      node->completed = true;
      if (node->onComplete) Guarded([&] { node->onComplete(); });
    }
  }
  std::erase_if(tweens, [](const auto& node) { return node->parent || node->Ended(); });
}

void TweenSystem::Add(std::shared_ptr<TweenNode> node) { tweens.push_back(std::move(node)); }

int TweenSystem::Kill(const SceneObject* target, bool complete) {
  int killed = 0;
  for (const auto& node : tweens) {
    if (!target || node->parent || node->Ended() || node->link.Get() != target) continue;
    Tween(node).Kill(complete);
    ++killed;
  }
  return killed;
}

std::size_t TweenSystem::ActiveCount() const {
  return std::size_t(
      std::count_if(tweens.begin(), tweens.end(), [](const auto& node) { return !node->parent && !node->Ended(); }));
}

}  // namespace engine
