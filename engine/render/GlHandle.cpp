// The delete calls behind GlHandle.
#include "engine/render/GlHandle.h"

#include <epoxy/gl.h>

namespace engine {

// Picks the delete call by kind because a buffer and a texture can share one number, so a wrong
// kind could delete an unrelated object.
void DeleteGlName(GlKind kind, unsigned name) {
  GLuint n = name;
  switch (kind) {
    case GlKind::Buffer: glDeleteBuffers(1, &n); break;
    case GlKind::VertexArray: glDeleteVertexArrays(1, &n); break;
    case GlKind::Texture: glDeleteTextures(1, &n); break;
    case GlKind::Framebuffer: glDeleteFramebuffers(1, &n); break;
    case GlKind::Renderbuffer: glDeleteRenderbuffers(1, &n); break;
    case GlKind::Program: glDeleteProgram(n); break;
    // A shader still attached to a program is only marked here and goes once detached.
    case GlKind::Shader: glDeleteShader(n); break;
  }
}

}  // namespace engine
