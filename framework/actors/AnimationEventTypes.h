// What an animation event added through an animation agent stands for, and
// the record that describes one.
#pragma once

#include <string>

namespace TamberGameFramework {

enum eAnimationEventTypes { FUNCTION_CALL = 0, FX = 1, SFX = 2, SKILL = 3, CAMERA_EFFECT = 4 };

struct AnimationFrameEventData {
  float FrameTime = 0.0f;  // seconds into the clip
  int EventType = FUNCTION_CALL;
  std::string EventParameter;
};

}  // namespace TamberGameFramework
