/*
 * Draws one UI draw list with a single shader program and one streamed pair of vertex and index
 * buffers, and also provides a windowless context with a framebuffer to draw into and read back.
 * The renderer builds its GL objects once; each frame it sets its state, uploads the geometry,
 * then walks the commands in order, fetching or refreshing a texture for each. Embedded draws run
 * between commands, so the state is set again after them. The offscreen target must exist before a
 * renderer that uses its context and outlive it.
 */
#include "engine/ui/GlUiRenderer.h"

#include <cstdlib>
#include <cstring>
#include <string>

#include <SDL.h>
#include <epoxy/gl.h>
#include <fmt/format.h>

#include "engine/core/Log.h"

namespace engine::ui {
namespace {

// Bodies kept in the subset that compiles as GLSL 3.30 core and GLSL ES 3.00.
constexpr const char* kVertexBody = R"(
layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform vec2 uScreen;
out vec2 vUv;
out vec4 vColor;
void main() {
  vUv = aUv;
  vColor = aColor;
  gl_Position = vec4(aPosition.x / uScreen.x * 2.0 - 1.0, 1.0 - aPosition.y / uScreen.y * 2.0, 0.0, 1.0);
}
)";

// A white texel leaves the vertex colour unchanged, so plain rectangles, tinted pictures and
// glyphs share this one program.
constexpr const char* kFragmentBody = R"(
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uTexture;
out vec4 fragColor;
void main() {
  fragColor = texture(uTexture, vUv) * vColor;
}
)";

std::string Header() {
  // The string is null without a current context, and the desktop header is then used. ES needs
  // the precision line because its fragment shaders have no default precision for floats.
  const auto* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
  if (version && std::strstr(version, "OpenGL ES")) return "#version 300 es\nprecision highp float;\n";
  return "#version 330 core\n";
}

// Returns 0 on failure, after logging the reason and deleting the shader, so callers have nothing
// to release.
GLuint Compile(GLenum type, const std::string& source) {
  GLuint shader = glCreateShader(type);
  const char* text = source.c_str();
  glShaderSource(shader, 1, &text, nullptr);
  glCompileShader(shader);
  GLint ok = 0;
  glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    char log[1024] = {};
    glGetShaderInfoLog(shader, sizeof log, nullptr, log);
    Debug::LogError(fmt::format("UI shader does not compile: {}", log));
    glDeleteShader(shader);
    return 0;
  }
  return shader;
}

}  // namespace

GlUiRenderer::GlUiRenderer() {
  const std::string header = Header();
  const GLuint vs = Compile(GL_VERTEX_SHADER, header + kVertexBody);
  const GLuint fs = Compile(GL_FRAGMENT_SHADER, header + kFragmentBody);
  if (vs && fs) {
    program = glCreateProgram();
    glAttachShader(program, vs);
    glAttachShader(program, fs);
    glLinkProgram(program);
    GLint ok = 0;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (!ok) {
      char log[1024] = {};
      glGetProgramInfoLog(program, sizeof log, nullptr, log);
      Debug::LogError(fmt::format("UI shader does not link: {}", log));
      glDeleteProgram(program);
      program = 0;
    }
  }
  // Shaders attached to a linked program live on until the program is deleted, so they can be
  // released here on success and failure alike.
  if (vs) glDeleteShader(vs);
  if (fs) glDeleteShader(fs);
  // The buffer names stay 0 on this path, which the destructor relies on to skip them.
  if (!program) return;
  screenLocation = glGetUniformLocation(program, "uScreen");
  glUseProgram(program);
  // The sampler reads texture unit 0, the unit ApplyState makes active.
  glUniform1i(glGetUniformLocation(program, "uTexture"), 0);

  glGenVertexArrays(1, &vao);
  glGenBuffers(1, &vbo);
  glGenBuffers(1, &ibo);
  glBindVertexArray(vao);
  glBindBuffer(GL_ARRAY_BUFFER, vbo);
  // The vertex array records this binding, so binding the array later also brings back the index
  // buffer. The attribute pointers below likewise record the vertex buffer bound when they are
  // set.
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(UiVertex), reinterpret_cast<void*>(offsetof(UiVertex, x)));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(UiVertex), reinterpret_cast<void*>(offsetof(UiVertex, u)));
  glEnableVertexAttribArray(2);
  // Normalised bytes: 255 reaches the shader as 1.0.
  glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(UiVertex),
                        reinterpret_cast<void*>(offsetof(UiVertex, r)));
  glBindVertexArray(0);
}

