// Delivers the game-services answers on the main thread, once a frame.
#pragma once

#include "engine/core/EngineSystem.h"

namespace engine::social {

class SocialSystem final : public EngineSystem {
 public:
  void OnAfterUpdate() override;
};

}  // namespace engine::social
