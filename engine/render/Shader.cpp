// Reading shader files: directives, property defaults and the two GLSL bodies.
#include "engine/render/Shader.h"

#include <atomic>
#include <sstream>
#include <unordered_map>

#include <fmt/format.h>

#include "engine/core/ContentFiles.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace engine {
namespace {

// Turns shader text into Shader objects and hands out their GLSL. A lookup by name checks a cache
// kept by the current world, reads the file on a miss and passes its text to the parser. The
// parser goes line by line: directives fill the render state and the property list until a section
// marker appears, then raw lines collect in the vertex or fragment body. An error is logged and
// yields null, so callers don't receive a half-read shader. Ids come from this counter, which
// starts at 1 because 0 is the value of a shader without one.
std::atomic<std::uint64_t> nextShaderId{1};

std::optional<PropertyKind> KindFromName(const std::string& word) {
  if (word == "float") return PropertyKind::Float;
  if (word == "int") return PropertyKind::Int;
  if (word == "color") return PropertyKind::Color;
  if (word == "vector") return PropertyKind::Vector;
  if (word == "texture") return PropertyKind::Texture;
  return std::nullopt;
}

// Applies one directive line; the error text when it is not understood.
std::string ApplyDirective(const std::string& line, RenderState& state, std::vector<ShaderProperty>& properties) {
  std::istringstream in(line);
  std::string directive, value;
  in >> directive >> value;
  if (directive == "@queue") {
    if (value == "opaque" || value == "geometry")
      state.queue = RenderQueue::kGeometry;
    else if (value == "transparent")
      state.queue = RenderQueue::kTransparent;
    else if (value == "overlay")
      state.queue = RenderQueue::kOverlay;
    else {
      // Anything but the three words must be a number. std::stoi throws for text, for an
      // out-of-range value and for a missing one, and all end in the same error. "2600" is past
      // kFirstTransparent (2501), so it sorts with the transparent queues.
      try {
        state.queue = std::stoi(value);
      } catch (const std::exception&) {
        return "unknown queue '" + value + "'";
      }
    }
  } else if (directive == "@blend") {
    if (value == "off")
      state.blend = BlendMode::Off;
    else if (value == "alpha")
      state.blend = BlendMode::Alpha;
    else if (value == "additive")
      state.blend = BlendMode::Additive;
    else
      return "unknown blend mode '" + value + "'";
  } else if (directive == "@zwrite") {
    if (value != "on" && value != "off") return "@zwrite takes on or off";
    state.depthWrite = value == "on";
  } else if (directive == "@ztest") {
    if (value == "lequal")
      state.depthTest = DepthTest::LessEqual;
    else if (value == "always")
      state.depthTest = DepthTest::Always;
    else
      return "unknown depth test '" + value + "'";
  } else if (directive == "@cull") {
    if (value == "back")
      state.cull = CullMode::Back;
    else if (value == "front")
      state.cull = CullMode::Front;
    else if (value == "off")
      state.cull = CullMode::Off;
    else
      return "unknown cull mode '" + value + "'";
  } else if (directive == "@property") {
    ShaderProperty property;
    property.name = value;
    std::string kindName;
    in >> kindName;
    // An unknown or missing kind comes back as nullopt and is rejected together with an empty
    // name.
    const auto kind = KindFromName(kindName);
    if (property.name.empty() || !kind) return "a property needs a name and a kind";
    property.kind = *kind;
    if (property.kind == PropertyKind::Texture) {
      in >> property.texture;
      // A texture without a name falls back to "white", so this default can be left out, unlike
      // the numbers below.
      if (property.texture.empty()) property.texture = "white";
    } else {
      float v[4] = {0, 0, 0, 0};
      // Counts the numbers that parsed; reading stops at the first failure or after four. "color 1
      // 1 1" gives 3 where 4 are wanted and is an error, and so is "float 1 2".
      int count = 0;
      while (count < 4 && in >> v[count]) ++count;
      const int wanted = (property.kind == PropertyKind::Float || property.kind == PropertyKind::Int) ? 1 : 4;
      if (count != wanted) return fmt::format("property '{}' needs {} value(s)", property.name, wanted);
      property.value = {v[0], v[1], v[2], v[3]};
    }
    properties.push_back(std::move(property));
  } else {
    return "unknown directive '" + directive + "'";
  }
  // An empty string means the directive was applied.
  return {};
}

}  // namespace

