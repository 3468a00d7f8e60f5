// The GL backend's render targets as other passes bind and sample them.
#include <epoxy/gl.h>

#include "engine/render/GlBackend.h"

namespace engine {

bool GlBackend::BindTarget(const RenderTexture& texture) {
  Target* target = TargetFor(texture);
  if (!target) return false;
  glBindFramebuffer(GL_FRAMEBUFFER, target->framebuffer.Get());
  glViewport(0, 0, texture.Width(), texture.Height());
  return true;
}

unsigned GlBackend::ColorTextureOf(const RenderTexture& texture) {
  const Target* target = TargetFor(texture);
  return target ? target->color.Get() : 0;
}

}  // namespace engine
