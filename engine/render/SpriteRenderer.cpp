// A tinted rectangle drawn with the sprite shader.
#include "engine/render/SpriteRenderer.h"

#include <glm/gtc/matrix_transform.hpp>
#include <nlohmann/json.hpp>

#include "engine/core/SceneObject.h"

namespace engine {

// Draws the shared quad stretched to the sprite's size and tinted with its colour. The constructor
// gives each sprite the common default material and turns shadows off; deserializing can then
// change size, colour and picture. Drawing and bounds use the same matrix, so they agree on where
// the sprite is.
SpriteRenderer::SpriteRenderer() {
  SetSharedMaterial(DefaultMaterial());
  SetCastShadows(false);
  SetReceiveShadows(false);
}

MaterialPtr SpriteRenderer::DefaultMaterial() {
  static const MaterialPtr material = [] {
    auto shader = Shader::Find("Sprites/Default");
    auto m = Material::Create(shader);
    m->SetName("Sprites-Default");
    return m;
  }();
  return material;
}

// The size sits to the right of the world matrix, so it applies before the object's rotation and
// scale: a size of 2 x 3 under a scale of 2 gives 4 x 6.
glm::mat4 SpriteRenderer::SpriteMatrix() const {
  return glm::scale(GetTransform().LocalToWorldMatrix(), glm::vec3(size.x, size.y, 1.0f));
}

void SpriteRenderer::CollectDrawItems(std::vector<DrawItem>& out) const {
  if (!SharedMaterial()) return;
  DrawItem item = BaseItem();
  item.mesh = Mesh::Quad().get();
  item.model = SpriteMatrix();
  item.color = color.ToVec4();
  out.push_back(item);
}

bool SpriteRenderer::WorldBounds(Bounds& out) const {
  out = Mesh::Quad()->GetBounds().Transformed(SpriteMatrix());
  return true;
}

void SpriteRenderer::Deserialize(const nlohmann::json& properties) {
  Renderer::Deserialize(properties);
  // Anything but an array of exactly two numbers leaves the size as it was.
  if (const auto s = properties.find("size");
      s != properties.end() && s->is_array() && s->size() == 2 && (*s)[0].is_number() && (*s)[1].is_number()) {
    size = {(*s)[0].get<float>(), (*s)[1].get<float>()};
  }
  if (properties.contains("color")) color = ColorFromJson(properties["color"], color);
  if (const auto t = properties.find("texture"); t != properties.end() && t->is_string()) {
    // A failed load keeps the current picture, and GetMaterial is not even called then.
    if (auto texture = Texture2D::Load(t->get<std::string>()); texture && GetMaterial()) {
      GetMaterial()->SetMainTexture(texture);
    }
  }
}

}  // namespace engine