// Deletes only the textures uploaded from the store; those given through SetExternalTexture remain
// the caller's.
GlUiRenderer::~GlUiRenderer() {
  for (auto& [id, texture] : textures) glDeleteTextures(1, &texture.name);
  if (ibo) glDeleteBuffers(1, &ibo);
  if (vbo) glDeleteBuffers(1, &vbo);
  if (vao) glDeleteVertexArrays(1, &vao);
  if (program) glDeleteProgram(program);
}

// Returns the GL texture for a store id, uploading only on first use or when the revision differs.
// An id without a valid image gets the white texture's picture.
unsigned int GlUiRenderer::Texture(const TextureStore& store, TextureId id) {
  const TextureEntry* entry = store.Get(id);
  if (!entry || !entry->image || !entry->image->Valid()) entry = store.Get(kWhiteTexture);
  GpuTexture& gpu = textures[id];
  // The name is tested too, since a fresh slot holds revision 0 without having any texture.
  if (gpu.name != 0 && gpu.revision == entry->revision) return gpu.name;
  if (gpu.name == 0) glGenTextures(1, &gpu.name);
  glBindTexture(GL_TEXTURE_2D, gpu.name);
  const GLint filter = entry->smooth ? GL_LINEAR : GL_NEAREST;
  // No mipmaps are uploaded, and GL's default minifying filter would need them for the texture to
  // be complete.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, entry->image->width, entry->image->height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
               entry->image->pixels.data());
  gpu.revision = entry->revision;
  return gpu.name;
}

// Sets all the state the draws share, since code running between lists or in embedded draws may
// have changed it.
void GlUiRenderer::ApplyState(const DrawList& list) {
  glViewport(0, 0, list.framebufferWidth, list.framebufferHeight);
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  glEnable(GL_BLEND);
  // Alpha has its own factors so that coverage adds up properly: alpha 0.5 over an empty target
  // gives 0.5, where the colour factors would give 0.25.
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  glEnable(GL_SCISSOR_TEST);
  glUseProgram(program);
  glUniform2f(screenLocation, float(list.framebufferWidth), float(list.framebufferHeight));
  glBindVertexArray(vao);
  glActiveTexture(GL_TEXTURE0);
}

void GlUiRenderer::RenderDrawList(const DrawList& list) {
  if (!program || !list.textures || list.commands.empty()) return;
  ApplyState(list);
  glBindBuffer(GL_ARRAY_BUFFER, vbo);
  glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(list.vertices.size() * sizeof(UiVertex)), list.vertices.data(),
               GL_STREAM_DRAW);
  // Must follow ApplyState, because the index buffer binding goes into whichever vertex array is
  // bound.
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(list.indices.size() * sizeof(std::uint32_t)), list.indices.data(),
               GL_STREAM_DRAW);
  for (const DrawCommand& cmd : list.commands) {
    // An external id with no indices marks the place of an embedded draw, which keeps its order
    // among the quads.
    if (cmd.texture >= kFirstLayerTexture && cmd.indexCount == 0) {
      for (const auto& [id, draw] : list.embeddedDraws) {
        if (id != cmd.texture || !draw) continue;
        // The callback starts with no scissor and without this renderer's vertex array, so it
        // cannot alter the recorded attributes by accident.
        glDisable(GL_SCISSOR_TEST);
        glBindVertexArray(0);
        draw(cmd.clip);
        ApplyState(list);
      }
      continue;
    }
    // Rounds outwards so that partly covered pixels are kept: x 10.4 with width 5.2 becomes 10 to
    // 16.
    const int x0 = int(std::floor(cmd.clip.x)), y0 = int(std::floor(cmd.clip.y));
    const int x1 = int(std::ceil(cmd.clip.x + cmd.clip.width)), y1 = int(std::ceil(cmd.clip.y + cmd.clip.height));
    // GL counts scissor rows from the bottom: in a framebuffer 600 high, a clip from y 10 to 30
    // starts at 570 with height 20. A negative size would be a GL error and leave the previous
    // scissor in force, hence the clamps.
    glScissor(x0, list.framebufferHeight - y1, std::max(0, x1 - x0), std::max(0, y1 - y0));
    const bool external = cmd.texture >= kFirstLayerTexture;
    bool premultiplied = false;
    if (external) {
      const auto found = externalTextures.find(cmd.texture);
      if (found == externalTextures.end()) continue;
      glBindTexture(GL_TEXTURE_2D, found->second.name);
      premultiplied = found->second.premultiplied;
      // The colour already contains its alpha, so multiplying by it again would darken soft edges.
      // The usual factors return after this draw.
      if (premultiplied) glBlendFuncSeparate(GL_ONE, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    } else {
      glBindTexture(GL_TEXTURE_2D, Texture(*list.textures, cmd.texture));
    }
    // The last argument is a byte offset into the index buffer: firstIndex 6 becomes 24.
    glDrawElements(GL_TRIANGLES, GLsizei(cmd.indexCount), GL_UNSIGNED_INT,
                   reinterpret_cast<void*>(std::uintptr_t(cmd.firstIndex) * sizeof(std::uint32_t)));
    if (premultiplied) glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  }
  glBindVertexArray(0);
  glDisable(GL_SCISSOR_TEST);
}

