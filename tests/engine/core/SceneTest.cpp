// Scenes and prefabs as data: building, waking, replacing and surviving.
#include <gmock/gmock.h>

#include <nlohmann/json.hpp>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Layers.h"
#include "engine/core/SceneObject.h"
#include "tests/support/TestWorld.h"

using testing::ElementsAre;

namespace {

// Feeds scenes and prefabs written as JSON to a world and checks the objects that come out, the
// order in which they wake, and what is skipped with a warning. The fixture hands the world two
// lookup functions over its own maps, and Marker components report their hooks to a log. The
// registry creates the markers from a type name, with no way to pass them that log, so they reach
// it through this pointer, which SetUp sets before a scene is loaded.
std::vector<std::string>* sceneLog = nullptr;

class Marker : public engine::Component {
 public:
  int value = 0;
  // A missing value reads as 0. A value of the wrong type makes the JSON library throw, and the
  // exception is left to the caller; the "Bad" scene below relies on this with "seven".
  void Deserialize(const nlohmann::json& p) override { value = p.value("value", 0); }

 protected:
  void Awake() override {
    // Every object of the scene exists before the first Awake.
    const bool sawOther = engine::SceneObject::Find("Second") != nullptr;
    // The suffix records whether "Second" could be found: First wakes before it, so "First.Awake+"
    // proves that building was finished before waking began.
    sceneLog->push_back(Name() + ".Awake" + (sawOther ? "+" : "-"));
  }
  void Start() override { sceneLog->push_back(Name() + ".Start"); }
  void OnDestroy() override { sceneLog->push_back(Name() + ".OnDestroy"); }
};

struct SceneFixture : testing::Test {
  std::vector<std::string> log;  // outlives the world, whose end destroys the scene
  testing_support::TestWorld t;
  std::map<std::string, nlohmann::json> scenes;
  std::map<std::string, engine::PrefabPtr> prefabs;

  void SetUp() override {
    sceneLog = &log;
    engine::ComponentRegistry::Register<Marker>("Marker");
    // The lookup reads the map when a scene is asked for, so a test can add scenes after SetUp. An
    // empty optional stands for an unknown name, as a null pointer does for prefabs.
    t.world().SetSceneSource([this](const std::string& name) -> std::optional<nlohmann::json> {
      auto it = scenes.find(name);
      if (it == scenes.end()) return std::nullopt;
      return it->second;
    });
    t.world().SetPrefabSource([this](const std::string& name) -> engine::PrefabPtr {
      auto it = prefabs.find(name);
      return it == prefabs.end() ? nullptr : it->second;
    });
    // One entry for each way of building: fields with a component and a child, a component type
    // that isn't registered, and a prefab whose name and position the scene replaces.
    scenes["One"] = nlohmann::json::parse(R"({"objects": [
      {"name": "First", "tag": "Player", "layer": "UI", "position": [1, 2, 3], "rotation": [0, 90, 0],
       "components": [{"type": "Marker", "value": 7}],
       "children": [{"name": "Kid", "position": [1, 0, 0]}]},
      {"name": "Second", "components": [{"type": "Marker"}, {"type": "NoSuchThing"}]},
      {"prefab": "Objects/Cell", "name": "FromPrefab", "position": [5, 5, 0]}
    ]})");
    scenes["Two"] = nlohmann::json::parse(R"({"objects": [{"name": "Other"}]})");
    prefabs["Objects/Cell"] = std::make_shared<engine::Prefab>(
        "Objects/Cell", nlohmann::json::parse(R"({"name": "Cell", "tag": "Cell", "scale": [0.5, 0.5, 0.5],
          "components": [{"type": "Marker", "value": 3}]})"));
  }
};

TEST_F(SceneFixture, BuildsObjectsComponentsAndChildrenFromData) {
  testing_support::LogCapture capture;
  ASSERT_TRUE(t.world().LoadSceneNow("One"));
  auto* first = engine::SceneObject::Find("First");
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->Tag(), "Player");
  EXPECT_EQ(first->Layer(), engine::Layers::NameToLayer("UI"));
  EXPECT_EQ(first->GetComponent<Marker>()->value, 7);
  const glm::vec3 kid = engine::SceneObject::Find("First/Kid")->GetTransform().Position();
  EXPECT_NEAR(kid.x, 1.0f, 1e-5f);  // rotated 90 degrees about y: local +x becomes world -z
  // The kid lies one unit along its parent's x axis, which now points to -z: 3 - 1 = 2.
  EXPECT_NEAR(kid.z, 2.0f, 1e-5f);
  auto* fromPrefab = engine::SceneObject::Find("FromPrefab");
  ASSERT_NE(fromPrefab, nullptr);
  // The scene entry gives no tag or scale, so those of the prefab stay, while its name replaces
  // "Cell".
  EXPECT_EQ(fromPrefab->Tag(), "Cell");
  EXPECT_EQ(fromPrefab->GetTransform().LocalScale(), glm::vec3(0.5f));
  EXPECT_EQ(fromPrefab->GetComponent<Marker>()->value, 3);
  EXPECT_TRUE(capture.Contains("unknown component type 'NoSuchThing'"));
  EXPECT_EQ(t.world().ActiveScene().name, "One");
}

TEST_F(SceneFixture, WakesTheWholeSceneBeforeReportingItAndStartsLater) {
  t.world().AddSceneLoadedListener([this](const engine::SceneInfo& s) { log.push_back("loaded " + s.name); });
  t.world().LoadSceneNow("One");
  EXPECT_THAT(log, ElementsAre("First.Awake+", "Second.Awake+", "FromPrefab.Awake+", "loaded One"));
  t.Step();
  // Skips the four entries checked above, leaving those the step added. Kid carries no Marker and
  // so has no entry in either list.
  EXPECT_THAT(std::vector<std::string>(log.begin() + 4, log.end()),
              ElementsAre("First.Start", "Second.Start", "FromPrefab.Start"));
}

