// Physics world: walls stop driven bodies, contact and trigger begins arrive
// once on both objects, colliders follow code-moved transforms and leave the
// world with their objects, and runs repeat exactly.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Time.h"
#include "engine/physics/PhysicsRegistration.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/tween/Tweens.h"
#include "tests/engine/physics/PhysicsTestSupport.h"
#include "tests/support/TestWorld.h"

namespace {

using namespace physics_test;
using engine::SceneObject;

constexpr float kStep = 0.02f;  // one fixed step per frame

// Gives each test its own world, physics system and contact log. Tests build objects with MakeBox,
// pass it the log, call Run and then compare the log and the poses. The world must stay declared
// before the physics reference, which is taken from it.
class PhysicsWorldTest : public ::testing::Test {
 protected:
  testing_support::TestWorld tw;
  std::vector<std::string> log;
  engine::PhysicsWorld& physics = tw.world().GetOrAddSystem<engine::PhysicsWorld>();

  // Rounds to the nearest step, because a float division can land just below a whole number and a
  // plain cast would then drop a step. For 1.5 seconds it takes 75 steps.
  void Run(float seconds) { tw.Step(int(std::lround(seconds / kStep)), kStep); }
};

struct WallCase {
  const char* name;
  bool canSleep;
};

// GoogleTest finds this through the argument's namespace and prints the case by name instead of as
// raw bytes. It has to stay in the same namespace as WallCase.
void PrintTo(const WallCase& c, std::ostream* os) { *os << c.name; }

class WallTest : public PhysicsWorldTest, public ::testing::WithParamInterface<WallCase> {};

TEST_P(WallTest, DrivenBoxStopsAtWallSlidesAlongItAndLeavesAtOnce) {
  // The wall is 1 wide around x = 5, so its near face is at 4.5. The cube's half size is 0.5, so
  // its centre must come to rest at 4.0.
  SceneObject* wall = MakeBox("Wall", {5, 0, 0}, {1, 40, 1}, false, &log);
  wall->SetTag("Wall");
  SceneObject* cube = MakeBox("Cube", {0, 0, 0}, {1, 1, 1}, false, &log);
  engine::Rigidbody* body = MakePlanarBody(cube, GetParam().canSleep);
  auto* driver = cube->AddComponent<Driver>();

  // Unhindered, 7 units per second for 1.5 seconds would carry the cube to 10.5, far past the
  // wall.
  driver->velocity = {7, 0, 0};
  Run(1.5f);
  EXPECT_NEAR(cube->GetTransform().Position().x, 4.0f, 0.02f);
  // The driver sets the full 7 again in every fixed update, so the value read here is what the
  // solver left after the last step.
  EXPECT_LT(glm::length(body->Velocity()), 0.1f) << "the wall must take the velocity away";
  // The cube keeps pressing for many steps, yet only the begin of the contact is reported, once on
  // each side.
  EXPECT_EQ(Count(log, "Cube collision:Wall"), 1);
  EXPECT_EQ(Count(log, "Wall collision:Cube"), 1);
  auto* recorder = cube->GetComponent<Recorder>();
  ASSERT_EQ(recorder->collisions.size(), 1u);
  EXPECT_EQ(recorder->collisions[0].Tag(), "Wall");
  ASSERT_FALSE(recorder->collisions[0].contacts.empty());
  EXPECT_LT(recorder->collisions[0].contacts[0].normal.x, -0.9f) << "the normal points from the wall to the cube";

  // Pushed into the wall and up: it slides at the sideways speed, still touching.
  driver->velocity = {7, 3, 0};
  Run(1.0f);
  EXPECT_NEAR(cube->GetTransform().Position().x, 4.0f, 0.02f);
  // One second at 3 units per second gives 3.0, so the wall may not slow the sideways motion
  // noticeably.
  EXPECT_NEAR(cube->GetTransform().Position().y, 3.0f, 0.1f);
  // Sliding along the wall stays one contact, so no second begin may appear.
  EXPECT_EQ(Count(log, "Cube collision:Wall"), 1);

  // At rest against the wall long enough to fall asleep when allowed to.
  driver->velocity = {0, 0, 0};
  Run(3.0f);
  const float restX = cube->GetTransform().Position().x;
  EXPECT_EQ(body->IsSleeping(), GetParam().canSleep);
  // In the sleeping case the new velocity must also wake the body. One step at 7 units per second
  // is 7 * 0.02 = 0.14 units.
  driver->velocity = {-7, 0, 0};
  tw.Step(1, kStep);
  EXPECT_NEAR(cube->GetTransform().Position().x, restX - 7 * kStep, 0.01f) << "it must leave in the first step";
  EXPECT_NEAR(body->Velocity().x, -7.0f, 1e-3f);
  // Compared exactly: the frozen z axis and the frozen rotation must not pick up even a rounding
  // error from the contact.
  EXPECT_EQ(cube->GetTransform().Position().z, 0.0f);
  EXPECT_EQ(cube->GetTransform().Rotation(), glm::quat(1, 0, 0, 0));
}

INSTANTIATE_TEST_SUITE_P(Sleeping, WallTest,
                         ::testing::Values(WallCase{"NeverSleeps", false}, WallCase{"MaySleep", true}),
                         [](const auto& info) { return std::string(info.param.name); });

// The enemy covers 11 units in 2.2 seconds, which is 0.1 per step. Its half size of 0.48 and a
// cell's 0.5 make them overlap once the centres are closer than 0.98, so it starts just clear of
// the first cell and enters the cells one at a time.
TEST_F(PhysicsWorldTest, TweenedTriggerReportsEachCellOnceOnEntry) {
  for (int x = 1; x <= 10; ++x) MakeBox("Cell" + std::to_string(x), {float(x), 0, 0}, {1, 1, 1}, true, &log);
  SceneObject* enemy = MakeBox("Enemy", {0, 0, 0}, {0.96f, 0.96f, 0.96f}, true, &log);
  // The cells have no body, and two colliders without bodies never report each other, so the enemy
  // has to bring one.
  enemy->AddComponent<engine::Rigidbody>()->SetIsKinematic(true);
  engine::Tweens::MoveX(enemy->GetTransform(), 11.0f, 2.2f).SetEase(engine::Ease::Linear);

  Run(1.0f);
  const auto entered = log.size();
  EXPECT_GT(entered, 0u);
  // After one second the enemy is near x = 5, with about five cells entered and two entries for
  // each. All ten cells would give 20.
  EXPECT_LT(entered, 20u) << "halfway along, not every cell can have been entered";
  // Three seconds in total outlast the 2.2 second tween, so the enemy has arrived and passed every
  // cell.
  Run(2.0f);
  EXPECT_NEAR(enemy->GetTransform().Position().x, 11.0f, 1e-4f);
  // Each cell once, in the order they were entered, on both objects.
  std::vector<std::string> enemySide, cellSide;
  // The two sides are split by the name at the start of each entry, so the order of the cells can
  // be checked without fixing how the sides interleave.
  for (const auto& e : log) (e.rfind("Enemy", 0) == 0 ? enemySide : cellSide).push_back(e);
  ASSERT_EQ(enemySide.size(), 10u);
  ASSERT_EQ(cellSide.size(), 10u);
  for (int x = 1; x <= 10; ++x) {
    EXPECT_EQ(enemySide[std::size_t(x - 1)], "Enemy trigger:Cell" + std::to_string(x));
    EXPECT_EQ(cellSide[std::size_t(x - 1)], "Cell" + std::to_string(x) + " trigger:Enemy");
  }
}

// A mover crosses two cells (x = 7, 8) from x = 9 to x = 6, where it is just
// clear of both, and comes back: each cell is left and entered again, so each
// reports twice, whatever carries the mover.
enum class Carrier { KinematicTrigger, DrivenBody, OffCentreBody };

struct SweepCase {
  const char* name;
  Carrier carrier;
};

void PrintTo(const SweepCase& c, std::ostream* os) { *os << c.name; }

class SweepTest : public PhysicsWorldTest, public ::testing::WithParamInterface<SweepCase> {};

TEST_P(SweepTest, MoverThatLeavesACellAndTurnsBackReportsItAgain) {
  // The half sizes 0.47 and 0.48 add up to 0.95. At x = 9 and at x = 6 the nearest cell centre is
  // 1 away, so the gap is only 0.05. A contact kept alive by a wider margin would hide the second
  // entry.
  MakeBox("Cell7", {7, 0, 0}, glm::vec3(0.94f), true, &log);
  MakeBox("Cell8", {8, 0, 0}, glm::vec3(0.94f), true, &log);
  const Carrier carrier = GetParam().carrier;
  const bool offCentre = carrier == Carrier::OffCentreBody;
  // The off-centre mover starts at 9.5 with its box shifted by -0.5, so its box begins at 9.0 like
  // the others. This catches code that takes the transform's position for that of the box.
  SceneObject* mover = MakeBox("Mover", {offCentre ? 9.5f : 9.0f, 0, 0}, glm::vec3(0.96f),
                               carrier == Carrier::KinematicTrigger, &log);
  Driver* driver = nullptr;
  if (carrier == Carrier::KinematicTrigger) {
    mover->AddComponent<engine::Rigidbody>()->SetIsKinematic(true);
    // Three units in 1.2 seconds is 2.5 per second, the speed given to the driven bodies below.
    // The extra 0.1 second of the run lets the tween finish.
    engine::Tweens::MoveX(mover->GetTransform(), 6.0f, 1.2f).SetEase(engine::Ease::Linear);
  } else {
    if (offCentre) mover->GetComponent<engine::BoxCollider>()->SetCenter({-0.5f, 0, 0});
    MakePlanarBody(mover);
    driver = mover->AddComponent<Driver>();
    // In 1.3 seconds a driven body covers 3.25 units, so it turns back at 5.75 rather than 6 and
    // ends the return trip near its start.
    driver->velocity = {-2.5f, 0, 0};
  }
  Run(1.3f);
  // The whole log is compared, so an extra, missing or reordered entry fails, and so does an entry
  // on only one side.
  EXPECT_EQ(log, (std::vector<std::string>{"Cell8 trigger:Mover", "Mover trigger:Cell8", "Cell7 trigger:Mover",
                                           "Mover trigger:Cell7"}));
  // Cleared so that the way back is judged alone: both cells must report again, now in the
  // opposite order.
  log.clear();
  if (driver) {
    driver->velocity = {2.5f, 0, 0};
  } else {
    engine::Tweens::MoveX(mover->GetTransform(), 9.0f, 1.2f).SetEase(engine::Ease::Linear);
  }
  Run(1.3f);
  EXPECT_EQ(log, (std::vector<std::string>{"Cell7 trigger:Mover", "Mover trigger:Cell7", "Cell8 trigger:Mover",
                                           "Mover trigger:Cell8"}));
}

INSTANTIATE_TEST_SUITE_P(Carriers, SweepTest,
                         ::testing::Values(SweepCase{"KinematicTrigger", Carrier::KinematicTrigger},
                                           SweepCase{"DrivenBody", Carrier::DrivenBody},
                                           SweepCase{"OffCentreBody", Carrier::OffCentreBody}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PhysicsWorldTest, CollidersWithoutBodiesNeverReportEachOther) {
  MakeBox("Cell", {0, 0, 0}, {1, 1, 1}, true, &log);
  MakeBox("Neighbour", {1, 0, 0}, {1, 1, 1}, true, &log);  // touching faces
  SceneObject* mover = MakeBox("Mover", {3, 0, 0}, {1, 1, 1}, true, &log);
  Run(0.1f);
  // At x = 0.2 the mover overlaps both cells, yet nothing is reported: at least one collider of a
  // pair needs a Rigidbody.
  mover->GetTransform().SetPosition({0.2f, 0, 0});
  Run(0.1f);
  EXPECT_TRUE(log.empty());
  EXPECT_EQ(physics.ColliderCount(), 3u);
}

TEST_F(PhysicsWorldTest, TriggerThatStartsToOverlapABoxReportsItOnce) {
  SceneObject* box = MakeBox("Box", {0, 0, 0}, {1, 1, 1}, false, &log);
  // The box has gravity switched off, so it stays at the origin and any movement would have to
  // come from the trigger.
  MakePlanarBody(box);
  SceneObject* zone = MakeBox("Zone", {3, 0, 0}, {1, 1, 1}, true, &log);
  zone->AddComponent<engine::Rigidbody>()->SetIsKinematic(true);
  Run(0.1f);
  EXPECT_TRUE(log.empty());

  zone->GetTransform().SetPosition({0.5f, 0, 0});
  // The overlap lasts for 50 steps and must still give one begin on each side.
  Run(1.0f);
  EXPECT_EQ(log, (std::vector<std::string>{"Box trigger:Zone", "Zone trigger:Box"}));
  EXPECT_NEAR(box->GetTransform().Position().x, 0.0f, 1e-6f) << "a trigger pushes nothing";

  // Leaving and coming back is a new begin.
  zone->GetTransform().SetPosition({3, 0, 0});
  // This run lets a step see the two apart. Moved straight from 0.5 to -0.5 the zone would overlap
  // the box before and after, and no new begin would be due.
  Run(0.1f);
  zone->GetTransform().SetPosition({-0.5f, 0, 0});
  Run(0.1f);
  EXPECT_EQ(Count(log, "Zone trigger:Box"), 2);
  EXPECT_EQ(Count(log, "Box trigger:Zone"), 2);
}

// A static trigger is where its whole path to the root puts it: moves of a
// parent, a grandparent, a new parent, and of a board of many cells at once.
struct AncestorMoveCase {
  const char* name;
  int cells;  // on the board, the first at the origin
  // `run` steps the world; the move may take steps of its own first.
  void (*move)(SceneObject& grandparent, SceneObject& parent, SceneObject& cell, const std::function<void()>& run);
};

void PrintTo(const AncestorMoveCase& c, std::ostream* os) { *os << c.name; }

class AncestorMoveTest : public PhysicsWorldTest, public ::testing::WithParamInterface<AncestorMoveCase> {};

TEST_P(AncestorMoveTest, TriggerFollowsItsAncestors) {
  SceneObject* probe = MakeBox("Probe", {10, 0, 0}, {1, 1, 1}, false, &log);
  MakePlanarBody(probe);
  SceneObject* grandparent = SceneObject::Create("Grandparent");
  SceneObject* parent = SceneObject::Create("Parent");
  parent->GetTransform().SetParent(&grandparent->GetTransform());
  SceneObject* cell = nullptr;
  for (int i = 0; i < GetParam().cells; ++i) {
    // The first cell sits at the origin and the others 2 apart above it, at y = 2, 4 and so on.
    // After a move to x = 10 only the first reaches the probe, whose top is at y = 0.5. The cells
    // keep no log of their own; the probe's entries name them.
    SceneObject* c = MakeBox(i == 0 ? "Cell" : "Other", {0, 2.0f * float(i + 1) - 2.0f, 0}, {1, 1, 1}, true);
    c->GetTransform().SetParent(&parent->GetTransform());
    if (i == 0) cell = c;
  }
  Run(0.1f);
  // Shows that nothing touches before the move, so the count below can come only from the move.
  ASSERT_TRUE(log.empty());

  GetParam().move(*grandparent, *parent, *cell, [this] { Run(0.1f); });
  Run(0.1f);
  EXPECT_EQ(Count(log, "Probe trigger:Cell"), 1);
  EXPECT_EQ(Count(log, "Probe trigger:Other"), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Moves, AncestorMoveTest,
    ::testing::Values(
        AncestorMoveCase{"parent", 1,
                         [](SceneObject&, SceneObject& p, SceneObject&, const std::function<void()>&) {
                           p.GetTransform().SetPosition({10, 0, 0});
                         }},
        AncestorMoveCase{"grandparent", 1,
                         [](SceneObject& g, SceneObject&, SceneObject&, const std::function<void()>&) {
                           g.GetTransform().SetPosition({10, 0, 0});
                         }},
        AncestorMoveCase{"new parent", 1,
                         [](SceneObject&, SceneObject&, SceneObject& c, const std::function<void()>& run) {
                           SceneObject* holder = SceneObject::Create("Holder");
                           holder->GetTransform().SetPosition({6, 0, 0});
                           // The cell keeps its local position of zero and lands at x = 6. Its
                           // right face at 6.5 is still well clear of the probe's left face at
                           // 9.5.
                           c.GetTransform().SetParent(&holder->GetTransform(), false);
                           run();  // the cell's own change is seen; the holder's later move must be too
                           holder->GetTransform().SetPosition({10, 0, 0});
                         }},
        AncestorMoveCase{"board of many cells", 120,
                         [](SceneObject& g, SceneObject&, SceneObject&, const std::function<void()>&) {
                           g.GetTransform().SetPosition({10, 0, 0});
                         }}),
    [](const auto& info) {
      // Test names may hold only letters, digits and underscores, so the spaces of the readable
      // names are replaced.
      std::string name = info.param.name;
      std::replace(name.begin(), name.end(), ' ', '_');
      return name;
    });

TEST_F(PhysicsWorldTest, DeactivatedObjectsLeaveTheWorldAndReportAgainWhenBack) {
  SceneObject* cell = MakeBox("Cell", {0, 0, 0}, {1, 1, 1}, true, &log);
  SceneObject* probe = MakeBox("Probe", {0, 0, 0}, {0.5f, 0.5f, 0.5f}, true, &log);
  probe->AddComponent<engine::Rigidbody>()->SetIsKinematic(true);
  // Two fixed steps, enough for the overlap to be found and reported.
  Run(0.04f);
  EXPECT_EQ(Count(log, "Probe trigger:Cell"), 1);
  EXPECT_EQ(physics.ColliderCount(), 2u);
  // Only the probe has a Rigidbody; the cell counts as a collider but not as a body.
  EXPECT_EQ(physics.BodyCount(), 1u);

  cell->SetActive(false);
  // Read before any step, so deactivating must take the collider out of the world at once.
  EXPECT_EQ(physics.ColliderCount(), 1u);
  Run(0.1f);
  EXPECT_EQ(Count(log, "Probe trigger:Cell"), 1);
  // Coming back counts as a fresh overlap although neither object moved, because the old pair must
  // not survive the deactivation.
  cell->SetActive(true);
  Run(0.04f);
  EXPECT_EQ(Count(log, "Probe trigger:Cell"), 2);

  SceneObject::Destroy(probe);
  tw.Step(1, kStep);
  EXPECT_EQ(physics.ColliderCount(), 1u);
  EXPECT_EQ(physics.BodyCount(), 0u);
  // The record of the touching pair must go with the probe, or it would refer to an object that no
  // longer exists.
  EXPECT_EQ(physics.TouchingPairCount(), 0u);
}

TEST_F(PhysicsWorldTest, HandlerThatDestroysAnObjectStopsItsNotifications) {
  // Both cells start to overlap the probe in the same step; the first handler
  // destroys the probe at once, so nothing more may reach it or come from it.
  SceneObject* first = MakeBox("First", {0, 0, 0}, {1, 1, 1}, true, &log);
  MakeBox("Second", {0, 0, 0}, {1, 1, 1}, true, &log);
  // The probe starts clear of both cells and is moved onto them later, so both overlaps begin in
  // the same step.
  SceneObject* probe = MakeBox("Probe", {5, 0, 0}, {0.5f, 0.5f, 0.5f}, true, &log);
  probe->AddComponent<engine::Rigidbody>()->SetIsKinematic(true);
  first->GetComponent<Recorder>()->onTrigger = [](engine::Collider& other) {
    // DestroyImmediate removes the probe while the physics world is still handing out
    // notifications. Entries still waiting for it must be dropped, not delivered to a dead object.
    SceneObject::DestroyImmediate(&other.GetSceneObject());
  };
  Run(0.04f);
  probe->GetTransform().SetPosition({0, 0, 0});
  Run(0.04f);
  // Neither the probe's own side of the first pair nor anything of the second pair may appear.
  EXPECT_EQ(log, (std::vector<std::string>{"First trigger:Probe"}));
  EXPECT_EQ(physics.BodyCount(), 0u);
}

TEST_F(PhysicsWorldTest, ImpulseAtAPointMovesAndSpinsUnlessRotationIsFrozen) {
  SceneObject* free = MakeBox("Free", {0, 0, 0}, {1, 1, 1}, false);
  auto* freeBody = free->AddComponent<engine::Rigidbody>();
  freeBody->SetUseGravity(false);
  freeBody->SetMass(2.0f);
  SceneObject* locked = MakeBox("Locked", {10, 0, 0}, {1, 1, 1}, false);
  auto* lockedBody = MakePlanarBody(locked);
  lockedBody->SetMass(2.0f);

  // The impulse of 4 on a mass of 2 gives a velocity of 2. It acts 0.5 to the side of the centre,
  // so it also makes a turning impulse of 0.5 * 4 = 2 about z.
  freeBody->AddForceAtPosition({0, 4, 0}, {0.5f, 0, 0}, engine::ForceMode::Impulse);
  // The same push at the same offset, plus a z part. The planar body's linear factor removes the z
  // part and its angular factor the spin.
  lockedBody->AddForceAtPosition({0, 4, 4}, {10.5f, 0, 0}, engine::ForceMode::Impulse);
  // Read before any step: an impulse changes the velocity at once.
  EXPECT_NEAR(freeBody->Velocity().y, 2.0f, 1e-4f);
  EXPECT_GT(std::abs(freeBody->AngularVelocity().z), 1.0f);
  EXPECT_NEAR(lockedBody->Velocity().y, 2.0f, 1e-4f);
  EXPECT_EQ(lockedBody->Velocity().z, 0.0f);
  EXPECT_EQ(lockedBody->AngularVelocity(), glm::vec3(0.0f));
  Run(0.5f);
  // Half a second at 2 units per second is 1 unit, with no gravity to change it.
  EXPECT_NEAR(locked->GetTransform().Position().y, 1.0f, 1e-3f);
  EXPECT_NE(free->GetTransform().Rotation(), glm::quat(1, 0, 0, 0));
}

TEST_F(PhysicsWorldTest, TeleportedBodyAndScaledColliderFollowTheirTransforms) {
  SceneObject* cube = MakeBox("Cube", {0, 0, 0}, {1, 1, 1}, false, &log);
  MakePlanarBody(cube);
  MakeBox("Wall", {6, 0, 0}, {1, 1, 1}, false, &log);
  Run(0.04f);
  // The cube's right face lands at 5.7 and the wall's near face is at 5.5, an overlap of 0.2. The
  // centre is clear of the wall at 5.0.
  cube->GetTransform().SetPosition({5.2f, 0, 0});  // moved by code into the wall
  Run(0.1f);
  EXPECT_EQ(Count(log, "Cube collision:Wall"), 1);
  EXPECT_LT(cube->GetTransform().Position().x, 5.1f) << "the solver pushes it out";

  // Grown by scale, a trigger reaches a collider it did not touch before.
  SceneObject* zone = MakeBox("Zone", {0, 10, 0}, {1, 1, 1}, true, &log);
  zone->AddComponent<engine::Rigidbody>()->SetIsKinematic(true);
  MakeBox("Far", {2, 10, 0}, {1, 1, 1}, false, &log);
  Run(0.04f);
  EXPECT_EQ(Count(log, "Zone trigger:Far"), 0);
  // Scaling x by 3 moves the zone's side face from 0.5 to 1.5, exactly where Far begins. The
  // collider must follow the scale although the position stays the same.
  zone->GetTransform().SetLocalScale({3, 1, 1});
  Run(0.04f);
  EXPECT_EQ(Count(log, "Zone trigger:Far"), 1);
}

TEST_F(PhysicsWorldTest, SceneDataCreatesConfiguredComponents) {
  // Makes the type names used in the scene data known; it has to come before the scene is loaded.
  engine::RegisterPhysicsComponents();
  tw.world().SetSceneSource([](const std::string& name) -> std::optional<nlohmann::json> {
    // The source knows a single scene and answers any other name with no data.
    if (name != "Arena") return std::nullopt;
    return nlohmann::json::parse(R"({"objects": [
      {"name": "Player", "tag": "Player", "position": [1, 2, 0], "components": [
        {"type": "Rigidbody", "mass": 3, "useGravity": false, "canSleep": false,
         "linearFactor": [1, 1, 0], "angularFactor": [0, 0, 0], "velocity": [2, 0, 5]},
        {"type": "BoxCollider", "size": [0.8, 0.8, 0.8], "center": [0, 0.1, 0], "friction": 0.25}]},
      {"name": "Cell", "tag": "Cell", "components": [{"type": "BoxCollider", "isTrigger": true}]},
      {"name": "Enemy", "components": [{"type": "Rigidbody", "isKinematic": true}]}
    ]})");
  });
  ASSERT_TRUE(tw.world().LoadSceneNow("Arena"));
  SceneObject* player = SceneObject::Find("Player");
  ASSERT_NE(player, nullptr);
  auto* body = player->GetComponent<engine::Rigidbody>();
  auto* box = player->GetComponent<engine::BoxCollider>();
  ASSERT_NE(body, nullptr);
  ASSERT_NE(box, nullptr);
  EXPECT_EQ(body->Mass(), 3.0f);
  EXPECT_FALSE(body->UseGravity());
  EXPECT_EQ(body->LinearFactor(), glm::vec3(1, 1, 0));
  // The file asks for a z velocity of 5, but the linear factor is 0 on that axis.
  EXPECT_EQ(body->Velocity(), glm::vec3(2, 0, 0)) << "a frozen axis keeps no velocity";
  EXPECT_EQ(box->Size(), glm::vec3(0.8f));
  EXPECT_EQ(box->Center(), glm::vec3(0, 0.1f, 0));
  EXPECT_EQ(box->Friction(), 0.25f);
  EXPECT_TRUE(SceneObject::Find("Cell")->GetComponent<engine::BoxCollider>()->IsTrigger());
  EXPECT_TRUE(SceneObject::Find("Enemy")->GetComponent<engine::Rigidbody>()->IsKinematic());
  // The player has both a collider and a body, the cell only a collider and the enemy only a body,
  // so each count is 2.
  EXPECT_EQ(physics.ColliderCount(), 2u);
  EXPECT_EQ(physics.BodyCount(), 2u);
  EXPECT_EQ(box->AttachedRigidbody(), body);
  Run(0.5f);
  // The player starts at x = 1 and moves 2 * 0.5 = 1 unit.
  EXPECT_NEAR(player->GetTransform().Position().x, 2.0f, 1e-3f);
}

// A vector property of the wrong shape is the scene file's fault: the
// component is still added, keeps its defaults from there on, and the file
// and the property are named in a warning.
TEST_F(PhysicsWorldTest, SceneDataWithAMisshapenVectorKeepsTheDefaultsAndSaysWhy) {
  engine::RegisterPhysicsComponents();
  tw.world().SetSceneSource([](const std::string& name) -> std::optional<nlohmann::json> {
    if (name != "Arena") return std::nullopt;
    return nlohmann::json::parse(R"({"objects": [
      {"name": "Flat", "components": [{"type": "BoxCollider", "size": [2, 2], "isTrigger": true}]},
      {"name": "Body", "components": [{"type": "Rigidbody", "mass": 4, "linearFactor": 1}]}
    ]})");
  });
  // Has to exist before the load to catch the warnings. It hides the fixture's contact log of the
  // same name inside this test.
  testing_support::LogCapture log;
  ASSERT_TRUE(tw.world().LoadSceneNow("Arena"));
  auto* box = SceneObject::Find("Flat")->GetComponent<engine::BoxCollider>();
  auto* body = SceneObject::Find("Body")->GetComponent<engine::Rigidbody>();
  ASSERT_NE(box, nullptr);
  ASSERT_NE(body, nullptr);
  // The size had only two numbers, so none of them is used and the default of 1 on each axis
  // stays.
  EXPECT_EQ(box->Size(), glm::vec3(1.0f));
  // In the text isTrigger stands after size, yet it is kept: what counts is the order in which the
  // properties are read, not where they stand in the file.
  EXPECT_TRUE(box->IsTrigger()) << "what was read before the bad property stays";
  EXPECT_EQ(body->Mass(), 4.0f);
  EXPECT_EQ(body->LinearFactor(), glm::vec3(1.0f));
  EXPECT_TRUE(log.Contains("Arena: component 'BoxCollider' on 'Flat' has bad properties: size is not [x, y, z]"));
  EXPECT_TRUE(log.Contains("component 'Rigidbody' on 'Body' has bad properties: linearFactor is not [x, y, z]"));
}

