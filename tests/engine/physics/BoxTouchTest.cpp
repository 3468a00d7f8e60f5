// Whether two boxes touch: faces that just meet touch, a gap does not, and a
// turned box is tested by its own faces, not by its bounds.
#include <gtest/gtest.h>

#include "engine/physics/BoxTouch.h"

namespace {

engine::PhysicsBox Box(btVector3 centre, btScalar half, btScalar turnAboutZ = 0) {
  return {btTransform(btQuaternion(btVector3(0, 0, 1), turnAboutZ), centre), btVector3(half, half, half)};
}

struct TouchCase {
  const char* name;
  engine::PhysicsBox other;
  bool touches;
};

TEST(BoxTouchTest, TouchesOnlyWhereTheBoxesMeet) {
  const engine::PhysicsBox unit = Box({0, 0, 0}, 0.5f);
  const btScalar quarter = SIMD_PI / 4;
  const TouchCase cases[] = {
      {"overlapping", Box({0.7f, 0.2f, 0}, 0.5f), true},
      {"faces meeting", Box({1.0f, 0, 0}, 0.5f), true},
      {"a gap", Box({1.01f, 0, 0}, 0.5f), false},
      {"apart in depth only", Box({0, 0, 1.2f}, 0.5f), false},
      {"turned, its corner inside", Box({1.15f, 0, 0}, 0.5f, quarter), true},
      {"turned, bounds overlap but faces apart", Box({1.0f, 1.0f, 0}, 0.5f, quarter), false},
  };
  for (const TouchCase& c : cases) {
    EXPECT_EQ(engine::BoxesTouch(unit, c.other), c.touches) << c.name;
    EXPECT_EQ(engine::BoxesTouch(c.other, unit), c.touches) << c.name << ", the other way round";
  }
}

}  // namespace
