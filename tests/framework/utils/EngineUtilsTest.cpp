// Engine helpers: accumulated probabilities, scene-object operations and the
// preference wrappers (defaults stored, store failures logged).
#include "framework/utils/EngineUtils.h"

#include <unistd.h>

#include <cstdlib>
#include <set>

#include <gtest/gtest.h>
#include <sqlite3.h>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Random.h"
#include "engine/storage/PlayerPrefs.h"
#include "tests/support/TestWorld.h"

namespace {

using TamberGameFramework::EngineUtils;
namespace fs = std::filesystem;

// The index answered is the first whose running sum reaches the draw, bound included. For {5000,
// 5000} the sums are 5000 and 10000, so 5000 still gives 0, 5001 gives 1, and 10001 is past the
// last sum and gives -1. In {0, 3, 0} a draw of 1 passes the sum 0 and stops at index 1.
TEST(AccumulatedProbability, IndexOfTheRunningSum) {
  const std::vector<int> halves{5000, 5000};
  EXPECT_EQ(EngineUtils::GetIndexWithAccumulatedProbability(halves, 0), 0);
  EXPECT_EQ(EngineUtils::GetIndexWithAccumulatedProbability(halves, 5000), 0);
  EXPECT_EQ(EngineUtils::GetIndexWithAccumulatedProbability(halves, 5001), 1);
  EXPECT_EQ(EngineUtils::GetIndexWithAccumulatedProbability(halves, 10000), 1);
  EXPECT_EQ(EngineUtils::GetIndexWithAccumulatedProbability(halves, 10001), -1);
  EXPECT_EQ(EngineUtils::GetIndexWithAccumulatedProbability({}, 0), -1);
  EXPECT_EQ(EngineUtils::GetIndexWithAccumulatedProbability({0, 3, 0}, 1), 1);
}

TEST(AccumulatedProbability, RandomDraws) {
  // A fixed seed makes the draws below repeat from run to run, so the checks that every outcome
  // turns up cannot fail now and then.
  engine::Random::InitState(11);
  std::set<int> signs;
  for (int i = 0; i < 200; ++i) signs.insert(EngineUtils::GetRandomSign());
  EXPECT_EQ(signs, (std::set<int>{-1, 1}));

  // Draws r in [0, 10): r <= 5 picks the first section, the rest the second.
  std::set<float> values;
  // The set reduces 200 draws to the distinct results, which are the section's value times the
  // scale: 1 * 2 = 2 and 3 * 2 = 6.
  for (int i = 0; i < 200; ++i) {
    values.insert(EngineUtils::GetRandomValueWithAccumulatedProbability({5, 5}, {1.0f, 3.0f}, 2.0f, 10));
  }
  EXPECT_EQ(values, (std::set<float>{2.0f, 6.0f}));
  // With a total of 1 the only draw is 0, which the sum 0 already reaches, so even a section of
  // weight 0 is picked here.
  EXPECT_EQ(EngineUtils::GetRandomValueWithAccumulatedProbability({0}, {1.0f}, 2.0f, 1), 2.0f);
  EXPECT_EQ(EngineUtils::GetRandomValueWithAccumulatedProbability({}, {}, 2.0f, 10), 0.0f) << "no index";

  // The same draw picks a section: [0, 1) or [1, 3), scaled by 2, with a sign.
  bool sawNegative = false;
  bool sawPositive = false;
  bool sawFirst = false;
  bool sawSecond = false;
  for (int i = 0; i < 300; ++i) {
    const float v = EngineUtils::GetRandomValueInSectionsWithAccumulatedProbability({5, 5}, {1.0f, 3.0f}, 2.0f, 10);
    // The sign is dropped first, so that 2.0 splits the sections: the first gives magnitudes in
    // [0, 2), the second in [2, 6).
    const float magnitude = std::abs(v);
    EXPECT_LT(magnitude, 6.0f);
    (magnitude < 2.0f ? sawFirst : sawSecond) = true;
    (v < 0 ? sawNegative : sawPositive) = true;
  }
  EXPECT_TRUE(sawFirst && sawSecond);
  EXPECT_TRUE(sawNegative && sawPositive);

  EXPECT_EQ(EngineUtils::GetRandom(0, 1000, 42), EngineUtils::GetRandom(0, 1000, 42)) << "seeded";
  // The int range leaves out its upper bound, while the float check accepts both ends.
  for (int seed = 0; seed < 50; ++seed) {
    const int v = EngineUtils::GetRandom(3, 5, seed);
    EXPECT_TRUE(v == 3 || v == 4) << "the upper bound is excluded";
    const float f = EngineUtils::GetRandom(1.0f, 2.0f, seed);
    EXPECT_TRUE(f >= 1.0f && f <= 2.0f);
    // The limits 2 and -1 lie outside the range 0 to 1 on either side, so the answer must not
    // depend on the seed.
    EXPECT_TRUE(EngineUtils::IsRandomInRange(seed, 2.0f, 0.0f, 1.0f));
    EXPECT_FALSE(EngineUtils::IsRandomInRange(seed, -1.0f, 0.0f, 1.0f));
  }
}

// Empty component types, told apart only by their class. The by-name test registers Other and
// leaves Tagged out.
class Tagged : public engine::Component {};
class Other : public engine::Component {};

TEST(SceneObjects, AddingNodesAndComponents) {
  testing_support::TestWorld world;
  {
    // The capture lives in its own block, so only the two calls with a null target are counted.
    testing_support::LogCapture log;
    EXPECT_EQ(EngineUtils::AddComponent<Tagged>(nullptr), nullptr);
    EXPECT_EQ(EngineUtils::AddComponent(nullptr, "Tagged"), nullptr);
    // This must be an ASSERT, since the next lines index the records and would read past the end
    // if nothing had been logged.
    ASSERT_EQ(log.Records().size(), 2u);
    EXPECT_EQ(log.Records()[0].message, "<Error> Can NOT add component because bing target is null!");
    EXPECT_EQ(log.Records()[0].type, engine::LogType::Error);
  }
  engine::SceneObject* root = EngineUtils::AddNode("root");
  Tagged* first = EngineUtils::AddComponent<Tagged>(root);
  EXPECT_EQ(EngineUtils::AddComponent<Tagged>(root), first) << "an existing one is answered";
  // The last argument forces a second component even though one of that type is already there.
  EXPECT_NE(EngineUtils::AddComponent<Tagged>(root, true), first);
  EXPECT_EQ(root->GetComponents<Tagged>().size(), 2u);

  // Lookup by name goes through the registry and uses the registered string, which need not match
  // the class name. An unregistered name gives null.
  engine::ComponentRegistry::Register<Other>("EngineUtilsTest.Other");
  engine::Component* byName = EngineUtils::AddComponent(root, "EngineUtilsTest.Other");
  ASSERT_NE(byName, nullptr);
  EXPECT_EQ(EngineUtils::AddComponent(root, "EngineUtilsTest.Other"), byName);
  EXPECT_EQ(EngineUtils::AddComponent(root, "NoSuchType"), nullptr);

  // The parent is moved and scaled so that the two ways of attaching a child differ. Under a
  // parent at the origin with scale 1 both would give the same placement.
  root->GetTransform().SetPosition({5, 0, 0});
  root->GetTransform().SetLocalScale({2, 2, 2});
  // Passing false keeps the world position 0, which under a parent at x = 5 with scale 2 means a
  // local x of (0 - 5) / 2 = -2.5.
  engine::SceneObject* kept = EngineUtils::AddNodeAsChild("kept", root, false);
  ASSERT_NE(kept, nullptr);
  EXPECT_EQ(kept->GetTransform().Parent(), &root->GetTransform());
  EXPECT_NEAR(kept->GetTransform().Position().x, 0.0f, 1e-5f) << "the world placement is kept";
  // By default the child gets local position 0 and scale 1, so it lands on its parent at world x =
  // 5.
  engine::SceneObject* normal = EngineUtils::AddNodeAsChild("normal", root);
  EXPECT_EQ(normal->GetTransform().LocalPosition(), glm::vec3(0.0f));
  EXPECT_EQ(normal->GetTransform().LocalScale(), glm::vec3(1.0f));
  EXPECT_NEAR(normal->GetTransform().Position().x, 5.0f, 1e-5f);
  EXPECT_EQ(EngineUtils::AddNodeAsChild("orphan", nullptr), nullptr);
  Tagged* child = EngineUtils::AddComponentAsChild<Tagged>("withTag", root);
  ASSERT_NE(child, nullptr);
  EXPECT_EQ(child->GetSceneObject().Name(), "withTag");
  EXPECT_EQ(EngineUtils::AddComponentAsChild<Tagged>("x", nullptr), nullptr);
}

TEST(SceneObjects, ChangeLayerReachesInactiveDescendants) {
  testing_support::TestWorld world;
  engine::SceneObject* root = EngineUtils::AddNode("root");
  engine::SceneObject* a = EngineUtils::AddNodeAsChild("a", root);
  engine::SceneObject* deep = EngineUtils::AddNodeAsChild("deep", a);
  // Switching off the middle node also makes "deep" inactive in the hierarchy, so a walk that
  // skips inactive nodes would leave both on the old layer.
  a->SetActive(false);
  EngineUtils::ChangeLayer(root, 5);
  EXPECT_EQ(root->Layer(), 5);
  EXPECT_EQ(a->Layer(), 5);
  EXPECT_EQ(deep->Layer(), 5);
  EngineUtils::ChangeLayer(nullptr, 3);  // nothing
}

TEST(SceneObjects, DestructionNowAtTheEndOfTheFrameOrLater) {
  testing_support::TestWorld world;
  // Weak references turn false once their object is gone, so the test can ask about destroyed
  // objects without touching a dangling pointer.
  engine::WeakRef<engine::SceneObject> atEnd = EngineUtils::AddNode("atEnd");
  engine::WeakRef<engine::SceneObject> later = EngineUtils::AddNode("later");
  engine::WeakRef<engine::SceneObject> inactive = EngineUtils::AddNode("inactive");
  engine::WeakRef<engine::SceneObject> now = EngineUtils::AddNode("now");
  inactive->SetActive(false);
  EngineUtils::Destroy(atEnd.Get());
  EngineUtils::DestroyDelay(later.Get(), 0.5f);
  EngineUtils::DestroyDelay(inactive.Get(), 0.5f);
  EngineUtils::DestroyImmediate(now.Get());
  EngineUtils::Destroy(static_cast<engine::SceneObject*>(nullptr));
  // Checked before any step: the immediate form has finished on return, while the plain Destroy
  // leaves its object alive until the frame ends.
  EXPECT_FALSE(now);
  EXPECT_TRUE(atEnd);
  world.Step();
  EXPECT_FALSE(atEnd);
  world.Step(20);  // 1/3 s
  EXPECT_TRUE(later);
  EXPECT_TRUE(inactive);
  // With the first single step this makes 41 frames, about 0.68 s at 60 frames a second, past the
  // 0.5 s delay. The check before it was at 21 frames, or 0.35 s.
  world.Step(20);
  EXPECT_FALSE(later);
  EXPECT_FALSE(inactive) << "an inactive object is destroyed on time too";

  engine::SceneObject* holder = EngineUtils::AddNode("holder");
  holder->AddComponent<Tagged>();
  holder->AddComponent<Tagged>();
  // A component of another type on the same object shows that removal goes by type and leaves the
  // rest alone.
  holder->AddComponent<Other>();
  EngineUtils::RemoveComponents<Tagged>(holder, true);
  EXPECT_TRUE(holder->GetComponents<Tagged>().empty()) << "at once";
  holder->AddComponent<Tagged>();
  EngineUtils::RemoveComponents<Tagged>(holder);
  EXPECT_EQ(holder->GetComponents<Tagged>().size(), 1u) << "not before the end of the frame";
  world.Step();
  EXPECT_TRUE(holder->GetComponents<Tagged>().empty());
  EXPECT_EQ(holder->GetComponents<Other>().size(), 1u);
}

TEST(SceneObjects, FindByName) {
  testing_support::TestWorld world;
  // root
  //   first
  //     target (deep)
  //     leaf
  //   target (direct)
  //   box
  //     camera
  engine::SceneObject* root = EngineUtils::AddNode("target");
  // Three nodes are called "target": the root, one below "first" and one directly under the root.
  // Which of them is answered reveals the search order.
  engine::SceneObject* first = EngineUtils::AddNodeAsChild("first", root);
  engine::SceneObject* deep = EngineUtils::AddNodeAsChild("target", first);
  engine::SceneObject* leaf = EngineUtils::AddNodeAsChild("leaf", first);
  engine::SceneObject* direct = EngineUtils::AddNodeAsChild("target", root);
  engine::SceneObject* box = EngineUtils::AddNodeAsChild("box", root);
  engine::SceneObject* camera = EngineUtils::AddNodeAsChild("camera", box);
  camera->AddComponent<Tagged>();
  box->SetActive(false);

  // "first" was added before the direct "target", so a plain depth-first walk would meet the deep
  // one sooner. All direct children have to be compared before any of them is entered.
  EXPECT_EQ(EngineUtils::FindObjectByName("target", root), direct) << "direct children come first";
  EXPECT_EQ(EngineUtils::FindObjectByName("target", first), deep);
  EXPECT_EQ(EngineUtils::FindObjectByName("camera", root), camera) << "inactive ones too";
  EXPECT_EQ(EngineUtils::FindObjectByName("first", first), nullptr) << "the root itself is not compared";
  EXPECT_EQ(EngineUtils::FindObjectByName("first"), first) << "without a root, the whole scene";

  // The upward search begins with the given object itself, unlike FindObjectByName, which skips
  // its root.
  EXPECT_EQ(EngineUtils::FindObjectInParentByName("leaf", leaf), leaf);
  EXPECT_EQ(EngineUtils::FindObjectInParentByName("target", leaf), deep) << "the parent's subtree first";
  // Nothing under "first" is called "camera", so the search has to climb one level more and look
  // through the root's subtree, inactive "box" included.
  EXPECT_EQ(EngineUtils::FindObjectInParentByName("camera", leaf), camera);
  EXPECT_EQ(EngineUtils::FindObjectInParentByName("nowhere", leaf), nullptr);
  EXPECT_EQ(EngineUtils::FindObjectInParentByName("x", nullptr), nullptr);
  EXPECT_EQ(EngineUtils::FindComponentInParentByName<Tagged>(leaf, "camera"), camera->GetComponent<Tagged>());
  // "box" exists but carries no Tagged, so a match by name alone is not enough.
  EXPECT_EQ(EngineUtils::FindComponentInParentByName<Tagged>(leaf, "box"), nullptr);
}

// Gives each test a store of its own. The process id and test name in the folder keep parallel
// runs and neighbouring tests from sharing a database.
class PrefWrappers : public ::testing::Test {
 protected:
  void SetUp() override {
    const char* root = std::getenv("HUEBOX_TEST_TMP");
    folder = fs::path(root ? root : fs::temp_directory_path().string()) /
             ("wrappers-" + std::to_string(::getpid()) + "-" +
              ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // Leftovers of an earlier run under the same name are removed before the store opens, as a
    // stored value would win over the defaults under test.
    fs::remove_all(folder);
    engine::PlayerPrefs::Open(folder);
  }
  void TearDown() override {
    // The store is closed before its folder is deleted, so no open database is left pointing at
    // removed files.
    engine::PlayerPrefs::Close();
    fs::remove_all(folder);
  }
  fs::path folder;
};

TEST_F(PrefWrappers, GettersStoreTheirDefault) {
  EXPECT_EQ(EngineUtils::GetInt("level_id", 3), 3);
  // Nothing was saved explicitly, so the key can only come from the getter writing its default.
  EXPECT_TRUE(engine::PlayerPrefs::HasKey("level_id"));
  EXPECT_EQ(EngineUtils::GetInt("level_id", 5), 3) << "the stored default wins";
  EXPECT_FLOAT_EQ(EngineUtils::GetFloat("bgm_volume", 1.0f), 1.0f);
  EXPECT_FLOAT_EQ(EngineUtils::GetFloat("bgm_volume", 0.5f), 1.0f);
  EXPECT_EQ(EngineUtils::GetString("name", "cube"), "cube");
  EXPECT_EQ(EngineUtils::GetString("name", "other"), "cube");

  EngineUtils::SaveInt("level_id", 9);
  EngineUtils::SaveFloat("sfx_volume", 0.25f);
  EngineUtils::SaveString("name", "box");
  // Closing and reopening makes the reads below come from what reached the disk, not from values
  // held in memory.
  engine::PlayerPrefs::Close();
  engine::PlayerPrefs::Open(folder);
  EXPECT_EQ(EngineUtils::GetInt("level_id", 1), 9);
  EXPECT_FLOAT_EQ(EngineUtils::GetFloat("sfx_volume", 1.0f), 0.25f);
  EXPECT_EQ(EngineUtils::GetString("name", ""), "box");
  EngineUtils::DeleteKey("level_id");
  // Deleting a key that was never stored has to pass quietly.
  EngineUtils::DeleteKey("never");
  EXPECT_FALSE(EngineUtils::HasKey("level_id"));
}

TEST_F(PrefWrappers, StoreFailuresAreLoggedAndDefaultsAnswered) {
  // Another connection holds the write lock, so every write of ours fails.
  sqlite3* other = nullptr;
  ASSERT_EQ(sqlite3_open(engine::PlayerPrefs::DatabasePath().c_str(), &other), SQLITE_OK);
  // In SQLite, BEGIN IMMEDIATE takes the write lock at once. A plain BEGIN would wait for the
  // first write and block nothing here.
  ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);

  testing_support::LogCapture log;
  EngineUtils::SaveInt("level_id", 4);
  EXPECT_EQ(EngineUtils::GetInt("missing", 6), 6);
  // One error comes from SaveInt, the other from GetInt, which answers 6 but fails to store that
  // default.
  ASSERT_EQ(log.Count(engine::LogType::Error), 2);
  for (const auto& record : log.Records()) {
    // Searching backwards from position 0 can only match at the very start, so this is a prefix
    // check.
    EXPECT_EQ(record.message.rfind("<Exception> [Description]: PlayerPrefs: ", 0), 0u) << record.message;
    EXPECT_NE(record.message.find(" \n[StackTrace]: "), std::string::npos);
  }
  sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
  sqlite3_close(other);
  // Looked up before the next save, to show that the failed write left nothing behind.
  EXPECT_FALSE(engine::PlayerPrefs::HasKey("level_id"));
  EngineUtils::SaveInt("level_id", 4);
  EXPECT_EQ(engine::PlayerPrefs::GetInt("level_id"), 4) << "the store works again once the lock is gone";
}

}  // namespace
