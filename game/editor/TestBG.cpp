/*
 * Fits the background to the screen by stretching one side of the design size.
 */
#include "game/editor/TestBG.h"

#include "engine/platform/Screen.h"

namespace huebox {

glm::vec2 TestBG::SizeFor(float aspect) {
  // Aspect 1 gives 720 * 1 / 0.5625 = 1280, so 1280 x 1280.
  if (aspect > kDesignAspect) return {kDesignSize.x * aspect / kDesignAspect, kDesignSize.y};
  if (aspect < kDesignAspect) return {kDesignSize.x, kDesignSize.x / aspect};
  return kDesignSize;
}

void TestBG::OnStart() {
  const int h = engine::Screen::Height();
  if (h > 0) size = SizeFor(float(engine::Screen::Width()) / float(h));
}

}  // namespace huebox
