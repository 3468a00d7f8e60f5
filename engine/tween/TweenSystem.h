// Plays the world's tweens once a frame, after Update and the frame routines,
// on game time or real time as each tween asks. Tweens made while it plays
// start at the next frame; a tween whose linked object is gone ends unplayed.
#pragma once

#include <cstddef>
#include <memory>
#include <vector>

#include "engine/core/EngineSystem.h"

namespace engine {

class SceneObject;

struct TweenNode;

class TweenSystem final : public EngineSystem {
 public:
  TweenSystem() = default;
  ~TweenSystem() override;

  void OnAfterUpdate() override;
  // Advances every tween by these frame times; OnAfterUpdate passes the clock's.
  void Advance(float gameDelta, float realDelta);

  void Add(std::shared_ptr<TweenNode> node);
  int Kill(const SceneObject* target, bool complete);
  std::size_t ActiveCount() const;

 private:
  std::vector<std::shared_ptr<TweenNode>> tweens;
};

}  // namespace engine
