// Whether two boxes touch: faces that just meet touch, a gap does not, and a
// turned box is tested by its own faces, not by its bounds.
#include <gtest/gtest.h>

#include <cmath>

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

namespace {

// Unturned boxes are answered by their face axes alone; a box turned half
// round about z is the same box, answered by every axis. The two answers
// agree, most of all where the boxes just meet or just miss.
TEST(BoxTouchTest, UnturnedBoxesAnswerAsTheSameBoxesTurnedHalfRound) {
  const btScalar meet = 0.5f + 0.48f;
  const btScalar miss = std::nextafter(meet, btScalar(2));
  const btScalar inside = std::nextafter(meet, btScalar(0));
  const btVector3 offsets[] = {
      {meet, 0, 0},     {miss, 0, 0},       {0, -meet, 0},        {0, -miss, 0},       {0, 0, meet},
      {0, 0, miss},     {meet, meet, 0},    {meet, miss, 0},      {inside, inside, 0}, {meet, meet, meet},
      {-miss, meet, 0}, {0.3f, -0.2f, 0.1f}, {2, 0, 0},           {inside, 0, miss},   {-meet, -meet, -miss},
  };
  for (const btVector3& offset : offsets) {
    for (const btVector3& centre : {btVector3(0, 0, 0), btVector3(12.5f, -7.25f, 2), btVector3(-3000, 40, -1)}) {
      const engine::PhysicsBox unit{btTransform(btQuaternion::getIdentity(), centre), btVector3(0.5f, 0.5f, 0.5f)};
      const engine::PhysicsBox halfRound{btTransform(btQuaternion(0, 0, 1, 0), centre), unit.half};
      const engine::PhysicsBox other{btTransform(btQuaternion::getIdentity(), centre + offset),
                                     btVector3(0.48f, 0.48f, 0.48f)};
      ASSERT_EQ(halfRound.pose.getBasis()[0][0], btScalar(-1));  // turned exactly, so answered by every axis
      const bool expected = engine::BoxesTouch(halfRound, other);
      EXPECT_EQ(engine::BoxesTouch(unit, other), expected)
          << offset.x() << ", " << offset.y() << ", " << offset.z() << " from " << centre.x();
      EXPECT_EQ(engine::BoxesTouch(other, unit), expected);
    }
  }
  // Faces that meet touch; the least gap does not.
  const engine::PhysicsBox unit{btTransform::getIdentity(), btVector3(0.5f, 0.5f, 0.5f)};
  EXPECT_TRUE(engine::BoxesTouch(unit, {btTransform(btQuaternion::getIdentity(), {meet, meet, 0}), {0.48f, 0.48f, 0.48f}}));
  EXPECT_FALSE(engine::BoxesTouch(unit, {btTransform(btQuaternion::getIdentity(), {miss, 0, 0}), {0.48f, 0.48f, 0.48f}}));
}

}  // namespace
