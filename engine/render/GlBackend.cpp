// OpenGL drawing for the render system.
//
// Index: caches (programs, meshes, textures, targets) - frame targets -
// shadow pass - camera pass - blits and read-back.
//
// Vertex inputs every shader may use: 0 a_Position, 1 a_Normal, 2 a_UV,
// 3..6 a_Model (per instance), 7 a_Color (per instance tint).
// Engine uniforms: u_ViewProj, u_CameraPos, u_LightDir (the way the light
// travels), u_LightColor, u_Ambient, u_ShadowMatrix, u_ShadowMap
// (sampler2DShadow), u_ShadowParams (on, strength, texel size, soft).
// Per texture property T: T_ST (scale xy, offset zw) and T_TexelSize.
#include "engine/render/GlBackend.h"

#include <algorithm>
#include <cstddef>

#include <epoxy/gl.h>
#include <fmt/format.h>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "engine/core/Log.h"
#include "engine/platform/Screen.h"
#include "engine/core/SceneObject.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/Mesh.h"
#include "engine/render/Shader.h"
#include "engine/render/Texture.h"

namespace engine {
namespace {

// Draws frames with OpenGL, building GL objects for shaders, meshes and textures on first use and
// keeping them by id; meshes and textures are rebuilt when their version changes. BeginFrame
// chooses between the window and an offscreen buffer, RenderShadows fills the shadow map and the
// lighting values that RenderCamera hands to shaders, Blit runs full-screen copies and effects,
// and EndFrame scales an offscreen frame into the window. The passes share GL's global state, so
// they set what they depend on. BeginFrame has to come first, because it fixes the sizes and the
// target the later steps read.
constexpr int kShadowUnit = 15;
// Bytes from one instance to the next: 64 for the matrix and 16 for the colour, 80 in all.
// InstanceData must keep this layout, because BindInstanceAttributes computes its offsets from it.
constexpr GLuint kInstanceStride = sizeof(glm::mat4) + sizeof(glm::vec4);

// The colour output goes nowhere, as RenderShadows draws into a framebuffer with depth alone. The
// input locations match those set up in BuffersFor, and u_ViewProj receives the light's matrix
// instead of a camera's.
const char* kShadowShaderSource = R"(// Depth of shadow casters as the light sees them.
@vertex
layout(location = 0) in vec3 a_Position;
layout(location = 3) in mat4 a_Model;
uniform mat4 u_ViewProj;
void main() { gl_Position = u_ViewProj * a_Model * vec4(a_Position, 1.0); }
@fragment
layout(location = 0) out vec4 o_Color;
void main() { o_Color = vec4(1.0); }
)";

// GL's log length counts the closing NUL, which is why trailing NULs and newlines are stripped.
// The buffer has at least one character even when GL reports a length of 0.
std::string InfoLog(GLuint object, bool program) {
  GLint length = 0;
  program ? glGetProgramiv(object, GL_INFO_LOG_LENGTH, &length) : glGetShaderiv(object, GL_INFO_LOG_LENGTH, &length);
  std::string log(std::size_t(std::max(length, 1)), '\0');
  program ? glGetProgramInfoLog(object, length, nullptr, log.data())
          : glGetShaderInfoLog(object, length, nullptr, log.data());
  while (!log.empty() && (log.back() == '\0' || log.back() == '\n')) log.pop_back();
  return log;
}

// Returns an empty handle on failure, after logging the driver's message; callers test the handle
// before they link. The null length argument tells GL that the source ends at its NUL.
GlShader CompileStage(GLenum stage, const std::string& source, const std::string& shaderName) {
  GlShader shader(glCreateShader(stage));
  const char* text = source.c_str();
  glShaderSource(shader.Get(), 1, &text, nullptr);
  glCompileShader(shader.Get());
  GLint ok = 0;
  glGetShaderiv(shader.Get(), GL_COMPILE_STATUS, &ok);
  if (!ok) {
    Debug::LogError(fmt::format("Shader '{}': the {} stage does not compile:\n{}", shaderName,
                                stage == GL_VERTEX_SHADER ? "vertex" : "fragment", InfoLog(shader.Get(), false)));
    return {};
  }
  return shader;
}

GLint WrapOf(WrapMode mode) { return mode == WrapMode::Repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE; }
GLint FilterOf(FilterMode mode) { return mode == FilterMode::Point ? GL_NEAREST : GL_LINEAR; }

}  // namespace

// --- creation ---

