// Move-only owners of OpenGL object names. An empty handle (name 0) is safe to
// move and destroy without a context; a handle that holds a name must be
// destroyed while its context is current, which is why only the GL backend
// keeps them and drops them all before the context goes.
#pragma once

#include <utility>

namespace engine {

enum class GlKind { Buffer, VertexArray, Texture, Framebuffer, Renderbuffer, Program, Shader };

// Deletes one name of the kind; defined next to the GL calls.
void DeleteGlName(GlKind kind, unsigned name);

template <GlKind K>
class GlHandle {
 public:
  GlHandle() = default;
  explicit GlHandle(unsigned name) : name(name) {}
  GlHandle(GlHandle&& other) noexcept : name(std::exchange(other.name, 0u)) {}
  GlHandle& operator=(GlHandle&& other) noexcept {
    if (this != &other) {
      Reset();
      name = std::exchange(other.name, 0u);
    }
    return *this;
  }
  GlHandle(const GlHandle&) = delete;
  GlHandle& operator=(const GlHandle&) = delete;
  ~GlHandle() { Reset(); }

  unsigned Get() const { return name; }
  bool Empty() const { return name == 0; }
  explicit operator bool() const { return name != 0; }
  void Reset() {
    if (name != 0) DeleteGlName(K, std::exchange(name, 0u));
  }
  // Gives up ownership without deleting (for a context that is already gone).
  unsigned Release() { return std::exchange(name, 0u); }

 private:
  unsigned name = 0;
};

using GlBuffer = GlHandle<GlKind::Buffer>;
using GlVertexArray = GlHandle<GlKind::VertexArray>;
using GlTexture = GlHandle<GlKind::Texture>;
using GlFramebuffer = GlHandle<GlKind::Framebuffer>;
using GlRenderbuffer = GlHandle<GlKind::Renderbuffer>;
using GlProgram = GlHandle<GlKind::Program>;
using GlShader = GlHandle<GlKind::Shader>;

}  // namespace engine
