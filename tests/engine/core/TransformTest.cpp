// The transform hierarchy: world and local poses and re-parenting.
#include <gtest/gtest.h>

#include "engine/core/SceneObject.h"
#include "tests/support/TestWorld.h"

namespace {

void ExpectNear(const glm::vec3& a, const glm::vec3& b) {
  EXPECT_NEAR(a.x, b.x, 1e-4f);
  EXPECT_NEAR(a.y, b.y, 1e-4f);
  EXPECT_NEAR(a.z, b.z, 1e-4f);
}

TEST(Transform, ChildFollowsParentPoseAndReparentingKeepsOrMovesIt) {
  testing_support::TestWorld t;
  auto& parent = engine::SceneObject::Create("P")->GetTransform();
  auto& child = engine::SceneObject::Create("C")->GetTransform();
  parent.SetPosition({10, 0, 0});
  parent.SetEulerAngles({0, 0, 90});
  parent.SetLocalScale(glm::vec3(2.0f));
  // With false the child keeps its local values, so it now reads them in the parent's frame. A
  // local (1, 0, 0) doubles to (2, 0, 0), turns to (0, 2, 0) and shifts by (10, 0, 0) to (10, 2,
  // 0).
  child.SetParent(&parent, false);
  child.SetLocalPosition({1, 0, 0});
  ExpectNear(child.Position(), {10, 2, 0});  // scaled by 2, rotated 90 degrees about z
  ExpectNear(child.InverseTransformPoint(child.Position()), {0, 0, 0});

  // With true the world pose is kept, so the parent's scale of 2 has to move into the child's own
  // scale.
  child.SetParent(nullptr, true);
  ExpectNear(child.Position(), {10, 2, 0});
  ExpectNear(child.LossyScale(), {2, 2, 2});
  // Going back with the world pose kept makes the local position come out through the parent's
  // inverse, which gives (1, 0, 0) again.
  child.SetParent(&parent, true);
  ExpectNear(child.Position(), {10, 2, 0});
  ExpectNear(child.LocalPosition(), {1, 0, 0});

  // The local (1, 0, 0) is kept and, with no parent above it, is now the world position.
  child.SetParent(nullptr, false);
  ExpectNear(child.Position(), {1, 0, 0});
  parent.SetParent(&child);
  child.SetParent(&parent);  // would make a cycle: refused
  EXPECT_EQ(child.Parent(), nullptr);
}

TEST(Transform, EulerAnglesRoundTrip) {
  testing_support::TestWorld t;
  auto& node = engine::SceneObject::Create("N")->GetTransform();
  const glm::vec3 cases[] = {{0, 0, 0}, {30, 45, 60}, {10, 200, 350}, {-20, 0, 0}};
  for (const glm::vec3& angles : cases) {
    node.SetLocalEulerAngles(angles);
    // One rotation can have several Euler triples, so the rotations are compared, not the angles.
    // A quaternion and its negative are the same rotation, hence the absolute value of the dot
    // product.
    const glm::quat back = engine::Transform::EulerToQuat(node.LocalEulerAngles());
    EXPECT_NEAR(std::abs(glm::dot(back, node.LocalRotation())), 1.0f, 1e-4f) << angles.x << "," << angles.y;
  }
  node.SetLocalEulerAngles({0, 90, 0});
  ExpectNear(node.Forward(), {1, 0, 0});
}

TEST(Transform, FindWalksNamesAndPaths) {
  testing_support::TestWorld t;
  auto* root = engine::SceneObject::Create("Root");
  auto* a = engine::SceneObject::Create("A");
  auto* b = engine::SceneObject::Create("B");
  a->GetTransform().SetParent(&root->GetTransform());
  b->GetTransform().SetParent(&a->GetTransform());
  EXPECT_EQ(root->GetTransform().Find("A/B"), &b->GetTransform());
  EXPECT_EQ(engine::SceneObject::Find("Root/A/B"), b);
  // A plain name matches direct children only, and B is a grandchild of Root.
  EXPECT_EQ(root->GetTransform().Find("B"), nullptr);
  a->SetActive(false);
  EXPECT_EQ(engine::SceneObject::Find("Root/A/B"), nullptr);  // inactive objects are not found
}

}  // namespace