Result<std::unique_ptr<GlBackend>> GlBackend::Create(const GlSurface& surface) {
  // Checked here because BeginFrame calls drawableSize without testing it.
  if (!surface.drawableSize) return Fail("the GL surface has no size");
  std::unique_ptr<GlBackend> backend(new GlBackend());
  backend->surface = surface;
  const auto* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
  const auto* vendor = reinterpret_cast<const char*>(glGetString(GL_VENDOR));
  // glGetString gives null when no context is current, so this stops before the first GL object is
  // made.
  if (!renderer) return Fail("no GL context is current");
  backend->deviceName = renderer;
  backend->deviceVendor = vendor ? vendor : "";
  // Both extensions report kilobytes: 8388608 becomes 8192 MB. The second one gives the memory
  // free at this moment, not the total. With neither extension the field keeps its initial value.
  if (epoxy_has_gl_extension("GL_NVX_gpu_memory_info")) {
    GLint kb = 0;
    glGetIntegerv(0x9048 /* GPU_MEMORY_INFO_TOTAL_AVAILABLE_MEMORY_NVX */, &kb);
    backend->graphicsMemoryMb = kb / 1024;
  } else if (epoxy_has_gl_extension("GL_ATI_meminfo")) {
    GLint info[4] = {0, 0, 0, 0};
    glGetIntegerv(0x87FC /* TEXTURE_FREE_MEMORY_ATI */, info);
    backend->graphicsMemoryMb = info[0] / 1024;
  }
  glFrontFace(GL_CW);  // the engine's meshes wind clockwise (left-handed world)

  GLuint name = 0;
  glGenBuffers(1, &name);
  backend->instanceBuffer = GlBuffer(name);

  glGenTextures(1, &name);
  backend->noShadow = GlTexture(name);
  glBindTexture(GL_TEXTURE_2D, name);
  // A one-texel depth map at the far value 1.0. Under the LEQUAL comparison any reference depth up
  // to 1 passes, so a shader sampling it finds no shadow. SetEngineUniforms binds it when there is
  // no real map to use.
  const float one = 1.0f;
  glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT32F, 1, 1, 0, GL_DEPTH_COMPONENT, GL_FLOAT, &one);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);

  // A full-screen quad for blits: clip-space positions and texture coordinates.
  const float quad[] = {-1, -1, 0, 0, 1, -1, 1, 0, 1, 1, 1, 1, -1, -1, 0, 0, 1, 1, 1, 1, -1, 1, 0, 1};
  glGenVertexArrays(1, &name);
  backend->blitVao = GlVertexArray(name);
  glGenBuffers(1, &name);
  backend->blitVertices = GlBuffer(name);
  glBindVertexArray(backend->blitVao.Get());
  glBindBuffer(GL_ARRAY_BUFFER, backend->blitVertices.Get());
  glBufferData(GL_ARRAY_BUFFER, sizeof(quad), quad, GL_STATIC_DRAW);
  // Each vertex is four floats, 16 bytes: position at byte 0, texture coordinates at byte 8.
  // Inputs 0 and 2 are the ones meshes use for position and UV, so material shaders also work in
  // Blit. GL fills in the missing z with 0 and w with 1.
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 4 * sizeof(float), nullptr);
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, 4 * sizeof(float), reinterpret_cast<void*>(2 * sizeof(float)));
  glBindVertexArray(0);

  // Neither program is built here; ProgramFor does that at first use. RenderShadows returns early
  // without the first shader, and Blit without the second unless the material brings its own.
  backend->shadowShader = Shader::FromSource("Hidden/ShadowDepth", kShadowShaderSource);
  backend->blitShader = Shader::Find("Hidden/BlitCopy");
  return backend;
}

GlBackend::~GlBackend() = default;

// --- caches ---

GlBackend::Program* GlBackend::ProgramFor(const Shader& shader) {
  // Compiles, links and inspects a program once per shader id, then serves it from the cache.
  // Building leaves the new program in use, so callers call glUseProgram themselves afterwards.
  auto it = programs.find(shader.Id());
  // Failures are remembered too: a broken shader is compiled and logged once, and later draws with
  // it get null straight away.
  if (it != programs.end()) return it->second.failed ? nullptr : &it->second;
  Program& entry = programs[shader.Id()];
  entry.shader = shader.weak_from_this();
  GlShader vs = CompileStage(GL_VERTEX_SHADER, shader.VertexSource(surface.gles), shader.Name());
  GlShader fs = CompileStage(GL_FRAGMENT_SHADER, shader.FragmentSource(surface.gles), shader.Name());
  if (!vs || !fs) {
    entry.failed = true;
    return nullptr;
  }
  GlProgram program(glCreateProgram());
  glAttachShader(program.Get(), vs.Get());
  glAttachShader(program.Get(), fs.Get());
  glLinkProgram(program.Get());
  GLint ok = 0;
  glGetProgramiv(program.Get(), GL_LINK_STATUS, &ok);
  // A linked program no longer needs its stages. GL keeps a deleted shader object alive for as
  // long as it is attached, so detaching lets its memory go.
  glDetachShader(program.Get(), vs.Get());
  glDetachShader(program.Get(), fs.Get());
  if (!ok) {
    Debug::LogError(fmt::format("Shader '{}' does not link:\n{}", shader.Name(), InfoLog(program.Get(), true)));
    entry.failed = true;
    return nullptr;
  }
  // glUniform1i writes to the program in use, so this must come before the sampler units are
  // assigned below.
  glUseProgram(program.Get());
  GLint count = 0;
  glGetProgramiv(program.Get(), GL_ACTIVE_UNIFORMS, &count);
  int nextUnit = 0;
  for (GLint i = 0; i < count; ++i) {
    char nameBuffer[256];
    GLsizei length = 0;
    GLint size = 0;
    GLenum type = 0;
    glGetActiveUniform(program.Get(), GLuint(i), sizeof(nameBuffer), &length, &size, &type, nameBuffer);
    std::string uniform(nameBuffer, std::size_t(length));
    const GLint location = glGetUniformLocation(program.Get(), uniform.c_str());
    // GL reports an array by its first element, so u_Values[0] is stored as u_Values, the plain
    // name a material would use. The location was looked up before the cut and is that of element
    // 0.
    if (uniform.size() > 3 && uniform.ends_with("[0]")) uniform.resize(uniform.size() - 3);
    entry.uniforms[uniform] = location;
    entry.arraySizes[uniform] = size;
    // Material samplers take units 0 to 14 in the order GL lists them, and unit 15 is kept for the
    // shadow map. The units are fixed here once; later draws just change which texture is bound to
    // them.
    if (type == GL_SAMPLER_2D && nextUnit < kShadowUnit) {
      glUniform1i(location, nextUnit);
      entry.samplers.emplace_back(uniform, nextUnit++);
    } else if (type == GL_SAMPLER_2D_SHADOW) {
      glUniform1i(location, kShadowUnit);
      entry.shadowMapLocation = location;
    }
  }
  entry.program = std::move(program);
  return &entry;
}

