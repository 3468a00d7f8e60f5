// A flat rectangle facing -z, `Size` world units wide and high before the
// object's scale, tinted by a colour whose alpha blends it over what is behind.
// Its material is the sprite shader unless another one is set; the picture is
// the material's "_MainTex".
#pragma once

#include <glm/glm.hpp>

#include "engine/render/Renderer.h"

namespace engine {

class SpriteRenderer : public Renderer {
 public:
  SpriteRenderer();

  const glm::vec2& Size() const { return size; }
  void SetSize(const glm::vec2& value) { size = value; }
  const engine::Color& GetColor() const { return color; }
  void SetColor(const engine::Color& value) { color = value; }

  void CollectDrawItems(std::vector<DrawItem>& out) const override;
  bool WorldBounds(Bounds& out) const override;
  // Adds "size": [w, h], "color" and "texture" (a content picture for "_MainTex").
  void Deserialize(const nlohmann::json& properties) override;

  // The shared default material (shader "Sprites/Default").
  static MaterialPtr DefaultMaterial();

 private:
  glm::mat4 SpriteMatrix() const;
  glm::vec2 size{1.0f, 1.0f};
  engine::Color color = engine::Color::White();
};

}  // namespace engine