TEST_F(SceneFixture, LoadingReplacesObjectsButKeepsSurvivors) {
  t.world().LoadSceneNow("One");
  auto* keeper = engine::SceneObject::Create("Keeper");
  // Without this mark the keeper would go with the other objects when the next scene replaces
  // them.
  engine::SceneObject::DontDestroyOnLoad(keeper);
  engine::WeakRef<engine::SceneObject> first(engine::SceneObject::Find("First"));
  auto operation = t.world().LoadScene("Two");
  EXPECT_TRUE(first);  // the load waits for the next frame
  t.Step();
  EXPECT_TRUE(operation->isDone);
  EXPECT_FALSE(first);
  EXPECT_NE(engine::SceneObject::Find("Keeper"), nullptr);
  EXPECT_NE(engine::SceneObject::Find("Other"), nullptr);
  // Counts the notification as well, since a weak reference that reads empty doesn't tell whether
  // OnDestroy came once or twice.
  EXPECT_EQ(std::count(log.begin(), log.end(), "First.OnDestroy"), 1);
}

TEST_F(SceneFixture, UnknownSceneIsAnErrorAndChangesNothing) {
  testing_support::LogCapture capture;
  t.world().LoadSceneNow("One");
  EXPECT_FALSE(t.world().LoadSceneNow("Missing"));
  // The old scene is still whole, so an unknown name has to be noticed before anything is torn
  // down.
  EXPECT_EQ(t.world().ActiveScene().name, "One");
  EXPECT_NE(engine::SceneObject::Find("First"), nullptr);
  EXPECT_TRUE(capture.Contains("Missing"));
}

TEST_F(SceneFixture, PrefabThatContainsItselfIsRefused) {
  testing_support::LogCapture capture;
  // Building "Loop" asks the prefab source for "Loop" again, which without a limit on the depth
  // would recurse without end. The whole instance is refused, not just the innermost level.
  prefabs["Loop"] = std::make_shared<engine::Prefab>("Loop", nlohmann::json::parse(R"({"prefab": "Loop"})"));
  EXPECT_EQ(t.world().Instantiate(prefabs["Loop"]), nullptr);
  EXPECT_TRUE(capture.Contains("nest deeper"));
}

TEST_F(SceneFixture, WrongFieldTypesAreWarnedNotFatal) {
  testing_support::LogCapture capture;
  scenes["Bad"] = nlohmann::json::parse(R"({"objects": [{"name": "Odd", "active": "yes",
    "components": [{"type": "Marker", "value": "seven"}]}, 42]})");
  ASSERT_TRUE(t.world().LoadSceneNow("Bad"));
  EXPECT_NE(engine::SceneObject::Find("Odd"), nullptr);
  // Three wrong entries: a string for "active", a string for the marker's value, and a bare 42
  // where an object belongs. The object with the wrong "active" is still built.
  EXPECT_GE(capture.Count(engine::LogType::Warning), 3);
}

// A name or component type of the wrong JSON type skips that entry with a warning.
TEST_F(SceneFixture, WrongTypedNameOrComponentTypeSkipsTheEntry) {
  testing_support::LogCapture capture;
  prefabs["Numbered"] = std::make_shared<engine::Prefab>("Numbered", nlohmann::json::parse(R"({"name": 5})"));
  scenes["Typed"] = nlohmann::json::parse(R"({"objects": [
    {"name": "Keeper", "components": [{"type": 5}, {"type": "Marker", "value": 2}]},
    {"name": 5}, {"prefab": "Numbered"}]})");
  ASSERT_TRUE(t.world().LoadSceneNow("Typed"));
  const engine::SceneObject* keeper = engine::SceneObject::Find("Keeper");
  ASSERT_NE(keeper, nullptr);
  // The component with type 5 is skipped alone; the Marker after it is still added to the same
  // object.
  EXPECT_EQ(keeper->GetComponent<Marker>()->value, 2);
  // The warnings must name the scene or prefab that holds the bad entry, so that its data can be
  // found.
  EXPECT_TRUE(capture.Contains("Typed"));
  EXPECT_TRUE(capture.Contains("Numbered"));
  EXPECT_GE(capture.Count(engine::LogType::Warning), 3);
}

// A fraction past any field's range (it would overflow the int or float it is
// read into) skips its object or component with a warning (a fuzz find).
TEST_F(SceneFixture, NumbersPastAnyFieldsRangeSkipTheEntry) {
  testing_support::LogCapture capture;
  // 1e40 is a valid double but lies past the largest float, about 3.4e38, and 1.02e96 is far
  // beyond an int. The first costs its whole object, as the position belongs to it; the second
  // costs one component, and the Marker with 4 remains.
  scenes["Huge"] = nlohmann::json::parse(R"({"objects": [
    {"name": "Kept", "components": [{"type": "Marker", "value": 1.02e96}, {"type": "Marker", "value": 4}]},
    {"name": "Far", "position": [1e40, 0, 0]}]})");
  ASSERT_TRUE(t.world().LoadSceneNow("Huge"));
  const engine::SceneObject* kept = engine::SceneObject::Find("Kept");
  ASSERT_NE(kept, nullptr);
  ASSERT_EQ(kept->GetComponents<Marker>().size(), 1u);
  EXPECT_EQ(kept->GetComponent<Marker>()->value, 4);
  EXPECT_EQ(engine::SceneObject::Find("Far"), nullptr);
  EXPECT_EQ(capture.Count(engine::LogType::Warning), 2);
}

}  // namespace