// Uploads a mesh when it is new or its version has changed, and otherwise returns the cached
// buffers. An update keeps the same GL names and replaces their contents. An upload ends with no
// vertex array bound, so callers bind the returned one themselves.
GlBackend::MeshBuffers* GlBackend::BuffersFor(const Mesh& mesh) {
  MeshBuffers& entry = meshes[mesh.Id()];
  // The version alone does not prove an upload: a fresh entry has no vertex array yet, whatever
  // its version says.
  if (entry.version == mesh.Version() && entry.vao) return &entry;
  entry.mesh = mesh.weak_from_this();
  entry.version = mesh.Version();
  GLuint name = 0;
  if (!entry.vao) {
    glGenVertexArrays(1, &name);
    entry.vao = GlVertexArray(name);
    glGenBuffers(1, &name);
    entry.vertices = GlBuffer(name);
    glGenBuffers(1, &name);
    entry.indices = GlBuffer(name);
  }
  glBindVertexArray(entry.vao.Get());
  glBindBuffer(GL_ARRAY_BUFFER, entry.vertices.Get());
  glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(mesh.Vertices().size() * sizeof(Vertex)), mesh.Vertices().data(),
               GL_STATIC_DRAW);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(offsetof(Vertex, position)));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(offsetof(Vertex, normal)));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(offsetof(Vertex, uv)));
  // The matrix fills inputs 3 to 6, one column each, and the tint fills 7. Divisor 1 advances them
  // once per instance instead of once per vertex. Their pointers are left open here, so
  // BindInstanceAttributes has to run before a draw.
  for (GLuint loc = 3; loc <= 7; ++loc) {
    glEnableVertexAttribArray(loc);
    glVertexAttribDivisor(loc, 1);
  }
  // The element buffer binding is stored in the vertex array, so it has to be made while that
  // array is bound. Draws then need no index binding of their own.
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, entry.indices.Get());
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(mesh.Indices().size() * sizeof(std::uint32_t)),
               mesh.Indices().data(), GL_STATIC_DRAW);
  entry.indexCount = int(mesh.Indices().size());
  glBindVertexArray(0);
  return &entry;
}

// Null becomes the white texture. A render texture gives the colour texture of its target;
// anything else is taken to be a Texture2D, because the static_cast below does not check.
unsigned GlBackend::TextureName(const TexturePtr& requested) {
  const TexturePtr texture = requested ? requested : TexturePtr(Texture2D::White());
  if (const auto* rt = dynamic_cast<const RenderTexture*>(texture.get())) {
    const Target* target = TargetFor(*rt);
    return target ? target->color.Get() : 0;
  }
  const auto* picture = static_cast<const Texture2D*>(texture.get());
  TextureEntry& entry = textures[texture->Id()];
  if (entry.version == texture->Version() && entry.name) return entry.name.Get();
  entry.texture = texture;
  entry.version = texture->Version();
  if (!entry.name) {
    GLuint name = 0;
    glGenTextures(1, &name);
    entry.name = GlTexture(name);
  }
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, entry.name.Get());
  const Image& image = picture->Pixels();
  // GL's first row is the bottom one; pictures are stored top row first.
  Image flipped = image;
  flipped.FlipRows();
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, image.width, image.height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
               flipped.pixels.data());
  // The smaller levels are made again after each upload, since the trilinear filter chosen below
  // reads them. Point filtering uses the full-size level alone.
  glGenerateMipmap(GL_TEXTURE_2D);
  const bool point = texture->GetFilterMode() == FilterMode::Point;
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, point ? GL_NEAREST : GL_LINEAR_MIPMAP_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, FilterOf(texture->GetFilterMode()));
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, WrapOf(texture->GetWrapMode()));
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, WrapOf(texture->GetWrapMode()));
  return entry.name.Get();
}

// Builds the texture and framebuffer behind a render texture and keeps them until its version
// changes. A new version discards the old objects with their contents, and the new pixels are
// undefined until something clears or draws them. Building ends with framebuffer 0 bound;
// RenderCamera, Blit and Clear bind the target after this call.
GlBackend::Target* GlBackend::TargetFor(const RenderTexture& texture) {
  Target& entry = targets[texture.Id()];
  if (entry.version == texture.Version() && entry.framebuffer) return &entry;
  entry = Target{};
  entry.texture = texture.weak_from_this();
  entry.version = texture.Version();
  GLuint name = 0;
  glGenTextures(1, &name);
  entry.color = GlTexture(name);
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, name);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, texture.Width(), texture.Height(), 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, FilterOf(texture.GetFilterMode()));
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, FilterOf(texture.GetFilterMode()));
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, WrapOf(texture.GetWrapMode()));
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, WrapOf(texture.GetWrapMode()));
  glGenFramebuffers(1, &name);
  entry.framebuffer = GlFramebuffer(name);
  glBindFramebuffer(GL_FRAMEBUFFER, name);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, entry.color.Get(), 0);
  // Without a depth attachment GL lets every fragment pass the depth test, so drawing order alone
  // decides. Anything above 16 bits gets a 24-bit buffer, so a request for 32 ends there too.
  if (texture.DepthBits() > 0) {
    glGenRenderbuffers(1, &name);
    entry.depth = GlRenderbuffer(name);
    glBindRenderbuffer(GL_RENDERBUFFER, name);
    glRenderbufferStorage(GL_RENDERBUFFER, texture.DepthBits() > 16 ? GL_DEPTH_COMPONENT24 : GL_DEPTH_COMPONENT16,
                          texture.Width(), texture.Height());
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, name);
  }
  if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
    Debug::LogError(fmt::format("Render texture {} x {} could not be made", texture.Width(), texture.Height()));
  }
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  return &entry;
}

