// Where framework pieces below the audio service send one-shot sound effects:
// the audio service installs itself here while it lives.
#pragma once

#include <functional>

#include "engine/audio/AudioClip.h"

namespace TamberGameFramework {

class SfxOutput {
 public:
  using Player = std::function<void(const engine::AudioClipPtr&)>;
  static void Install(Player player);
  static void Uninstall();
  // False when nothing is installed.
  static bool Play(const engine::AudioClipPtr& clip);
};

}  // namespace TamberGameFramework
