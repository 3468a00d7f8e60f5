// Material properties, defaults from the shader, and material assets.
#include "engine/render/Material.h"

#include <atomic>
#include <unordered_map>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "engine/core/ContentFiles.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace engine {
namespace {

// Stores a material's property values in maps keyed by name, fills them from the shader's declared
// defaults, and builds whole materials from JSON. Load finds a shared material or reads its file
// and hands the parsed data to FromJson, which creates the material and then goes through the
// public setters. Each property setter raises version, which tells a backend that the values
// changed. Ids come from this counter, starting at 1; it is atomic, so materials made on different
// threads still get different ids.
std::atomic<std::uint64_t> nextMaterialId{1};

// All or nothing: [2] or [2, "x"] gives the whole fallback, never a mix of read and fallback
// components.
glm::vec2 ReadVec2(const nlohmann::json& v, glm::vec2 fallback) {
  if (!v.is_array() || v.size() != 2 || !v[0].is_number() || !v[1].is_number()) return fallback;
  return {v[0].get<float>(), v[1].get<float>()};
}

glm::vec4 ReadVec4(const nlohmann::json& v, glm::vec4 fallback) {
  if (!v.is_array() || v.size() != 4) return fallback;
  for (const auto& c : v) {
    if (!c.is_number()) return fallback;
  }
  return {v[0].get<float>(), v[1].get<float>(), v[2].get<float>(), v[3].get<float>()};
}

const std::vector<glm::vec4>& EmptyArray() {
  // Static because GetVectorArray returns a reference, which must outlive the call even when the
  // property is missing.
  static const std::vector<glm::vec4> empty;
  return empty;
}

}  // namespace

Material::Material(ShaderPtr shaderValue) : shader(std::move(shaderValue)), id(nextMaterialId++) {
  if (shader) name = shader->Name();
  ApplyShaderDefaults();
}

std::shared_ptr<Material> Material::Clone() const {
  // The constructor gives the copy its own id and fills in the shader defaults; the assignments
  // below then replace those maps with this material's values. Textures are copied as pointers, so
  // both materials use the same texture objects.
  auto copy = std::make_shared<Material>(shader);
  copy->name = name + " (Instance)";
  copy->hideFlags = hideFlags;
  copy->enableInstancing = enableInstancing;
  copy->renderQueue = renderQueue;
  copy->floats = floats;
  copy->ints = ints;
  copy->vectors = vectors;
  copy->vectorArrays = vectorArrays;
  copy->textures = textures;
  return copy;
}

// try_emplace adds only names that have no value yet. After SetShader, a value already held under
// a name the new shader also declares therefore survives, and values the new shader doesn't
// declare stay in the maps as well.
void Material::ApplyShaderDefaults() {
  if (!shader) return;
  for (const auto& p : shader->Properties()) {
    switch (p.kind) {
      case PropertyKind::Float: floats.try_emplace(p.name, p.value.x); break;
      // Defaults are held as floats, so the cast drops any fraction: 2.7 becomes 2.
      case PropertyKind::Int: ints.try_emplace(p.name, int(p.value.x)); break;
      case PropertyKind::Color:
      case PropertyKind::Vector: vectors.try_emplace(p.name, p.value); break;
      case PropertyKind::Texture: {
        TextureSlot slot;
        // A "white" default needs no load, since a null texture in a slot already stands for
        // white.
        if (p.texture != "white") slot.texture = Texture2D::Load(p.texture);
        textures.try_emplace(p.name, slot);
        break;
      }
    }
  }
  ++version;
}

void Material::SetShader(ShaderPtr value) {
  shader = std::move(value);
  ApplyShaderDefaults();
}

int Material::GetRenderQueue() const {
  // Any negative value means not set, so setting -1 hands the choice back to the shader.
  if (renderQueue >= 0) return renderQueue;
  return shader ? shader->State().queue : RenderQueue::kGeometry;
}

