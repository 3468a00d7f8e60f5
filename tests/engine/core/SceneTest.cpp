// Scenes and prefabs as data: building, waking, replacing and surviving.
#include <gmock/gmock.h>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Layers.h"
#include "engine/core/SceneObject.h"
#include "tests/support/TestWorld.h"

using testing::ElementsAre;
using testing::Not;
using testing::HasSubstr;

namespace {

// Scenes and prefabs are built from small JSON texts, and what comes out is checked: the objects,
// their order of waking, the logged warnings and what a later load leaves alive. The fixture
// points the world's scene and prefab sources at two maps, so a test adds or replaces an entry and
// then loads or instantiates it by name. Marker components report their notifications through the
// pointer below, which SetUp must aim at the current test's log before a Marker wakes. The last
// two tests turn whole object trees into text, so that separate builds can be compared or
// searched.
std::vector<std::string>* sceneLog = nullptr;

class Marker : public engine::Component {
 public:
  int value = 0;
  // A missing "value" gives 0, while one of the wrong type, such as "seven", makes the json
  // library throw. The tests with damaged data rely on the reader turning that into a warning.
  void Deserialize(const nlohmann::json& p) override { value = p.value("value", 0); }

 protected:
  void Awake() override {
    // Every object of the scene exists before the first Awake.
    const bool sawOther = engine::SceneObject::Find("Second") != nullptr;
    // First is listed ahead of Second in scene "One", so "First.Awake+" can appear only if Second
    // was already built when First woke. Without an object called Second the mark is "-".
    sceneLog->push_back(Name() + ".Awake" + (sawOther ? "+" : "-"));
  }
  void Start() override { sceneLog->push_back(Name() + ".Start"); }
  void OnDestroy() override { sceneLog->push_back(Name() + ".OnDestroy"); }
};

// Members end in reverse order: the two maps go first, then the world, then the log. The sources
// set below read the maps, so they can be asked only while the test itself runs.
struct SceneFixture : testing::Test {
  std::vector<std::string> log;  // outlives the world, whose end destroys the scene
  testing_support::TestWorld t;
  std::map<std::string, nlohmann::json> scenes;
  std::map<std::string, engine::PrefabPtr> prefabs;

  void SetUp() override {
    // Each test gets a fresh fixture with its own log, so the pointer has to be set again here.
    sceneLog = &log;
    engine::ComponentRegistry::Register<Marker>("Marker");
    // The map is searched at each call, so a test may add scenes after SetUp. The data is handed
    // out as a copy, and an unknown name gives nullopt, which makes the load fail.
    t.world().SetSceneSource([this](const std::string& name) -> std::optional<nlohmann::json> {
      auto it = scenes.find(name);
      if (it == scenes.end()) return std::nullopt;
      return it->second;
    });
    // Hands out the shared prefab itself, or null for an unknown name. Putting another prefab
    // under the same name affects the next lookup, not those who already hold the old one.
    t.world().SetPrefabSource([this](const std::string& name) -> engine::PrefabPtr {
      auto it = prefabs.find(name);
      return it == prefabs.end() ? nullptr : it->second;
    });
    // Three root objects carry a Marker and Kid has none, so a load logs three Awakes. The unknown
    // type sits after a good component, to show that it costs neither its object nor the load.
    scenes["One"] = nlohmann::json::parse(R"({"objects": [
      {"name": "First", "tag": "Player", "layer": "UI", "position": [1, 2, 3], "rotation": [0, 90, 0],
       "components": [{"type": "Marker", "value": 7}],
       "children": [{"name": "Kid", "position": [1, 0, 0]}]},
      {"name": "Second", "components": [{"type": "Marker"}, {"type": "NoSuchThing"}]},
      {"prefab": "Objects/Cell", "name": "FromPrefab", "position": [5, 5, 0]}
    ]})");
    scenes["Two"] = nlohmann::json::parse(R"({"objects": [{"name": "Other"}]})");
    // Tag, scale and value are set here and not in the scene entry that uses this prefab, so
    // finding them on FromPrefab proves that they were inherited. The entry's own name replaces
    // "Cell".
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
  // Kid's offset (1, 0, 0) turns into (0, 0, -1), and adding First's position (1, 2, 3) gives (1,
  // 2, 2). The comparison needs a tolerance because a quarter turn is not exact in floats.
  const glm::vec3 kid = engine::SceneObject::Find("First/Kid")->GetTransform().Position();
  EXPECT_NEAR(kid.x, 1.0f, 1e-5f);  // rotated 90 degrees about y: local +x becomes world -z
  EXPECT_NEAR(kid.z, 2.0f, 1e-5f);
  auto* fromPrefab = engine::SceneObject::Find("FromPrefab");
  ASSERT_NE(fromPrefab, nullptr);
  EXPECT_EQ(fromPrefab->Tag(), "Cell");
  EXPECT_EQ(fromPrefab->GetTransform().LocalScale(), glm::vec3(0.5f));
  EXPECT_EQ(fromPrefab->GetComponent<Marker>()->value, 3);
  EXPECT_TRUE(capture.Contains("unknown component type 'NoSuchThing'"));
  EXPECT_EQ(t.world().ActiveScene().name, "One");
}