// The caches hold weak pointers, so they never keep a resource alive; entries whose resource is
// gone are dropped here. It runs from BeginFrame, before a pass has taken pointers into the
// caches.
void GlBackend::PurgeCaches() {
  std::erase_if(programs, [](const auto& e) { return e.second.shader.expired(); });
  std::erase_if(meshes, [](const auto& e) { return e.second.mesh.expired(); });
  std::erase_if(textures, [](const auto& e) { return e.second.texture.expired(); });
  std::erase_if(targets, [](const auto& e) { return e.second.texture.expired(); });
}

// --- frame targets ---

void GlBackend::BeginFrame(glm::ivec2 size) {
  // Both sizes are raised to at least 1 x 1, so a window that reports a size of 0 does not lead to
  // empty storage.
  renderSize = glm::max(size, glm::ivec2(1));
  drawableSize = glm::max(surface.drawableSize(), glm::ivec2(1));
  frameRect = Screen::FrameIn(drawableSize);
  // A 1280 x 720 frame for a 1920 x 1080 window goes offscreen and is scaled by EndFrame. With
  // equal sizes the passes draw straight into the window and EndFrame returns at once.
  useOffscreen = renderSize != drawableSize;
  // Storage is made again only when the render size changes. It is kept while frames go straight
  // to the window, so coming back to the same size allocates nothing.
  if (useOffscreen && offscreenSize != renderSize) {
    GLuint name = 0;
    if (!offscreen) {
      glGenFramebuffers(1, &name);
      offscreen = GlFramebuffer(name);
      glGenRenderbuffers(1, &name);
      offscreenColor = GlRenderbuffer(name);
      glGenRenderbuffers(1, &name);
      offscreenDepth = GlRenderbuffer(name);
    }
    glBindRenderbuffer(GL_RENDERBUFFER, offscreenColor.Get());
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, renderSize.x, renderSize.y);
    glBindRenderbuffer(GL_RENDERBUFFER, offscreenDepth.Get());
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, renderSize.x, renderSize.y);
    glBindFramebuffer(GL_FRAMEBUFFER, offscreen.Get());
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, offscreenColor.Get());
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, offscreenDepth.Get());
    offscreenSize = renderSize;
  }
  // The purge walks all four caches, so it runs on every 120th frame, about every two seconds at
  // 60 frames a second.
  if (++framesSincePurge >= 120) {
    framesSincePurge = 0;
    PurgeCaches();
  }
}

void GlBackend::BindMainTarget() { glBindFramebuffer(GL_FRAMEBUFFER, useOffscreen ? offscreen.Get() : 0u); }

void GlBackend::BeginOverlay() {
  BindMainTarget();
  glViewport(0, 0, renderSize.x, renderSize.y);
}

// True when the frame does not fill the window, which leaves room for bars.
bool GlBackend::Framed() const { return frameRect.size != drawableSize; }

void GlBackend::EndFrame(const Color& bars) {
  if (!useOffscreen) return;
  glBindFramebuffer(GL_READ_FRAMEBUFFER, offscreen.Get());
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
  // Both the clear and the blit obey the scissor box, so one left on by other drawing would cut
  // them.
  glDisable(GL_SCISSOR_TEST);
  if (Framed()) {
    glViewport(0, 0, drawableSize.x, drawableSize.y);
    glClearColor(bars.r, bars.g, bars.b, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
  }
  // The blit takes two corners, not a corner and a size: origin (0, 60) with size 1920 x 1080
  // gives (0, 60) and (1920, 1140).
  const glm::ivec2 from = frameRect.origin, to = frameRect.origin + frameRect.size;
  glBlitFramebuffer(0, 0, renderSize.x, renderSize.y, from.x, from.y, to.x, to.y, GL_COLOR_BUFFER_BIT, GL_LINEAR);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

// --- drawing helpers ---

void GlBackend::UploadInstances(const std::vector<DrawItem>& items) {
  // Puts matrix and tint of the items into one buffer in their given order, so that a batch finds
  // its instances through its first index. Each call replaces the contents, so a pass uploads its
  // own items before it draws.
  instanceScratch.resize(items.size());
  for (std::size_t i = 0; i < items.size(); ++i) instanceScratch[i] = {items[i].model, items[i].color};
  glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer.Get());
  const std::size_t bytes = instanceScratch.size() * sizeof(InstanceData);
  // Grows at least twofold: from 8000 bytes (100 instances), a need for 9600 (120 instances) gives
  // 16000. It does not shrink, so a steady scene keeps asking for the same size.
  if (bytes > instanceCapacity) instanceCapacity = std::max(bytes, instanceCapacity * 2);
  // Orphaning the store lets the driver keep drawing from the last frame's data.
  glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(instanceCapacity), nullptr, GL_STREAM_DRAW);
  if (bytes) glBufferSubData(GL_ARRAY_BUFFER, 0, GLsizeiptr(bytes), instanceScratch.data());
}