Color Material::GetColor(const std::string& property) const {
  const auto it = vectors.find(property);
  // Colours and vectors share one map, so a value stored by SetVector can be read here. Only the
  // answer for a missing name differs: white here, zero in GetVector.
  return it == vectors.end() ? Color::White() : Color(it->second);
}

void Material::SetColor(const std::string& property, const Color& value) {
  vectors[property] = value.ToVec4();
  ++version;
}

float Material::GetFloat(const std::string& property) const {
  const auto it = floats.find(property);
  return it == floats.end() ? 0.0f : it->second;
}

void Material::SetFloat(const std::string& property, float value) {
  floats[property] = value;
  ++version;
}

int Material::GetInt(const std::string& property) const {
  const auto it = ints.find(property);
  return it == ints.end() ? 0 : it->second;
}

void Material::SetInt(const std::string& property, int value) {
  ints[property] = value;
  ++version;
}

glm::vec4 Material::GetVector(const std::string& property) const {
  const auto it = vectors.find(property);
  return it == vectors.end() ? glm::vec4(0.0f) : it->second;
}

void Material::SetVector(const std::string& property, const glm::vec4& value) {
  vectors[property] = value;
  ++version;
}

const std::vector<glm::vec4>& Material::GetVectorArray(const std::string& property) const {
  const auto it = vectorArrays.find(property);
  return it == vectorArrays.end() ? EmptyArray() : it->second;
}

void Material::SetVectorArray(const std::string& property, const std::vector<glm::vec4>& values) {
  // The first call fixes the length, even at 0. With 4 stored entries, a later array of 6 writes
  // its first 4, and one of 2 replaces entries 0 and 1 and leaves 2 and 3 alone.
  auto [it, inserted] = vectorArrays.try_emplace(property, values);
  if (!inserted) {
    auto& stored = it->second;
    const std::size_t n = std::min(stored.size(), values.size());
    std::copy(values.begin(), values.begin() + std::ptrdiff_t(n), stored.begin());
  }
  ++version;
}

TexturePtr Material::GetTexture(const std::string& property) const {
  const auto it = textures.find(property);
  return it == textures.end() ? nullptr : it->second.texture;
}

void Material::SetTexture(const std::string& property, TexturePtr value) {
  // Only the texture is replaced; a scale and offset set earlier stay in the slot.
  textures[property].texture = std::move(value);
  ++version;
}

glm::vec2 Material::GetTextureScale(const std::string& property) const {
  const auto it = textures.find(property);
  return it == textures.end() ? glm::vec2(1.0f) : glm::vec2(it->second.scaleOffset.x, it->second.scaleOffset.y);
}

void Material::SetTextureScale(const std::string& property, const glm::vec2& value) {
  // x and y hold the scale, z and w the offset. A missing slot is created as {1, 1, 0, 0} with no
  // texture, so a scale of (2, 3) gives {2, 3, 0, 0}.
  auto& slot = textures[property].scaleOffset;
  slot.x = value.x;
  slot.y = value.y;
  ++version;
}

glm::vec2 Material::GetTextureOffset(const std::string& property) const {
  const auto it = textures.find(property);
  return it == textures.end() ? glm::vec2(0.0f) : glm::vec2(it->second.scaleOffset.z, it->second.scaleOffset.w);
}

void Material::SetTextureOffset(const std::string& property, const glm::vec2& value) {
  auto& slot = textures[property].scaleOffset;
  slot.z = value.x;
  slot.w = value.y;
  ++version;
}

bool Material::HasProperty(const std::string& property) const {
  if (shader && shader->FindProperty(property)) return true;
  return floats.count(property) || ints.count(property) || vectors.count(property) || vectorArrays.count(property) ||
         textures.count(property);
}

