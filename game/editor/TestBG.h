// The background of the editor's panels: sized at start, from a 720 x 1280
// design, so that it covers a screen of any shape.
#pragma once

#include <glm/glm.hpp>

#include "framework/core/MonoExtension.h"

namespace huebox {

class TestBG : public TamberGameFramework::MonoExtension {
 public:
  static constexpr glm::vec2 kDesignSize{720.0f, 1280.0f};
  static constexpr float kDesignAspect = 0.5625f;

  // The size for a screen of width / height = aspect.
  static glm::vec2 SizeFor(float aspect);
  glm::vec2 Size() const { return size; }

 protected:
  void OnStart() override;

 private:
  glm::vec2 size = kDesignSize;
};

}  // namespace huebox