TEST_F(SceneFixture, WakesTheWholeSceneBeforeReportingItAndStartsLater) {
  // The listener writes to the same log as the Markers, so one list shows the order between waking
  // and the report.
  t.world().AddSceneLoadedListener([this](const engine::SceneInfo& s) { log.push_back("loaded " + s.name); });
  t.world().LoadSceneNow("One");
  EXPECT_THAT(log, ElementsAre("First.Awake+", "Second.Awake+", "FromPrefab.Awake+", "loaded One"));
  t.Step();
  // The first four entries are the three Awakes and the report checked above; what follows was
  // added by the step.
  EXPECT_THAT(std::vector<std::string>(log.begin() + 4, log.end()),
              ElementsAre("First.Start", "Second.Start", "FromPrefab.Start"));
}

TEST_F(SceneFixture, LoadingReplacesObjectsButKeepsSurvivors) {
  t.world().LoadSceneNow("One");
  auto* keeper = engine::SceneObject::Create("Keeper");
  engine::SceneObject::DontDestroyOnLoad(keeper);
  // A weak reference can be asked after the object is gone, where a plain pointer would dangle.
  engine::WeakRef<engine::SceneObject> first(engine::SceneObject::Find("First"));
  auto operation = t.world().LoadScene("Two");
  EXPECT_TRUE(first);  // the load waits for the next frame
  t.Step();
  EXPECT_TRUE(operation->isDone);
  EXPECT_FALSE(first);
  EXPECT_NE(engine::SceneObject::Find("Keeper"), nullptr);
  EXPECT_NE(engine::SceneObject::Find("Other"), nullptr);
  // The world is still running here, so the one entry comes from the scene change and not from the
  // teardown.
  EXPECT_EQ(std::count(log.begin(), log.end(), "First.OnDestroy"), 1);
}

TEST_F(SceneFixture, UnknownSceneIsAnErrorAndChangesNothing) {
  testing_support::LogCapture capture;
  t.world().LoadSceneNow("One");
  EXPECT_FALSE(t.world().LoadSceneNow("Missing"));
  EXPECT_EQ(t.world().ActiveScene().name, "One");
  EXPECT_NE(engine::SceneObject::Find("First"), nullptr);
  EXPECT_TRUE(capture.Contains("Missing"));
}

TEST_F(SceneFixture, PrefabThatContainsItselfIsRefused) {
  testing_support::LogCapture capture;
  // The prefab must be stored under the very name it refers to: the lookup then leads back to
  // itself at each level, and only a limit on nesting ends the build, with null and a message.
  prefabs["Loop"] = std::make_shared<engine::Prefab>("Loop", nlohmann::json::parse(R"({"prefab": "Loop"})"));
  EXPECT_EQ(t.world().Instantiate(prefabs["Loop"]), nullptr);
  EXPECT_TRUE(capture.Contains("nest deeper"));
}

TEST_F(SceneFixture, WrongFieldTypesAreWarnedNotFatal) {
  testing_support::LogCapture capture;
  // Three things are wrong: "active" is a string, the Marker's value is a string, and 42 is not an
  // object. Odd must still be built, since only its parts are damaged.
  scenes["Bad"] = nlohmann::json::parse(R"({"objects": [{"name": "Odd", "active": "yes",
    "components": [{"type": "Marker", "value": "seven"}]}, 42]})");
  ASSERT_TRUE(t.world().LoadSceneNow("Bad"));
  EXPECT_NE(engine::SceneObject::Find("Odd"), nullptr);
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
  // The component with the numeric type comes first, so finding 2 here shows that reading went on
  // after skipping it.
  EXPECT_EQ(keeper->GetComponent<Marker>()->value, 2);
  EXPECT_TRUE(capture.Contains("Typed"));
  EXPECT_TRUE(capture.Contains("Numbered"));
  EXPECT_GE(capture.Count(engine::LogType::Warning), 3);
}