// Points the per-instance inputs of the bound vertex array at one batch. glDrawElementsInstanced
// reads from the start of the pointers, so the batch's start goes into the offsets: instance 3
// begins at byte 240, its second matrix column at 256 and its colour at 304.
void GlBackend::BindInstanceAttributes(std::size_t firstInstance) {
  // BuffersFor may have bound a vertex buffer since the upload, and glVertexAttribPointer records
  // whichever buffer is bound.
  glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer.Get());
  const std::size_t base = firstInstance * kInstanceStride;
  for (GLuint column = 0; column < 4; ++column) {
    glVertexAttribPointer(3 + column, 4, GL_FLOAT, GL_FALSE, kInstanceStride,
                          reinterpret_cast<void*>(base + column * sizeof(glm::vec4)));
  }
  glVertexAttribPointer(7, 4, GL_FLOAT, GL_FALSE, kInstanceStride, reinterpret_cast<void*>(base + sizeof(glm::mat4)));
}

void GlBackend::ApplyState(const RenderState& state) {
  if (state.blend == BlendMode::Off) {
    glDisable(GL_BLEND);
  } else {
    glEnable(GL_BLEND);
    if (state.blend == BlendMode::Alpha) {
      // Alpha gets factors of its own so that an opaque target stays opaque: drawing 0.5 over 1
      // gives 0.5 + 1 x 0.5 = 1. The colour factors would give 0.25 + 0.5 = 0.75.
      glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    } else {
      glBlendFunc(GL_SRC_ALPHA, GL_ONE);
    }
  }
  glDepthMask(state.depthWrite ? GL_TRUE : GL_FALSE);
  // Stays on even for DepthTest::Always, because GL writes no depth at all while the test is
  // disabled.
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(state.depthTest == DepthTest::Always ? GL_ALWAYS : GL_LEQUAL);
  if (state.cull == CullMode::Off) {
    glDisable(GL_CULL_FACE);
  } else {
    glEnable(GL_CULL_FACE);
    glCullFace(state.cull == CullMode::Back ? GL_BACK : GL_FRONT);
  }
}

// Writes to the program in use, which must be p's. A name the shader does not use gives location
// -1, and GL ignores writes to that, so shaders declare just the uniforms they need.
void GlBackend::SetEngineUniforms(Program& p, const glm::mat4& viewProjection, const glm::vec3& cameraPosition,
                                  const FrameLighting& lighting, bool receiveShadows) {
  auto at = [&](const char* name) {
    const auto it = p.uniforms.find(name);
    return it == p.uniforms.end() ? -1 : it->second;
  };
  glUniformMatrix4fv(at("u_ViewProj"), 1, GL_FALSE, glm::value_ptr(viewProjection));
  glUniform3fv(at("u_CameraPos"), 1, glm::value_ptr(cameraPosition));
  glUniform3fv(at("u_LightDir"), 1, glm::value_ptr(lighting.lightDirection));
  glUniform3fv(at("u_LightColor"), 1, glm::value_ptr(lighting.lightColor));
  glUniform3fv(at("u_Ambient"), 1, glm::value_ptr(lighting.ambient));
  glUniformMatrix4fv(at("u_ShadowMatrix"), 1, GL_FALSE, glm::value_ptr(lighting.shadowMatrix));
  // Takes both a frame with shadows and a batch that receives them; the shader sees the answer as
  // 1 or 0 in the first parameter.
  const bool shadowed = lighting.shadows && receiveShadows;
  const glm::vec4 params(shadowed ? 1.0f : 0.0f, lighting.shadowStrength, lighting.shadowTexel,
                         lighting.softShadows ? 1.0f : 0.0f);
  glUniform4fv(at("u_ShadowParams"), 1, glm::value_ptr(params));
  glUniform1f(at("u_ShadowBias"), lighting.shadowBias);
  if (p.shadowMapLocation >= 0) {
    glActiveTexture(GL_TEXTURE0 + kShadowUnit);
    // A comparison sampler needs a depth texture with comparison turned on, even in a draw without
    // shadows, so noShadow stands in.
    glBindTexture(GL_TEXTURE_2D, shadowed && shadowMap ? shadowMap.Get() : noShadow.Get());
  }
}

// Values the program has no uniform for are skipped, so a material may carry more than its shader
// reads.
void GlBackend::SetMaterialUniforms(Program& p, const Material& material) {
  auto at = [&](const std::string& name) {
    const auto it = p.uniforms.find(name);
    return it == p.uniforms.end() ? -1 : it->second;
  };
  for (const auto& [name, value] : material.Floats()) {
    if (const int loc = at(name); loc >= 0) glUniform1f(loc, value);
  }
  for (const auto& [name, value] : material.Ints()) {
    if (const int loc = at(name); loc >= 0) glUniform1i(loc, value);
  }
  for (const auto& [name, value] : material.Vectors()) {
    if (const int loc = at(name); loc >= 0) glUniform4fv(loc, 1, glm::value_ptr(value));
  }
  for (const auto& [name, values] : material.VectorArrays()) {
    const int loc = at(name);
    if (loc < 0 || values.empty()) continue;
    // Keeps the write inside the shader's array: 20 values for an array of 16 send 16, while 5
    // values send 5 and leave the other elements as they were.
    const int count = std::min(int(values.size()), p.arraySizes[name]);
    glUniform4fv(loc, count, glm::value_ptr(values.front()));
  }
  // Goes by the program's samplers, not the material's textures, so a sampler the material leaves
  // out is still bound, to white, with a scale of 1 and an offset of 0.
  for (const auto& [name, unit] : p.samplers) {
    const auto slot = material.Textures().find(name);
    const TexturePtr texture = slot == material.Textures().end() ? nullptr : slot->second.texture;
    const glm::vec4 st = slot == material.Textures().end() ? glm::vec4(1, 1, 0, 0) : slot->second.scaleOffset;
    const unsigned textureName = TextureName(texture);
    glActiveTexture(GL_TEXTURE0 + GLenum(unit));
    glBindTexture(GL_TEXTURE_2D, textureName);
    if (const int loc = at(name + "_ST"); loc >= 0) glUniform4fv(loc, 1, glm::value_ptr(st));
    // The first two numbers are the size of a texel in texture coordinates, the last two the size
    // in pixels: 256 x 128 gives 1/256, 1/128, 256, 128. A missing texture counts as 1 x 1.
    if (const int loc = at(name + "_TexelSize"); loc >= 0) {
      const float w = float(texture ? texture->Width() : 1), h = float(texture ? texture->Height() : 1);
      glUniform4f(loc, 1.0f / w, 1.0f / h, w, h);
    }
  }
}

