// One thing to draw this frame, as renderers hand it to the render system: a
// mesh with a material at a world matrix, tinted by a per-instance colour.
#pragma once

#include <cstdint>

#include <glm/glm.hpp>

namespace engine {

class Mesh;
class Material;

struct DrawItem {
  const Mesh* mesh = nullptr;
  const Material* material = nullptr;
  glm::mat4 model{1.0f};
  glm::vec4 color{1.0f};  // multiplies the material colour: sprite colour, particle fade
  int layer = 0;
  bool castShadows = true;
  bool receiveShadows = true;
  std::uint32_t order = 0;  // registration order, keeps sorting stable between frames
};

}  // namespace engine
