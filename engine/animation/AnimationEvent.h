// An event placed at a time within an animation clip, and the interface of the
// components that receive them. When the play head of an animator crosses an
// event, the animator hands a copy to every receiver on its scene object.
#pragma once

#include <string>

#include "engine/core/Object.h"
#include "engine/core/WeakRef.h"

namespace engine {

struct AnimationEvent {
  float time = 0.0f;  // seconds into the clip
  std::string functionName;
  std::string stringParameter;
  int intParameter = 0;
  float floatParameter = 0.0f;
  WeakRef<Object> objectReferenceParameter;
  // False: nobody answering the event is not worth a warning.
  bool messageRequiresReceiver = true;
};

class IAnimationEventReceiver {
 public:
  virtual ~IAnimationEventReceiver() = default;
  // True when this receiver answers events of that function name.
  virtual bool ReceiveAnimationEvent(AnimationEvent& evt) = 0;
};

}  // namespace engine
