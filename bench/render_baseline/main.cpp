// The machine's limit for the renderer benchmark: the same level geometry,
// the same shader files and the same shadow pass, drawn by hand with the
// least possible GL (one instanced draw per mesh and material, everything
// uploaded once). bench_render should stay within 1.25 x of this.
//   SDL_VIDEODRIVER=offscreen bench_render_baseline [--size 540x960] [--frames 400]
#include <SDL.h>
#include <epoxy/gl.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "bench/render/BenchWindow.h"
#include "bench/render/LevelGeometry.h"
#include "engine/render/Mesh.h"
#include "engine/render/Shader.h"

namespace {

// Draws the benchmark level with direct GL calls and times it in the same way as the engine's
// benchmark. Setup compiles three programs, uploads a cube and a quad, and packs the boxes into
// instance buffers: one per material, one with all shadow casters and one for the overlay. A frame
// then fills the shadow map, draws the level sampling it, and blends the overlay on top. The
// passes share GL state, so each relies on the vertex array, texture unit and depth, cull and
// blend settings left by the one before, and the last pass restores what the next frame needs.
GLuint Compile(const engine::Shader& shader) {
  auto stage = [&shader](GLenum type, const std::string& source) {
    GLuint s = glCreateShader(type);
    const char* text = source.c_str();
    glShaderSource(s, 1, &text, nullptr);
    glCompileShader(s);
    GLint ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) std::fprintf(stderr, "shader %s does not compile\n", shader.Name().c_str());
    return s;
  };
  GLuint vs = stage(GL_VERTEX_SHADER, shader.VertexSource(false));
  GLuint fs = stage(GL_FRAGMENT_SHADER, shader.FragmentSource(false));
  GLuint p = glCreateProgram();
  glAttachShader(p, vs);
  glAttachShader(p, fs);
  glLinkProgram(p);
  // Deleting only marks the shaders; they live on as long as the program they are attached to.
  glDeleteShader(vs);
  glDeleteShader(fs);
  return p;
}

// The instances of one draw call, 20 floats or 80 bytes each: sixteen for the matrix, column by
// column, then four for the tint. push keeps count in step with the floats, and buffer is created
// once all groups are full.
struct Group {
  int material;
  std::vector<float> instances;  // mat4 + colour tint per instance
  GLuint buffer = 0;
  int count = 0;
};

}  // namespace