const char* Shader::CoreHeader() { return "#version 330 core\n"; }

// GLSL ES has no default precision for floats in fragment shaders nor for shadow samplers, so
// bodies that leave it out compile only with these lines in front.
const char* Shader::EsHeader() {
  return "#version 300 es\nprecision highp float;\nprecision highp int;\nprecision highp sampler2DShadow;\n";
}

std::shared_ptr<Shader> Shader::FromSource(const std::string& shaderName, const std::string& source) {
  // The constructor is private, which std::make_shared can't reach, hence the plain new inside a
  // member.
  auto shader = std::shared_ptr<Shader>(new Shader());
  shader->name = shaderName;
  shader->id = nextShaderId++;
  enum class Section { Directives, Vertex, Fragment } section = Section::Directives;
  std::istringstream in(source);
  std::string line;
  int lineNumber = 0;
  while (std::getline(in, line)) {
    ++lineNumber;
    // Counting \r as blank makes an empty line of a CRLF file count as empty too.
    const auto first = line.find_first_not_of(" \t\r");
    const std::string trimmed = first == std::string::npos ? std::string() : line.substr(first);
    // rfind with position 0 tests only the start of the line. Markers are checked before the
    // section switch, so they work in any section and never end up in a body.
    if (trimmed.rfind("@vertex", 0) == 0) {
      section = Section::Vertex;
      continue;
    }
    if (trimmed.rfind("@fragment", 0) == 0) {
      section = Section::Fragment;
      continue;
    }
    switch (section) {
      case Section::Directives: {
        // Blank lines and // comments are skipped only here; inside a body they are GLSL and are
        // kept.
        if (trimmed.empty() || trimmed.rfind("//", 0) == 0) break;
        const std::string error = ApplyDirective(trimmed, shader->state, shader->properties);
        if (!error.empty()) {
          Debug::LogError(fmt::format("Shader '{}', line {}: {}", shaderName, lineNumber, error));
          return nullptr;
        }
        break;
      }
      // Bodies take the untrimmed line, so indentation survives, and get back the newline that
      // getline removed.
      case Section::Vertex: shader->vertexBody += line + "\n"; break;
      case Section::Fragment: shader->fragmentBody += line + "\n"; break;
    }
  }
  if (shader->vertexBody.empty() || shader->fragmentBody.empty()) {
    Debug::LogError(fmt::format("Shader '{}' needs both a @vertex and a @fragment section", shaderName));
    return nullptr;
  }
  return shader;
}

namespace {
// Shaders found by name, read once per world.
struct FoundShaders final : WorldService {
  std::unordered_map<std::string, std::shared_ptr<Shader>> byName;
};
}  // namespace

// Only shaders that parsed are cached: a missing or malformed one is read and logged again on the
// next call.
std::shared_ptr<Shader> Shader::Find(const std::string& shaderName) {
  auto& cache = CurrentWorldService<FoundShaders>().byName;
  if (const auto it = cache.find(shaderName); it != cache.end()) return it->second;
  const auto path = ContentPath("Shaders/" + shaderName, ".shader");
  const auto text = path ? ReadTextFile(*path) : std::nullopt;
  if (!text) {
    Debug::LogError(fmt::format("Shader '{}' was not found", shaderName));
    return nullptr;
  }
  auto shader = FromSource(shaderName, *text);
  if (shader) cache[shaderName] = shader;
  return shader;
}

// The first match wins when a name is declared twice. The pointer leads into the shader's own
// list, so hold the shader while using it.
const ShaderProperty* Shader::FindProperty(const std::string& propertyName) const {
  for (const auto& p : properties) {
    if (p.name == propertyName) return &p;
  }
  return nullptr;
}

// The header goes first because GLSL allows nothing but blanks and comments before #version.
std::string Shader::VertexSource(bool gles) const { return (gles ? EsHeader() : CoreHeader()) + vertexBody; }

std::string Shader::FragmentSource(bool gles) const { return (gles ? EsHeader() : CoreHeader()) + fragmentBody; }

}  // namespace engine