// A fraction past any field's range (it would overflow the int or float it is
// read into) skips its object or component with a warning (a fuzz find).
TEST_F(SceneFixture, NumbersPastAnyFieldsRangeSkipTheEntry) {
  testing_support::LogCapture capture;
  // 1.02e96 is far past an int, and 1e40 is past the largest float, about 3.4e38. The first costs
  // Kept one component, the second costs the whole object Far, which makes exactly two warnings.
  scenes["Huge"] = nlohmann::json::parse(R"({"objects": [
    {"name": "Kept", "components": [{"type": "Marker", "value": 1.02e96}, {"type": "Marker", "value": 4}]},
    {"name": "Far", "position": [1e40, 0, 0]}]})");
  ASSERT_TRUE(t.world().LoadSceneNow("Huge"));
  const engine::SceneObject* kept = engine::SceneObject::Find("Kept");
  ASSERT_NE(kept, nullptr);
  // A size of one shows that the refused Marker was not left on the object with its default value.
  ASSERT_EQ(kept->GetComponents<Marker>().size(), 1u);
  EXPECT_EQ(kept->GetComponent<Marker>()->value, 4);
  EXPECT_EQ(engine::SceneObject::Find("Far"), nullptr);
  EXPECT_EQ(capture.Count(engine::LogType::Warning), 2);
}

// An object and its subtree as text: every field the data can set, and the
// components with what they read.
std::string Describe(const engine::SceneObject& object) {
  const engine::Transform& t = object.GetTransform();
  const glm::vec3 p = t.LocalPosition(), e = t.LocalEulerAngles(), s = t.LocalScale();
  // Three decimals keep tiny rounding differences between two builds out of the text.
  std::string text = fmt::format("{} tag={} layer={} active={} at ({:.3f} {:.3f} {:.3f}) turned ({:.3f} {:.3f} {:.3f}) "
                                 "scaled ({:.3f} {:.3f} {:.3f}) [",
                                 object.Name(), object.Tag(), object.Layer(), object.ActiveSelf(), p.x, p.y, p.z, e.x,
                                 e.y, e.z, s.x, s.y, s.z);
  for (const auto& c : object.Components()) {
    const auto* marker = dynamic_cast<const Marker*>(c.get());
    text += marker ? fmt::format(" Marker={}", marker->value) : std::string(" other");
  }
  text += " ] {";
  // Children follow in order, each with its own subtree inside the braces. An object with neither
  // components nor children ends in "[ ] { }".
  for (const engine::Transform* child : t.Children()) text += " " + Describe(child->GetSceneObject());
  return text + " }";
}

std::vector<std::string> Messages(const testing_support::LogCapture& capture) {
  std::vector<std::string> messages;
  // Only the text is kept, in the order logged, so comparing two lists checks wording, order and
  // number but not the log level.
  for (const auto& record : capture.Records()) messages.push_back(record.message);
  return messages;
}