std::shared_ptr<Material> Material::FromJson(const nlohmann::json& data, const std::string& context) {
  if (!data.is_object()) {
    Debug::LogWarning(fmt::format("{}: a material must be a JSON object", context));
    return nullptr;
  }
  // Without a "shader" key the material gets this default; a shader that can't be found means no
  // material at all.
  const std::string shaderName = data.value("shader", std::string("Custom/CellShader"));
  auto shader = Shader::Find(shaderName);
  if (!shader) {
    Debug::LogWarning(fmt::format("{}: the material's shader '{}' is missing", context, shaderName));
    return nullptr;
  }
  auto material = Create(shader);
  if (data.contains("name") && data["name"].is_string()) material->SetName(data["name"].get<std::string>());
  // Create has already applied the shader's defaults, so a colour that can't be read falls back to
  // the declared one, or to white if there is none.
  if (data.contains("color")) material->SetColor(ColorFromJson(data["color"], material->GetColor()));
  if (data.contains("mainTexture") && data["mainTexture"].is_string()) {
    material->SetMainTexture(Texture2D::Load(data["mainTexture"].get<std::string>()));
  }
  if (data.contains("mainTextureScale")) {
    material->SetMainTextureScale(ReadVec2(data["mainTextureScale"], material->MainTextureScale()));
  }
  if (data.contains("mainTextureOffset")) {
    material->SetMainTextureOffset(ReadVec2(data["mainTextureOffset"], material->MainTextureOffset()));
  }
  if (data.contains("enableInstancing") && data["enableInstancing"].is_boolean()) {
    material->SetEnableInstancing(data["enableInstancing"].get<bool>());
  }
  if (data.contains("renderQueue") && data["renderQueue"].is_number_integer()) {
    material->SetRenderQueue(data["renderQueue"].get<int>());
  }
  // Calls apply for each entry of the object under key; a missing key or a value that isn't an
  // object is skipped silently.
  auto each = [&](const char* key, auto&& apply) {
    const auto it = data.find(key);
    if (it == data.end() || !it->is_object()) return;
    for (const auto& [property, value] : it->items()) apply(property, value);
  };
  each("floats", [&](const std::string& p, const nlohmann::json& v) {
    if (v.is_number()) material->SetFloat(p, v.get<float>());
  });
  each("ints", [&](const std::string& p, const nlohmann::json& v) {
    if (v.is_number_integer()) material->SetInt(p, v.get<int>());
  });
  // Runs after the single "color" key, so a "_Color" entry here overrides it.
  each("colors", [&](const std::string& p, const nlohmann::json& v) {
    material->SetColor(p, ColorFromJson(v, material->GetColor(p)));
  });
  // Writes to the same map as "colors" and runs later, so a name in both ends with this value. A
  // malformed entry stores the current value again, or zeros for a name not yet known.
  each("vectors", [&](const std::string& p, const nlohmann::json& v) {
    material->SetVector(p, ReadVec4(v, material->GetVector(p)));
  });
  return material;
}

namespace {
// A material loaded by name is shared while anyone holds it, within one world.
struct LoadedMaterials final : WorldService {
  // Weak pointers let a material die with its last user; the entry then stays behind, expired,
  // until the next load refills it.
  std::unordered_map<std::string, std::weak_ptr<Material>> byName;
};
}  // namespace

std::shared_ptr<Material> Material::Load(const std::string& materialName) {
  auto& cache = CurrentWorldService<LoadedMaterials>().byName;
  // The lookup adds an empty entry for a new name. A failed load leaves it empty, so the next call
  // tries the file again.
  if (auto cached = cache[materialName].lock()) return cached;
  const auto path = ContentPath(materialName, ".json");
  const auto text = path ? ReadTextFile(*path) : std::nullopt;
  if (!text) {
    Debug::LogWarning(fmt::format("Material '{}' was not found", materialName));
    return nullptr;
  }
  // With exceptions turned off, bad JSON comes back as a discarded value, tested next.
  const auto data = nlohmann::json::parse(*text, nullptr, false);
  if (data.is_discarded()) {
    Debug::LogWarning(fmt::format("Material '{}' is not valid JSON", materialName));
    return nullptr;
  }
  auto material = FromJson(data, materialName);
  if (!material) return nullptr;
  // The constructor named the material after its shader; without a "name" key the asset's own name
  // replaces that.
  if (!data.contains("name")) material->SetName(materialName);
  cache[materialName] = material;
  return material;
}

}  // namespace engine