int main(int argc, char** argv) {
  const bench::Options options = bench::ParseOptions(argc, argv);
  auto window = bench::OpenWindow(options, "bench_render_baseline");
  if (!window) return 1;
  const auto cellShader = engine::Shader::Find("Custom/CellShader");
  const auto spriteShader = engine::Shader::Find("Sprites/Default");
  // A mat4 input takes four locations, here 3 to 6, which matches the layout bindInstances sets
  // up. The colour written is dropped, since the shadow framebuffer has no colour output.
  const auto depthShader = engine::Shader::FromSource("Depth", R"(@vertex
layout(location = 0) in vec3 a_Position;
layout(location = 3) in mat4 a_Model;
uniform mat4 u_ViewProj;
void main() { gl_Position = u_ViewProj * a_Model * vec4(a_Position, 1.0); }
@fragment
layout(location = 0) out vec4 o_Color;
void main() { o_Color = vec4(1.0); }
)");
  if (!cellShader || !spriteShader || !depthShader) return 1;
  const GLuint cell = Compile(*cellShader), sprite = Compile(*spriteShader), depth = Compile(*depthShader);

  // One cube mesh and one quad.
  auto upload = [](const engine::Mesh& mesh, GLuint& vao, GLsizei& indexCount) {
    GLuint buffers[2];
    glGenVertexArrays(1, &vao);
    glGenBuffers(2, buffers);
    glBindVertexArray(vao);
    glBindBuffer(GL_ARRAY_BUFFER, buffers[0]);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(mesh.Vertices().size() * sizeof(engine::Vertex)), mesh.Vertices().data(),
                 GL_STATIC_DRAW);
    // The offsets 0, 12 and 24 are three floats, three floats and two floats in a row, so
    // engine::Vertex has to keep that layout.
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(engine::Vertex), nullptr);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(engine::Vertex), reinterpret_cast<void*>(12));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, sizeof(engine::Vertex), reinterpret_cast<void*>(24));
    // The index buffer binding is stored in the bound vertex array, so a draw needs to bind just
    // the vertex array to get its indices.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, buffers[1]);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(mesh.Indices().size() * 4), mesh.Indices().data(), GL_STATIC_DRAW);
    // A divisor of 1 advances these inputs once per instance instead of once per vertex. Their
    // pointers are left to bindInstances, because the buffer changes from draw to draw.
    for (GLuint loc = 3; loc <= 7; ++loc) {
      glEnableVertexAttribArray(loc);
      glVertexAttribDivisor(loc, 1);
    }
    indexCount = GLsizei(mesh.Indices().size());
  };
  GLuint cubeVao = 0, quadVao = 0;
  GLsizei cubeIndices = 0, quadIndices = 0;
  upload(*engine::Mesh::Cube(), cubeVao, cubeIndices);
  upload(*engine::Mesh::Quad(), quadVao, quadIndices);
  auto bindInstances = [](GLuint buffer) {
    // glVertexAttribPointer records the buffer bound at this moment into the current vertex array,
    // so the caller has to bind the right vertex array first. Matrix columns start at bytes 0, 16,
    // 32 and 48, the tint at 64.
    glBindBuffer(GL_ARRAY_BUFFER, buffer);
    for (GLuint c = 0; c < 4; ++c) {
      glVertexAttribPointer(3 + c, 4, GL_FLOAT, GL_FALSE, 80, reinterpret_cast<void*>(std::size_t(c) * 16));
    }
    glVertexAttribPointer(7, 4, GL_FLOAT, GL_FALSE, 80, reinterpret_cast<void*>(64));
  };
  auto push = [](Group& g, const glm::mat4& model) {
    // glm stores matrices by column, so the sixteen floats can be copied as they are.
    g.instances.insert(g.instances.end(), glm::value_ptr(model), glm::value_ptr(model) + 16);
    g.instances.insert(g.instances.end(), {1, 1, 1, 1});
    ++g.count;
  };

  std::vector<Group> groups;
  // One group per entry of kColors, so a group's index is both its material number and its colour
  // in the draw loop.
  for (int m = 0; m < 7; ++m) groups.push_back({m, {}});
  Group casters{0, {}};
  for (const auto& box : bench::LevelBoxes()) {
    const glm::mat4 model = glm::scale(glm::translate(glm::mat4(1.0f), box.position), glm::vec3(box.scale));
    push(groups[std::size_t(box.material)], model);
    // Every box also goes into the caster group, 425 cells and walls plus 21 figures, 446 in all.
    // The background is pushed after the loop into its material's group alone, so it casts no
    // shadow, as in bench_render.
    push(casters, model);
  }
  push(groups[bench::kBackground],
       glm::scale(glm::translate(glm::mat4(1.0f), {8.0f, 12.0f, bench::kBackgroundZ}), {17.0f, 25.0f, 0.1f}));
  const float aspect = float(options.width) / float(options.height);
  Group overlay{0, {}};
  push(overlay, glm::scale(glm::translate(glm::mat4(1.0f), {0, 1000, 0}), {10.0f * aspect, 10.0f, 1.0f}));
  // The order matters: casters land at index 7 and the overlay at 8, right after the seven
  // material groups.
  for (Group* g : {&casters, &overlay}) groups.push_back(std::move(*g));
  for (Group& g : groups) {
    glGenBuffers(1, &g.buffer);
    glBindBuffer(GL_ARRAY_BUFFER, g.buffer);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(g.instances.size() * 4), g.instances.data(), GL_STATIC_DRAW);
  }
  // These references point into the vector, so no group may be added from here on.
  const Group& casterGroup = groups[7];
  const Group& overlayGroup = groups[8];

  // Shadow map and the overlay texture.
  constexpr int kShadow = 1024;
  GLuint shadowMap = 0, shadowFbo = 0, overlayTexture = 0, white = 0;
  glGenTextures(1, &shadowMap);
  glBindTexture(GL_TEXTURE_2D, shadowMap);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, kShadow, kShadow, 0, GL_DEPTH_COMPONENT, GL_UNSIGNED_INT,
               nullptr);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  // With comparison on, a lookup through a shadow sampler returns the result of the depth test
  // rather than the stored depth.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
  glGenFramebuffers(1, &shadowFbo);
  glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, shadowMap, 0);
  const GLenum none = GL_NONE;
  // The framebuffer has a depth attachment and nothing else, so colour output is switched off.
  glDrawBuffers(1, &none);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  const auto pixels = bench::OverlayPixels(256);
  glGenTextures(1, &overlayTexture);
  glBindTexture(GL_TEXTURE_2D, overlayTexture);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 256, 256, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
  glGenerateMipmap(GL_TEXTURE_2D);
  // This filter needs the full mipmap chain generated just above; without it the texture would be
  // incomplete.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
  // Bound as the main texture for the level, so the colours come from the uniforms and the
  // lighting.
  const unsigned char whitePixel[4] = {255, 255, 255, 255};
  glGenTextures(1, &white);
  glBindTexture(GL_TEXTURE_2D, white);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, whitePixel);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);

  // Matrices: the level camera, the light box around the casters, the overlay camera.
  const glm::mat4 lightRotation = glm::mat4_cast(glm::angleAxis(glm::radians(24.0f), glm::vec3(0, 1, 0)) *
                                                 glm::angleAxis(glm::radians(38.0f), glm::vec3(1, 0, 0)));
  // The light has a rotation but no position, so its inverse turns world points into light axes
  // without moving the origin.
  const glm::mat4 lightView = glm::inverse(lightRotation);
  glm::vec3 lo(1e9f), hi(-1e9f);
  // The three bits of i choose x, y and z, which visits all eight corners: i = 5 gives (16.5,
  // -0.5, 0.5). Their extent in light space becomes the light's view box.
  for (int i = 0; i < 8; ++i) {
    const glm::vec3 corner((i & 1) ? 16.5f : -0.5f, (i & 2) ? 24.5f : -0.5f, (i & 4) ? 0.5f : -1.0f);
    const glm::vec3 p(lightView * glm::vec4(corner, 1.0f));
    lo = glm::min(lo, p);
    hi = glm::max(hi, p);
  }
  const glm::mat4 lightViewProj =
      glm::orthoLH_NO(lo.x - 0.5f, hi.x + 0.5f, lo.y - 0.5f, hi.y + 0.5f, lo.z - 1.0f, hi.z + 1.0f) * lightView;
  // Maps clip space to texture space by halving and then shifting: -1 becomes 0, 0 becomes 0.5 and
  // 1 stays 1. The projection is orthographic, so w stays 1.
  const glm::mat4 shadowMatrix =
      glm::translate(glm::mat4(1.0f), glm::vec3(0.5f)) * glm::scale(glm::mat4(1.0f), glm::vec3(0.5f)) * lightViewProj;
  const glm::vec3 look = bench::CameraTarget() - bench::CameraPosition();
  const glm::mat4 cameraToWorld = glm::translate(glm::mat4(1.0f), bench::CameraPosition()) *
                                  glm::mat4_cast(glm::angleAxis(-std::atan2(look.y, look.z), glm::vec3(1, 0, 0)));
  // The view matrix is the inverse of the camera's pose.
  const glm::mat4 viewProj =
      glm::perspectiveLH_NO(glm::radians(bench::kFieldOfView), aspect, 0.3f, 1000.0f) * glm::inverse(cameraToWorld);
  const glm::mat4 overlayViewProj = glm::orthoLH_NO(-5.0f * aspect, 5.0f * aspect, -5.0f, 5.0f, 0.3f, 1000.0f) *
                                    glm::inverse(glm::translate(glm::mat4(1.0f), {0, 1000, -10}));
  // The zero w leaves just the rotation. The forward axis (0, 0, 1) becomes about (0.32, -0.62,
  // 0.72), pointing down and into the level.
  const glm::vec3 lightDir(lightRotation * glm::vec4(0, 0, 1, 0));

  // A name the program doesn't use gives -1, and GL silently ignores a uniform set at -1.
  auto loc = [](GLuint p, const char* n) { return glGetUniformLocation(p, n); };
  // Uniform calls act on the program in use, so each block starts with its own glUseProgram. The
  // values stay with the program, which lets the frame loop set just the colour.
  glUseProgram(cell);
  glUniform1i(loc(cell, "_MainTex"), 0);
  glUniform1i(loc(cell, "u_ShadowMap"), 15);
  glUniformMatrix4fv(loc(cell, "u_ViewProj"), 1, GL_FALSE, glm::value_ptr(viewProj));
  glUniformMatrix4fv(loc(cell, "u_ShadowMatrix"), 1, GL_FALSE, glm::value_ptr(shadowMatrix));
  glUniform4f(loc(cell, "_MainTex_ST"), 1, 1, 0, 0);
  glUniform3fv(loc(cell, "u_LightDir"), 1, glm::value_ptr(lightDir));
  glUniform3f(loc(cell, "u_LightColor"), 0.85f, 0.85f, 0.85f);
  glUniform3f(loc(cell, "u_Ambient"), 0.38f, 0.40f, 0.46f);
  // The third value is the size of one shadow map texel, 1/1024.
  glUniform4f(loc(cell, "u_ShadowParams"), 1.0f, 1.0f, 1.0f / kShadow, 1.0f);
  glUniform1f(loc(cell, "u_ShadowBias"), 0.002f);
  glUseProgram(sprite);
  glUniform1i(loc(sprite, "_MainTex"), 0);
  glUniformMatrix4fv(loc(sprite, "u_ViewProj"), 1, GL_FALSE, glm::value_ptr(overlayViewProj));
  glUniform4f(loc(sprite, "_MainTex_ST"), 1, 1, 0, 0);
  glUniform4f(loc(sprite, "_Color"), 1, 1, 1, 1);
  glUseProgram(depth);
  glUniformMatrix4fv(loc(depth, "u_ViewProj"), 1, GL_FALSE, glm::value_ptr(lightViewProj));
  const GLint colorLocation = loc(cell, "_Color");
  // Clockwise triangles count as front faces, so culling removes the counter-clockwise ones.
  glFrontFace(GL_CW);
  glEnable(GL_CULL_FACE);
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);

  std::vector<double> times;
  const int warmup = 30;
  for (int frame = 0; frame < options.frames + warmup; ++frame) {
    const auto start = std::chrono::steady_clock::now();
    // Shadow pass: every caster in one draw.
    glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo);
    glViewport(0, 0, kShadow, kShadow);
    // Clearing depth obeys the depth mask, so writes have to be on before glClear or the old depth
    // would stay.
    glDepthMask(GL_TRUE);
    glClear(GL_DEPTH_BUFFER_BIT);
    glEnable(GL_POLYGON_OFFSET_FILL);
    // Pushes the stored depths slightly away from the light, which keeps lit surfaces from
    // shadowing themselves.
    glPolygonOffset(1.5f, 2.0f);
    glUseProgram(depth);
    glBindVertexArray(cubeVao);
    bindInstances(casterGroup.buffer);
    glDrawElementsInstanced(GL_TRIANGLES, cubeIndices, GL_UNSIGNED_INT, nullptr, casterGroup.count);
    glDisable(GL_POLYGON_OFFSET_FILL);
    // The level: one instanced draw per material.
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, options.width, options.height);
    glClearColor(0.09f, 0.10f, 0.13f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glUseProgram(cell);
    // The shadow map goes to unit 15, where u_ShadowMap looks. Unit 0 is made active again
    // afterwards, and the overlay texture below relies on that.
    glActiveTexture(GL_TEXTURE0 + 15);
    glBindTexture(GL_TEXTURE_2D, shadowMap);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, white);
    for (int g = 0; g < 7; ++g) {
      glUniform4fv(colorLocation, 1, glm::value_ptr(bench::kColors[g]));
      // Works on the cube's vertex array, still bound from the shadow pass.
      bindInstances(groups[std::size_t(g)].buffer);
      glDrawElementsInstanced(GL_TRIANGLES, cubeIndices, GL_UNSIGNED_INT, nullptr, groups[std::size_t(g)].count);
    }
    // The overlay camera: depth cleared, one blended sprite.
    glClear(GL_DEPTH_BUFFER_BIT);
    glUseProgram(sprite);
    glEnable(GL_BLEND);
    // Colour is mixed by the sprite's alpha: 200 of 255 leaves about 22 percent of the level
    // visible, the hole all of it. Alpha uses a factor of one for the source, so over the cleared
    // alpha of 1 the result stays 1.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    glBindTexture(GL_TEXTURE_2D, overlayTexture);
    glBindVertexArray(quadVao);
    bindInstances(overlayGroup.buffer);
    glDrawElementsInstanced(GL_TRIANGLES, quadIndices, GL_UNSIGNED_INT, nullptr, 1);
    // Undoes the overlay's settings, so that the next frame's level is drawn unblended and with
    // culling again.
    glDisable(GL_BLEND);
    glEnable(GL_CULL_FACE);
    glDepthMask(GL_TRUE);
    window->Present();
    // Holds the clock until the GPU is done, as bench_render does, which makes the two medians
    // comparable.
    glFinish();
    const auto end = std::chrono::steady_clock::now();
    if (frame >= warmup) times.push_back(std::chrono::duration<double, std::milli>(end - start).count());
  }
  std::sort(times.begin(), times.end());
  std::printf("frames: %zu at %d x %d\n", times.size(), options.width, options.height);
  std::printf("median_ms: %.2f\n", times[times.size() / 2]);
  window.reset();
  SDL_Quit();
  return 0;
}