// A prefab is read once for all its clones; each clone must come out as the
// entry read afresh does (a scene's objects are), with the same warnings, for
// well-formed data and for every kind of damage the reading warns about.
TEST_F(SceneFixture, ClonesMatchTheEntryReadAfreshWithTheSameWarnings) {
  const char* cases[] = {
      R"({"name": "Plain", "tag": "Enemy", "layer": 3, "position": [1, 2, 3], "rotation": [0, 90, 0],
          "scale": [2, 2, 2], "components": [{"type": "Marker", "value": 4}, {"type": "Marker"}],
          "children": [{"name": "Kid", "active": false, "children": [{"components": []}]}]})",
      R"({"name": "Named", "layer": "UI"})",
      R"({"name": "Lost", "layer": "NoSuchLayer", "tag": "Cell"})",
      R"({"prefab": "Objects/Cell", "name": "Over", "tag": "Player", "position": [4, 0, 0], "active": false,
          "components": [{"type": "Marker", "value": 8}], "children": [{"prefab": "Objects/Cell"}]})",
      R"({"prefab": "Objects/Cell", "name": 5, "tag": "Player", "components": [{"type": "Marker", "value": 1}]})",
      R"({"prefab": "Missing", "name": "Nowhere"})",
      R"({"prefab": 7, "name": "NotAPrefab"})",
      R"({"name": "Odd", "active": "yes", "tag": "Kept"})",
      R"({"name": "Half", "scale": [1, "x", 1], "position": [1, 1, 1]})",
      R"({"name": "Flat", "position": [1, 2], "rotation": "none", "scale": 3})",
      R"({"name": "Layered", "layer": [1]})",
      R"({"name": 5, "children": [{"name": "Orphan"}]})",
      R"({"name": "Mixed", "components": [5, {"type": 6}, {"type": "Marker", "value": 2}, {"value": 1},
          {"type": "NoSuchThing"}, {"type": "Marker", "value": 1e96}]})",
      R"({"name": "BadValue", "components": [{"type": "Marker", "value": "seven"}, {"type": "NoSuchThing"}]})",
      R"({"name": "Far", "position": [1e40, 0, 0]})",
      R"({"name": "FarKid", "children": [{"name": "Near"}, {"name": "Away", "scale": [1e40, 1, 1]}]})",
      R"({"name": "Listed", "components": {"type": "Marker"}, "children": {"name": "NotAList"}})",
      R"([1, 2, 3])",
  };
  for (const char* text : cases) {
    SCOPED_TRACE(text);
    const nlohmann::json data = nlohmann::json::parse(text);
    // array() is spelled out so that the entry becomes the single element of a list whatever it
    // holds: [1, 2, 3] must arrive as one bad entry, not as three.
    scenes["Case"] = {{"objects", nlohmann::json::array({data})}};
    // Scene and prefab share the name "Case" because warnings can quote it, and the messages are
    // compared whole.
    prefabs["Case"] = std::make_shared<engine::Prefab>("Case", data);

    std::vector<std::string> warnings;
    {
      testing_support::LogCapture afresh;
      ASSERT_TRUE(t.world().LoadSceneNow("Case"));
      warnings = Messages(afresh);
    }
    // The roots must be taken before the first clone is made, while the loaded entry is the only
    // one there. A skipped entry leaves no root and is expected as "none", like a null clone.
    const auto roots = t.world().RootObjects();
    const std::string expected = roots.empty() ? "none" : Describe(*roots.front());
    // The second clone shows that the warnings are repeated for each clone and not given only when
    // the prefab is first read.
    for (int clone = 0; clone < 2; ++clone) {
      testing_support::LogCapture capture;
      engine::SceneObject* made = t.world().Instantiate(prefabs["Case"]);
      EXPECT_EQ(made ? Describe(*made) : "none", expected);
      EXPECT_EQ(Messages(capture), warnings);
      if (made) engine::SceneObject::DestroyImmediate(made);
    }
  }
}

// The prefabs a prefab starts from are looked up at each build: one replaced
// under the same name (reloaded content) is used from then on, and a
// component type registered after a prefab was first read is found.
TEST_F(SceneFixture, ClonesFollowReplacedPrefabsAndLateRegistrations) {
  // The registry lives as long as the process: a name of its own for each run.
  static int run = 0;
  // If the tests are repeated in one process, the second run uses "LateMarker2". The first name
  // would already be registered, and the unknown type warning expected below would not come.
  const std::string late = fmt::format("LateMarker{}", ++run);
  nlohmann::json outer = nlohmann::json::parse(R"({"prefab": "Objects/Cell", "name": "Outer",
      "components": [{"value": 5}], "children": [{"prefab": "Objects/Cell"}]})");
  outer["components"][0]["type"] = late;
  prefabs["Outer"] = std::make_shared<engine::Prefab>("Outer", outer);
  {
    testing_support::LogCapture capture;
    engine::SceneObject* first = t.world().Instantiate(prefabs["Outer"]);
    ASSERT_NE(first, nullptr);
    EXPECT_THAT(Describe(*first), HasSubstr("Outer tag=Cell"));
    // Outer shows only the Marker=3 it inherits from Cell, because its own component has a type
    // not yet known.
    EXPECT_THAT(Describe(*first), HasSubstr("[ Marker=3 ] { Cell tag=Cell"));
    EXPECT_TRUE(capture.Contains("unknown component type '" + late + "'"));
  }
  prefabs["Objects/Cell"] = std::make_shared<engine::Prefab>(
      "Objects/Cell", nlohmann::json::parse(R"({"name": "Cell", "tag": "Reloaded",
        "components": [{"type": "Marker", "value": 11}]})"));
  // The same class under a second name, so Describe prints this component as a Marker too.
  engine::ComponentRegistry::Register<Marker>(late);
  testing_support::LogCapture capture;
  engine::SceneObject* second = t.world().Instantiate(prefabs["Outer"]);
  ASSERT_NE(second, nullptr);
  const std::string text = Describe(*second);
  EXPECT_THAT(text, HasSubstr("Outer tag=Reloaded"));
  // The inherited component comes before the entry's own: 11 from the replaced Cell, then 5 from
  // Outer, whose prefab object was not made anew.
  EXPECT_THAT(text, HasSubstr("[ Marker=11 Marker=5 ] { Cell tag=Reloaded"));
  EXPECT_THAT(text, Not(HasSubstr("Marker=3")));
  EXPECT_EQ(capture.Count(engine::LogType::Warning), 0);
}

}  // namespace