Result<std::unique_ptr<GlOffscreenTarget>> GlOffscreenTarget::Create(int width, int height) {
  if (!std::getenv("SDL_VIDEODRIVER")) SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return Fail(SDL_GetError());
  // The context attributes must be set before the window is created to take effect.
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
  // The window only carries the context; its size has no bearing on the target's, as drawing goes
  // to the framebuffer object.
  SDL_Window* window = SDL_CreateWindow("ui-offscreen", 0, 0, 16, 16, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
  if (!window) {
    // Copied before the cleanup, whose SDL calls could replace the error text.
    std::string reason = SDL_GetError();
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return Fail(std::move(reason));
  }
  // Creating the context also makes it current, which the GL calls below depend on.
  SDL_GLContext context = SDL_GL_CreateContext(window);
  if (!context) {
    std::string reason = SDL_GetError();
    SDL_DestroyWindow(window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return Fail(std::move(reason));
  }
  // From here the target owns everything, so the early return below cleans up through its
  // destructor.
  std::unique_ptr<GlOffscreenTarget> target(new GlOffscreenTarget());
  target->window = window;
  target->context = context;
  target->width = width;
  target->height = height;
  glGenFramebuffers(1, &target->fbo);
  glGenRenderbuffers(1, &target->colorBuffer);
  glBindRenderbuffer(GL_RENDERBUFFER, target->colorBuffer);
  glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width, height);
  glBindFramebuffer(GL_FRAMEBUFFER, target->fbo);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, target->colorBuffer);
  if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
    return Fail("the offscreen framebuffer is incomplete");
  }
  return target;
}

GlOffscreenTarget::~GlOffscreenTarget() {
  if (context) {
    // Another context may be current by now, and the deletions must reach this one. The context
    // then goes before its window, and the video subsystem last.
    SDL_GL_MakeCurrent(static_cast<SDL_Window*>(window), static_cast<SDL_GLContext>(context));
    if (colorBuffer) glDeleteRenderbuffers(1, &colorBuffer);
    if (fbo) glDeleteFramebuffers(1, &fbo);
    SDL_GL_DeleteContext(static_cast<SDL_GLContext>(context));
  }
  if (window) SDL_DestroyWindow(static_cast<SDL_Window*>(window));
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

void GlOffscreenTarget::Bind() {
  glBindFramebuffer(GL_FRAMEBUFFER, fbo);
  glViewport(0, 0, width, height);
}

void GlOffscreenTarget::Clear(const Color& color) {
  Bind();
  // An enabled scissor would limit the clear to its rectangle.
  glDisable(GL_SCISSOR_TEST);
  glClearColor(color.r, color.g, color.b, color.a);
  glClear(GL_COLOR_BUFFER_BIT);
}

Image GlOffscreenTarget::ReadPixels() {
  Bind();
  Image image = Image::Blank(width, height);
  std::vector<std::uint8_t> rows(image.pixels.size());
  glPixelStorei(GL_PACK_ALIGNMENT, 4);
  glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rows.data());
  const std::size_t stride = std::size_t(width) * 4;
  // GL returns the bottom row first, so rows are copied in reverse: with height 3, row 0 comes
  // from row 2.
  for (int y = 0; y < height; ++y) {
    std::memcpy(image.pixels.data() + std::size_t(y) * stride, rows.data() + std::size_t(height - 1 - y) * stride,
                stride);
  }
  return image;
}

}  // namespace engine::ui
