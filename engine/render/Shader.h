// Shaders as content: one file under "Shaders/" per shader, named by its path
// without extension ("Custom/CellShader" is "Shaders/Custom/CellShader.shader").
// A file holds directives, then the vertex and fragment bodies:
//
//   @queue opaque | transparent | overlay | <number>
//   @blend off | alpha | additive
//   @zwrite on | off          @ztest lequal | always        @cull back | front | off
//   @property _Color color 1 1 1 1        (kinds: float, int, color, vector, texture)
//   @property _MainTex texture white
//   @vertex
//   ... GLSL body ...
//   @fragment
//   ... GLSL body ...
//
// Bodies carry no #version line: the backend puts "#version 330 core" or the
// GLSL ES 3.00 header in front, so each body must compile as both.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <glm/glm.hpp>

namespace engine {

enum class BlendMode { Off, Alpha, Additive };
enum class CullMode { Back, Front, Off };
enum class DepthTest { LessEqual, Always };

struct RenderQueue {
  static constexpr int kGeometry = 2000;
  static constexpr int kTransparent = 3000;
  static constexpr int kOverlay = 4000;
  // Queues from here on are drawn back to front, after the opaque ones.
  static constexpr int kFirstTransparent = 2501;
};

struct RenderState {
  int queue = RenderQueue::kGeometry;
  BlendMode blend = BlendMode::Off;
  bool depthWrite = true;
  DepthTest depthTest = DepthTest::LessEqual;
  CullMode cull = CullMode::Back;
};

enum class PropertyKind { Float, Int, Color, Vector, Texture };

struct ShaderProperty {
  std::string name;
  PropertyKind kind = PropertyKind::Float;
  glm::vec4 value{0.0f};  // floats, ints, colours and vectors
  std::string texture;    // "white" or a content texture name
};

class Shader : public std::enable_shared_from_this<Shader> {
 public:
  // Cached by name; null with an error when missing or malformed.
  static std::shared_ptr<Shader> Find(const std::string& name);
  // Parses source text; null with an error naming `name` when it is malformed.
  static std::shared_ptr<Shader> FromSource(const std::string& name, const std::string& source);

  static const char* CoreHeader();
  static const char* EsHeader();

  const std::string& Name() const { return name; }
  std::uint64_t Id() const { return id; }
  const RenderState& State() const { return state; }
  const std::vector<ShaderProperty>& Properties() const { return properties; }
  const ShaderProperty* FindProperty(const std::string& propertyName) const;
  const std::string& VertexBody() const { return vertexBody; }
  const std::string& FragmentBody() const { return fragmentBody; }
  std::string VertexSource(bool gles) const;
  std::string FragmentSource(bool gles) const;

 private:
  Shader() = default;
  std::string name;
  std::uint64_t id = 0;
  RenderState state;
  std::vector<ShaderProperty> properties;
  std::string vertexBody;
  std::string fragmentBody;
};

using ShaderPtr = std::shared_ptr<Shader>;

}  // namespace engine