// --- shadow pass ---

void GlBackend::RenderShadows(const Light& light, const BatchedDraws& casters, const Bounds& casterBounds,
                              FrameLighting& lighting, RenderStats& stats) {
  // Draws the casters' depth as the light sees it, then fills in the shadow part of lighting for
  // the camera pass. Without casters or a working shader it returns before touching lighting, so
  // the caller's values stand. It leaves its framebuffer and viewport set; RenderCamera sets both
  // again.
  Program* program = shadowShader ? ProgramFor(*shadowShader) : nullptr;
  if (!program || casters.batches.empty()) return;
  const int size = light.EffectiveShadowResolution();
  const bool soft = light.Shadows() == LightShadows::Soft;
  // Size is fixed in the map's storage and softness in its filters, so a change in either makes a
  // new texture. Otherwise the same map is cleared and drawn again.
  if (!shadowMap || shadowSize != size || shadowSoft != soft) {
    GLuint name = 0;
    glGenTextures(1, &name);
    shadowMap = GlTexture(name);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, name);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, size, size, 0, GL_DEPTH_COMPONENT, GL_UNSIGNED_INT, nullptr);
    // Linear filtering of a depth comparison gives 2 x 2 percentage-closer filtering for free.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, soft ? GL_LINEAR : GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, soft ? GL_LINEAR : GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
    if (!shadowFramebuffer) {
      glGenFramebuffers(1, &name);
      shadowFramebuffer = GlFramebuffer(name);
    }
    glBindFramebuffer(GL_FRAMEBUFFER, shadowFramebuffer.Get());
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, shadowMap.Get(), 0);
    // This framebuffer has no colour attachment, so its draw and read buffers are set to none;
    // some GL versions otherwise treat it as incomplete.
    const GLenum none = GL_NONE;
    glDrawBuffers(1, &none);
    glReadBuffer(GL_NONE);
    shadowSize = size;
    shadowSoft = soft;
  }

  // Fit an orthographic box around the casters as the light sees them;
  // receivers beyond its far side still compare as shadowed (depth is clamped).
  const glm::mat4 lightView = glm::inverse(glm::mat4_cast(light.GetTransform().Rotation()));
  // lightView holds the light's rotation and no position. The rays are parallel, so direction
  // alone matters, and the box is measured in the same rotated space the projection starts from.
  const Bounds box = casterBounds.Transformed(lightView);
  // Keeps casters at the edge inside the map. It also gives a flat caster some depth: one with no
  // extent along the light gets a box 2 units deep, where 0 would make the projection divide by
  // zero.
  const glm::vec3 pad(0.5f, 0.5f, 1.0f);
  const glm::mat4 lightProjection = glm::orthoLH_NO(box.min.x - pad.x, box.max.x + pad.x, box.min.y - pad.y,
                                                    box.max.y + pad.y, box.min.z - pad.z, box.max.z + pad.z);
  const glm::mat4 lightViewProjection = lightProjection * lightView;
  // Clip space runs from -1 to 1, texture coordinates and stored depth from 0 to 1. The scale
  // applies before the shift: -1 gives -0.5 + 0.5 = 0, and 1 gives 0.5 + 0.5 = 1.
  const glm::mat4 toTexture =
      glm::translate(glm::mat4(1.0f), glm::vec3(0.5f)) * glm::scale(glm::mat4(1.0f), glm::vec3(0.5f));

  glBindFramebuffer(GL_FRAMEBUFFER, shadowFramebuffer.Get());
  glViewport(0, 0, size, size);
  glDisable(GL_SCISSOR_TEST);
  // glClear obeys the depth mask. A material without depth writes may have left it off, and the
  // map would then keep its old depths.
  glDepthMask(GL_TRUE);
  glClear(GL_DEPTH_BUFFER_BIT);
  glDisable(GL_BLEND);
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  glEnable(GL_CULL_FACE);
  glCullFace(GL_BACK);
  // Moves the stored depths a little away from the light, more so on steep slopes, so that
  // surfaces do not shadow themselves through rounding. It is switched off after the loop, or the
  // camera pass would be offset as well.
  glEnable(GL_POLYGON_OFFSET_FILL);
  glPolygonOffset(1.5f, 2.0f);
  glUseProgram(program->program.Get());
  const auto vp = program->uniforms.find("u_ViewProj");
  if (vp != program->uniforms.end()) glUniformMatrix4fv(vp->second, 1, GL_FALSE, glm::value_ptr(lightViewProjection));
  UploadInstances(casters.items);
  // One instanced call per mesh, whatever the materials, since the shadow shader reads nothing but
  // position and matrix.
  for (const DrawBatch& batch : casters.batches) {
    MeshBuffers* buffers = BuffersFor(*batch.mesh);
    glBindVertexArray(buffers->vao.Get());
    BindInstanceAttributes(batch.first);
    glDrawElementsInstanced(GL_TRIANGLES, buffers->indexCount, GL_UNSIGNED_INT, nullptr, GLsizei(batch.count));
    ++stats.shadowDrawCalls;
  }
  glBindVertexArray(0);
  glDisable(GL_POLYGON_OFFSET_FILL);

  // Set only once the map holds this light's depths. RenderCamera passes these values to
  // SetEngineUniforms, which binds the map when shadows is true.
  lighting.shadows = true;
  lighting.softShadows = soft;
  lighting.shadowStrength = light.ShadowStrength();
  lighting.shadowMatrix = toTexture * lightViewProjection;
  // The width of one texel in texture coordinates, 1/2048 for a map of 2048; a shader can use it
  // to step to neighbouring texels.
  lighting.shadowTexel = 1.0f / float(size);
  // The bias is given in world units; in the map it is a share of the light box's depth.
  lighting.shadowBias = light.ShadowBias() / std::max(1e-3f, box.max.z - box.min.z + 2.0f * pad.z) * 0.5f;
}

