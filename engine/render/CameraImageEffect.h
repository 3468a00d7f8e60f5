// A component on a camera that processes the camera's whole image: the camera
// then draws into a temporary texture, each enabled effect turns its source
// into its destination in turn, and the last one writes the frame.
#pragma once

#include <memory>

#include "engine/render/Texture.h"

namespace engine {

class ICameraImageEffect {
 public:
  virtual ~ICameraImageEffect() = default;
  // False skips the effect this frame (a disabled component).
  virtual bool ImageEffectActive() const = 0;
  // destination null: the frame itself.
  virtual void OnRenderImage(const std::shared_ptr<RenderTexture>& source,
                             const std::shared_ptr<RenderTexture>& destination) = 0;
};

}  // namespace engine
