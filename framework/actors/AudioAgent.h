// The agent that plays its actor's sound effects through the audio service.
#pragma once

#include <string>

#include "framework/actors/Agent.h"

namespace TamberGameFramework {

class AudioAgent : public Agent {
 public:
  // Nothing is played when the clip cannot be loaded.
  void PlaySfx(const std::string& audioName, const std::string& packageName);
};

}  // namespace TamberGameFramework