// --- camera pass ---

void GlBackend::RenderCamera(const Camera& camera, const BatchedDraws& draws, const FrameLighting& lighting,
                             RenderStats& stats) {
  glm::ivec2 targetSize = MainTargetSize();
  if (const auto& rt = camera.TargetTexture()) {
    Target* target = TargetFor(*rt);
    if (!target) return;
    glBindFramebuffer(GL_FRAMEBUFFER, target->framebuffer.Get());
    targetSize = {rt->Width(), rt->Height()};
  } else {
    BindMainTarget();
  }
  const glm::vec4 r = camera.Rect();
  // The camera's rectangle is a share of the target, cut down to whole pixels: an x of 0.5 in a
  // target 1920 wide starts at 960.
  const glm::ivec4 viewport(int(r.x * float(targetSize.x)), int(r.y * float(targetSize.y)), camera.PixelWidth(),
                            camera.PixelHeight());
  glViewport(viewport.x, viewport.y, viewport.z, viewport.w);
  glEnable(GL_SCISSOR_TEST);
  // glClear ignores the viewport but obeys the scissor box, so this keeps the clear inside the
  // camera's own rectangle.
  glScissor(viewport.x, viewport.y, viewport.z, viewport.w);
  GLbitfield clear = 0;
  switch (camera.ClearFlags()) {
    case CameraClearFlags::Skybox:
    case CameraClearFlags::SolidColor: clear = GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT; break;
    // Keeps the colours already in the target, so this camera draws on top of earlier ones.
    case CameraClearFlags::Depth: clear = GL_DEPTH_BUFFER_BIT; break;
    case CameraClearFlags::Nothing: break;
  }
  if (clear) {
    const Color& c = camera.BackgroundColor();
    glClearColor(c.r, c.g, c.b, c.a);
    // The write masks apply to glClear too, and the last material drawn may have turned depth
    // writes off.
    glDepthMask(GL_TRUE);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glClear(clear);
  }
  ++stats.cameras;
  // A camera with nothing to draw has still cleared its rectangle and still counts in the
  // statistics.
  if (draws.batches.empty()) {
    glDisable(GL_SCISSOR_TEST);
    return;
  }
  const glm::mat4 viewProjection = camera.ViewProjectionMatrix();
  const glm::vec3 cameraPosition = camera.GetTransform().Position();
  UploadInstances(draws.items);
  const Shader* currentShader = nullptr;
  const Material* currentMaterial = nullptr;
  bool currentReceive = false;
  Program* program = nullptr;
  for (const DrawBatch& batch : draws.batches) {
    const Shader& shader = *batch.material->GetShader();
    // State is sent only where it differs from the batch before. That saves most for opaque items,
    // which BuildDrawBatches keeps together by shader and material within a render queue.
    if (&shader != currentShader) {
      program = ProgramFor(shader);
      currentShader = &shader;
      // Uniform values belong to a program, so after a switch the material has to be sent again
      // even if it was the last one used.
      currentMaterial = nullptr;
      if (!program) continue;
      glUseProgram(program->program.Get());
      ApplyState(shader.State());
      SetEngineUniforms(*program, viewProjection, cameraPosition, lighting, batch.receiveShadows);
      currentReceive = batch.receiveShadows;
    }
    // A failed shader stays current with a null program, so its remaining batches are skipped
    // without another lookup.
    if (!program) continue;
    // Same shader, but the batch differs in receiving shadows: the engine uniforms are sent again,
    // which also swaps the shadow map for noShadow or back.
    if (batch.receiveShadows != currentReceive) {
      SetEngineUniforms(*program, viewProjection, cameraPosition, lighting, batch.receiveShadows);
      currentReceive = batch.receiveShadows;
    }
    if (batch.material != currentMaterial) {
      SetMaterialUniforms(*program, *batch.material);
      currentMaterial = batch.material;
    }
    // The order matters: BuffersFor may leave no vertex array bound, and BindInstanceAttributes
    // writes into the one that is bound.
    MeshBuffers* buffers = BuffersFor(*batch.mesh);
    glBindVertexArray(buffers->vao.Get());
    BindInstanceAttributes(batch.first);
    glDrawElementsInstanced(GL_TRIANGLES, buffers->indexCount, GL_UNSIGNED_INT, nullptr, GLsizei(batch.count));
    ++stats.drawCalls;
    stats.instances += int(batch.count);
  }
  glBindVertexArray(0);
  glDisable(GL_SCISSOR_TEST);
}

