// A shader with values for its named properties: colours, floats, ints,
// vectors, arrays of 4-vectors and textures with scale and offset. A new
// material takes the defaults its shader declares. Renderers share materials
// through shared pointers; copying one (Material::Clone) gives an independent
// instance. With GPU instancing on, renderers that share a mesh and this
// material are drawn together in one instanced call.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>
#include <nlohmann/json_fwd.hpp>

#include "engine/render/Color.h"
#include "engine/render/Shader.h"
#include "engine/render/Texture.h"

namespace engine {

enum class HideFlags : unsigned {
  None = 0,
  HideInHierarchy = 1,
  HideInInspector = 2,
  DontSaveInEditor = 4,
  NotEditable = 8,
  DontSaveInBuild = 16,
  DontUnloadUnusedAsset = 32,
  DontSave = 52,
  HideAndDontSave = 61,
};

class Material {
 public:
  // A material with no shader draws nothing (and says so once when drawn).
  explicit Material(ShaderPtr shader);
  static std::shared_ptr<Material> Create(ShaderPtr shader) { return std::make_shared<Material>(std::move(shader)); }
  std::shared_ptr<Material> Clone() const;
  // A material asset: "Materials/Cell" is "Materials/Cell.json" under the
  // content root, cached by name so every user shares it.
  static std::shared_ptr<Material> Load(const std::string& name);
  // { "shader": "Custom/CellShader", "color": [...], "mainTexture": "Textures/x",
  //   "mainTextureScale": [x, y], "mainTextureOffset": [x, y], "enableInstancing": true,
  //   "floats": {"_Name": 1}, "ints": {...}, "colors": {...}, "vectors": {"_V": [x, y, z, w]},
  //   "renderQueue": 3000 }
  static std::shared_ptr<Material> FromJson(const nlohmann::json& data, const std::string& context);

  const ShaderPtr& GetShader() const { return shader; }
  void SetShader(ShaderPtr value);
  const std::string& Name() const { return name; }
  void SetName(std::string value) { name = std::move(value); }
  std::uint64_t Id() const { return id; }
  HideFlags GetHideFlags() const { return hideFlags; }
  void SetHideFlags(HideFlags value) { hideFlags = value; }

  bool EnableInstancing() const { return enableInstancing; }
  void SetEnableInstancing(bool value) { enableInstancing = value; }
  // The shader's queue unless set; transparent queues draw back to front.
  int GetRenderQueue() const;
  void SetRenderQueue(int value) { renderQueue = value; }

  // "_Color" and "_MainTex".
  Color GetColor() const { return GetColor("_Color"); }
  void SetColor(const Color& value) { SetColor("_Color", value); }
  TexturePtr MainTexture() const { return GetTexture("_MainTex"); }
  void SetMainTexture(TexturePtr value) { SetTexture("_MainTex", std::move(value)); }
  glm::vec2 MainTextureScale() const { return GetTextureScale("_MainTex"); }
  void SetMainTextureScale(const glm::vec2& value) { SetTextureScale("_MainTex", value); }
  glm::vec2 MainTextureOffset() const { return GetTextureOffset("_MainTex"); }
  void SetMainTextureOffset(const glm::vec2& value) { SetTextureOffset("_MainTex", value); }

  Color GetColor(const std::string& property) const;
  void SetColor(const std::string& property, const Color& value);
  float GetFloat(const std::string& property) const;
  void SetFloat(const std::string& property, float value);
  int GetInt(const std::string& property) const;
  void SetInt(const std::string& property, int value);
  glm::vec4 GetVector(const std::string& property) const;
  void SetVector(const std::string& property, const glm::vec4& value);
  // Arrays keep the length of their first upload, as GPU arrays do: a longer
  // array later is cut, a shorter one leaves the tail as it was.
  const std::vector<glm::vec4>& GetVectorArray(const std::string& property) const;
  void SetVectorArray(const std::string& property, const std::vector<glm::vec4>& values);
  TexturePtr GetTexture(const std::string& property) const;
  void SetTexture(const std::string& property, TexturePtr value);
  glm::vec2 GetTextureScale(const std::string& property) const;
  void SetTextureScale(const std::string& property, const glm::vec2& value);
  glm::vec2 GetTextureOffset(const std::string& property) const;
  void SetTextureOffset(const std::string& property, const glm::vec2& value);
  // True when the shader declares the property or a value was set for it.
  bool HasProperty(const std::string& property) const;

  // What the backend uploads.
  struct TextureSlot {
    TexturePtr texture;  // null: white
    glm::vec4 scaleOffset{1, 1, 0, 0};
  };
  const std::map<std::string, float>& Floats() const { return floats; }
  const std::map<std::string, int>& Ints() const { return ints; }
  const std::map<std::string, glm::vec4>& Vectors() const { return vectors; }  // colours and vectors
  const std::map<std::string, std::vector<glm::vec4>>& VectorArrays() const { return vectorArrays; }
  const std::map<std::string, TextureSlot>& Textures() const { return textures; }
  // Grows with every change, so a backend can skip unchanged uploads.
  std::uint64_t Version() const { return version; }

 private:
  void ApplyShaderDefaults();

  ShaderPtr shader;
  std::string name;
  std::uint64_t id;
  std::uint64_t version = 0;
  HideFlags hideFlags = HideFlags::None;
  bool enableInstancing = false;
  int renderQueue = -1;
  std::map<std::string, float> floats;
  std::map<std::string, int> ints;
  std::map<std::string, glm::vec4> vectors;
  std::map<std::string, std::vector<glm::vec4>> vectorArrays;
  std::map<std::string, TextureSlot> textures;
};

using MaterialPtr = std::shared_ptr<Material>;

}  // namespace engine