// One headless run: falling, spinning boxes, a driven cube and a patrolling
// kinematic trigger; returns every final position and the contact log.
struct RunResult {
  std::vector<glm::vec3> positions;
  std::vector<glm::quat> rotations;
  std::vector<std::string> log;
};

RunResult RunScenario() {
  // Each run builds its own world, so nothing from the first run can reach the second.
  testing_support::TestWorld tw;
  RunResult result;
  tw.world().GetOrAddSystem<engine::PhysicsWorld>();
  MakeBox("Floor", {0, -1, 0}, {40, 1, 40}, false, &result.log);
  std::vector<SceneObject*> watched;
  for (int i = 0; i < 6; ++i) {
    // The boxes start in a leaning tower, each 1.1 higher and a little to the side. They fall onto
    // each other and the floor, which gives the solver many contacts to repeat.
    SceneObject* box = MakeBox("Box" + std::to_string(i), {0.3f * float(i), 1.0f + 1.1f * float(i), 0.2f * float(i)},
                               {1, 1, 1}, false, &result.log);
    box->GetTransform().SetEulerAngles({10.0f * float(i), 5.0f, 0});
    auto* body = box->AddComponent<engine::Rigidbody>();
    // The push acts half a unit above the centre, so it spins the box as well as moving it.
    body->AddForceAtPosition({0.5f, 0, 0.3f}, box->GetTransform().Position() + glm::vec3(0, 0.5f, 0),
                             engine::ForceMode::Impulse);
    watched.push_back(box);
  }
  SceneObject* cube = MakeBox("Cube", {-5, 0, 0}, {1, 1, 1}, false, &result.log);
  MakePlanarBody(cube);
  cube->AddComponent<Driver>()->velocity = {3, 0.5f, 0};
  watched.push_back(cube);
  SceneObject* enemy = MakeBox("Enemy", {-3, 0.2f, 0}, {0.96f, 0.96f, 0.96f}, true, &result.log);
  enemy->AddComponent<engine::Rigidbody>()->SetIsKinematic(true);
  engine::Sequence patrol = engine::Tweens::CreateSequence();
  patrol.Append(engine::Tweens::MoveLocalX(enemy->GetTransform(), 2.0f, 1.3f).SetEase(engine::Ease::Linear))
      .Append(engine::Tweens::MoveLocalX(enemy->GetTransform(), -3.0f, 1.3f).SetEase(engine::Ease::Linear));
  // Loops without end; one round takes 2.6 seconds, so the trigger can be caught in mid-patrol
  // when the run stops.
  patrol.SetLoops(-1);
  watched.push_back(enemy);
  tw.Step(240, testing_support::TestWorld::kFrame);
  for (SceneObject* object : watched) {
    result.positions.push_back(object->GetTransform().Position());
    result.rotations.push_back(object->GetTransform().Rotation());
  }
  return result;
}

TEST(PhysicsDeterminismTest, TwoHeadlessRunsEndInTheSamePositions) {
  const RunResult first = RunScenario();
  const RunResult second = RunScenario();
  // Stops the test here on a mismatch, because the loop indexes both runs by the same number.
  ASSERT_EQ(first.positions.size(), second.positions.size());
  for (std::size_t i = 0; i < first.positions.size(); ++i) {
    // Exact comparison on purpose: a tolerance would hide small differences that grow over a
    // longer run.
    EXPECT_EQ(first.positions[i], second.positions[i]) << "object " << i;
    EXPECT_EQ(first.rotations[i], second.rotations[i]) << "object " << i;
  }
  EXPECT_EQ(first.log, second.log);
  // Two empty logs would also be equal, so this makes sure that contacts took place at all.
  EXPECT_FALSE(first.log.empty());
  // The first box starts at y = 1.0 and the top of the floor is at -0.5, so a lower value shows
  // that gravity was at work.
  EXPECT_LT(first.positions[0].y, 1.0f) << "the boxes fell";
}

}  // namespace