// Takes the same steps as ProgramFor but caches nothing and reads no uniforms, so a repeated call
// compiles and logs again. The gles argument picks the source variant independently of the
// surface. A context must be current.
bool GlBackend::Compiles(const Shader& shader, bool gles) {
  GlShader vs = CompileStage(GL_VERTEX_SHADER, shader.VertexSource(gles), shader.Name());
  GlShader fs = CompileStage(GL_FRAGMENT_SHADER, shader.FragmentSource(gles), shader.Name());
  if (!vs || !fs) return false;
  GlProgram program(glCreateProgram());
  glAttachShader(program.Get(), vs.Get());
  glAttachShader(program.Get(), fs.Get());
  glLinkProgram(program.Get());
  GLint ok = 0;
  glGetProgramiv(program.Get(), GL_LINK_STATUS, &ok);
  if (!ok) Debug::LogError(fmt::format("Shader '{}' does not link:\n{}", shader.Name(), InfoLog(program.Get(), true)));
  return ok != 0;
}

// --- blits and read-back ---

void GlBackend::Blit(const TexturePtr& source, const std::shared_ptr<RenderTexture>& destination,
                     const Material* material) {
  // Draws the source over the whole destination. The material's shader does the work if it has
  // one, otherwise the plain copy shader; a null destination means the frame.
  const Shader* shader = material && material->GetShader() ? material->GetShader().get() : blitShader.get();
  Program* program = shader ? ProgramFor(*shader) : nullptr;
  if (!program) return;
  glm::ivec2 size = MainTargetSize();
  if (destination) {
    Target* target = TargetFor(*destination);
    if (!target) return;
    glBindFramebuffer(GL_FRAMEBUFFER, target->framebuffer.Get());
    size = {destination->Width(), destination->Height()};
  } else {
    BindMainTarget();
  }
  glViewport(0, 0, size.x, size.y);
  glDisable(GL_SCISSOR_TEST);
  // Of the shader's state only the blending survives. The quad has to pass whatever depth is
  // stored and leave it unchanged, and its corners run counter-clockwise, which glFrontFace(GL_CW)
  // makes back-facing, so culling could remove it.
  RenderState state = shader->State();
  state.depthTest = DepthTest::Always;
  state.depthWrite = false;
  state.cull = CullMode::Off;
  ApplyState(state);
  glUseProgram(program->program.Get());
  // Has to come before the loop below: it binds the material's own texture, or white, to the
  // _MainTex unit, and the loop then puts the source there.
  if (material) SetMaterialUniforms(*program, *material);
  // The source always goes to "_MainTex", whatever the material holds there.
  for (const auto& [name, unit] : program->samplers) {
    if (name != "_MainTex") continue;
    glActiveTexture(GL_TEXTURE0 + GLenum(unit));
    glBindTexture(GL_TEXTURE_2D, TextureName(source));
    const auto st = program->uniforms.find("_MainTex_ST");
    if (st != program->uniforms.end()) glUniform4f(st->second, 1, 1, 0, 0);
    const auto texel = program->uniforms.find("_MainTex_TexelSize");
    if (texel != program->uniforms.end() && source) {
      glUniform4f(texel->second, 1.0f / float(source->Width()), 1.0f / float(source->Height()), float(source->Width()),
                  float(source->Height()));
    }
  }
  glBindVertexArray(blitVao.Get());
  glDrawArrays(GL_TRIANGLES, 0, 6);
  glBindVertexArray(0);
}

// Clears colour and depth of the whole target, which is why the scissor goes off and the depth
// mask on. A null target is ignored, and the target stays bound afterwards.
void GlBackend::Clear(const std::shared_ptr<RenderTexture>& target, const Color& color) {
  if (!target) return;
  Target* entry = TargetFor(*target);
  if (!entry) return;
  glBindFramebuffer(GL_FRAMEBUFFER, entry->framebuffer.Get());
  glViewport(0, 0, target->Width(), target->Height());
  glDisable(GL_SCISSOR_TEST);
  glClearColor(color.r, color.g, color.b, color.a);
  glDepthMask(GL_TRUE);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

// Waits for the GPU and copies the frame back. With bars it reads the window's back buffer, so
// EndFrame must have run and the buffers must not have been swapped yet.
Image GlBackend::ReadFrame() {
  // A frame inside bars is read as the window shows it, bars and all.
  if (Framed() && useOffscreen) return ReadDrawable();
  Image image;
  image.width = renderSize.x;
  image.height = renderSize.y;
  image.pixels.resize(std::size_t(image.width) * std::size_t(image.height) * 4);
  glBindFramebuffer(GL_READ_FRAMEBUFFER, useOffscreen ? offscreen.Get() : 0u);
  // The read buffer is part of each framebuffer's state: the window needs its back buffer chosen,
  // while the offscreen one reads its colour attachment by default.
  if (!useOffscreen) glReadBuffer(GL_BACK);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, image.width, image.height, GL_RGBA, GL_UNSIGNED_BYTE, image.pixels.data());
  glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
  // GL returns the bottom row first, while an Image holds the top row first.
  image.FlipRows();
  return image;
}

// Reads the window at its full size, four bytes a pixel: 1920 x 1080 takes 8294400 bytes. The back
// buffer is undefined after a swap, so this has to come before it.
Image GlBackend::ReadDrawable() {
  Image image;
  image.width = drawableSize.x;
  image.height = drawableSize.y;
  image.pixels.resize(std::size_t(image.width) * std::size_t(image.height) * 4);
  glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
  glReadBuffer(GL_BACK);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, image.width, image.height, GL_RGBA, GL_UNSIGNED_BYTE, image.pixels.data());
  image.FlipRows();
  return image;
}

}  // namespace engine
