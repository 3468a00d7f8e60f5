/*
 * General helpers for weighted random picks, scene objects and stored preferences. The picks share
 * GetIndexWithAccumulatedProbability, which turns a drawn number into an index. Delayed
 * destruction is queued in a system of the current world, which compares due times with the game
 * clock after each update. The preference functions catch the store's environment errors and log
 * them, and the reading ones then fall back to a default.
 */
#include "framework/utils/EngineUtils.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/EngineSystem.h"
#include "engine/core/Exception.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/storage/PlayerPrefs.h"

namespace TamberGameFramework {
namespace {

// Destructions asked for a later time. A system rather than a routine, so an
// inactive object is destroyed on time too.
class DelayedDestroySystem : public engine::EngineSystem {
 public:
  // The due value is an absolute game time, not a remaining delay.
  void Add(engine::SceneObject* object, double due) { objects.push_back({object, due}); }
  void Add(engine::Component* component, double due) { components.push_back({component, due}); }

  void OnAfterUpdate() override {
    // Read once, so both lists are judged against the same moment.
    const double now = engine::Time::GameTime();
    Flush(objects, now);
    Flush(components, now);
  }

 private:
  template <class T>
  struct Pending {
    // A weak reference lets the target be destroyed by other means before its time; Flush then
    // just drops the entry.
    engine::WeakRef<T> target;
    double due;
  };

  template <class T>
  static void Flush(std::vector<Pending<T>>& list, double now) {
    // Swapped out first: a destruction may ask for another.
    std::vector<Pending<T>> waiting;
    waiting.swap(list);
    for (auto& item : waiting) {
      if (!item.target) continue;
      if (item.due <= now) {
        engine::SceneObject::Destroy(item.target.Get());
      } else {
        // Entries not yet due return to the live list, which may already hold requests added
        // during this pass.
        list.push_back(std::move(item));
      }
    }
  }

  std::vector<Pending<engine::SceneObject>> objects;
  std::vector<Pending<engine::Component>> components;
};

// A time of zero or less destroys through the ordinary Destroy without queuing. A later time needs
// a current world to hold the queue; without one the request is dropped.
template <class T>
void DestroyAfter(T* obj, float time) {
  if (!obj || obj->IsDestroyed()) return;
  if (time <= 0.0f) {
    engine::SceneObject::Destroy(obj);
    return;
  }
  engine::World* world = engine::World::CurrentOrNull();
  if (!world) return;
  world->GetOrAddSystem<DelayedDestroySystem>().Add(obj, engine::Time::GameTime() + double(time));
}

void LogStoreFailure(const std::exception& error) {
  engine::Debug::LogError(std::string("<Exception> [Description]: ") + error.what() +
                          " \n[StackTrace]: " + engine::StackTraceOf(error));
}

// Compares all direct children before going deeper, so a direct child wins over a match nested in
// an earlier sibling. The root itself is never compared.
engine::SceneObject* FindInChildren(const std::string& name, engine::Transform& root) {
  for (engine::Transform* child : root.Children()) {
    if (child->GetSceneObject().Name() == name) return &child->GetSceneObject();
  }
  for (engine::Transform* child : root.Children()) {
    if (engine::SceneObject* found = FindInChildren(name, *child)) return found;
  }
  return nullptr;
}

}  // namespace

// ---- random ----

int EngineUtils::GetIndexWithAccumulatedProbability(const std::vector<int>& probabilities, int probability,
                                                    int /*maxValue*/) {
  // The entries are single weights, not running sums, and the wide type keeps their total from
  // overflowing. With {3000, 7000}, a draw of 3000 gives index 0 and 3001 gives 1. A draw above
  // the total, or an empty list with a positive draw, gives -1.
  long long sum = 0;
  for (std::size_t i = 0; i < probabilities.size(); ++i) {
    sum += probabilities[i];
    if (sum >= probability) return int(i);
  }
  return -1;
}

int EngineUtils::GetRandomSign() {
  const int r = engine::Random::Range(0, 10000);
  const int index = GetIndexWithAccumulatedProbability(randomSignProbabilities, r);
  // A draw beyond the weights falls back to the first sign.
  return randomSigns[std::size_t(std::max(index, 0))];
}

float EngineUtils::GetRandomValueWithAccumulatedProbability(const std::vector<int>& probabilities,
                                                            const std::vector<float>& sections, float scale,
                                                            int maxValue) {
  const int index = GetIndexWithAccumulatedProbability(probabilities, engine::Random::Range(0, maxValue), maxValue);
  // A draw that hits no weight, or a weight without a matching section, yields 0.
  if (index < 0 || std::size_t(index) >= sections.size()) return 0.0f;
  return scale * sections[std::size_t(index)];
}

float EngineUtils::GetRandomValueInSectionsWithAccumulatedProbability(const std::vector<int>& probabilities,
                                                                      const std::vector<float>& sections, float scale,
                                                                      int maxValue) {
  int index = GetIndexWithAccumulatedProbability(probabilities, engine::Random::Range(0, maxValue), maxValue);
  // Here a draw beyond the weights counts as the first section instead of yielding 0.
  if (index < 0) index = 0;
  if (std::size_t(index) >= sections.size()) return 0.0f;
  // Sections are upper bounds, each starting where the previous one ends and the first at 0. With
  // sections {1, 3}, scale 2 and index 1, the value is drawn between 2 and 6 and then gets a
  // random sign.
  const float low = index == 0 ? 0.0f : sections[std::size_t(index) - 1];
  const float high = sections[std::size_t(index)];
  const float from = scale * std::min(low, high);
  const float to = scale * std::max(low, high);
  // Up to but not including the upper bound.
  float value = engine::Random::Range(from, to);
  // Steps a draw that landed on the upper bound down to the nearest float below it. When both
  // bounds are equal the value stays as drawn.
  if (value >= to && to > from) value = std::nextafter(to, from);
  return value * float(GetRandomSign());
}

// Seeds the shared generator, so equal arguments give equal results, but later unseeded draws also
// continue from this seed.
int EngineUtils::GetRandom(int min, int max, int seed) {
  engine::Random::InitState(seed);
  return engine::Random::Range(min, max);
}

float EngineUtils::GetRandom(float min, float max, int seed) {
  engine::Random::InitState(seed);
  return engine::Random::Range(min, max);
}

// The seed fixes a threshold between the two defaults, and val passes when it reaches it: with a
// threshold of 0.3, 0.5 passes and 0.2 does not. Calling this reseeds the shared generator too.
bool EngineUtils::IsRandomInRange(int seed, float val, float defaultMin, float defaultMax) {
  return val >= GetRandom(defaultMin, defaultMax, seed);
}

// ---- scene objects ----

engine::Component* EngineUtils::AddComponent(engine::SceneObject* bindTarget, const std::string& componentType,
                                             bool ignoreExsited) {
  if (!bindTarget) {
    engine::Debug::LogError("<Error> Can NOT add component because bing target is null!");
    return nullptr;
  }
  // Created before the search because its runtime type is what existing components are compared
  // with. An unknown type name ends here with null.
  auto component = engine::ComponentRegistry::Create(componentType);
  if (!component) return nullptr;
  if (!ignoreExsited) {
    const auto& wanted = typeid(*component);
    for (const auto& existing : bindTarget->Components()) {
      // Only a live component of exactly the same type counts, not a derived one; it is returned
      // and the new one is not attached.
      if (!existing->IsDestroyed() && typeid(*existing) == wanted) return existing.get();
    }
  }
  return bindTarget->AddComponent(std::move(component));
}

void EngineUtils::Normalize(engine::Transform& node) {
  node.SetLocalPosition(glm::vec3(0.0f));
  // The quaternion takes w first, so these values mean no rotation.
  node.SetLocalRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
  node.SetLocalScale(glm::vec3(1.0f));
}

engine::SceneObject* EngineUtils::AddNode(const std::string& name, bool normalize) {
  engine::SceneObject* node = engine::SceneObject::Create(name);
  if (normalize) Normalize(node->GetTransform());
  return node;
}

engine::SceneObject* EngineUtils::AddNodeAsChild(const std::string& name, engine::SceneObject* parent, bool normalize) {
  if (!parent || parent->IsDestroyed()) return nullptr;
  engine::SceneObject* node = engine::SceneObject::Create(name);
  // The true keeps the world pose, so without normalize the node does not move to its parent.
  // Normalizing has to follow the parenting, because it resets the values relative to the parent.
  node->GetTransform().SetParent(&parent->GetTransform(), true);
  if (normalize) Normalize(node->GetTransform());
  return node;
}

// Recurses through the whole subtree, overwriting any layers the descendants had of their own.
void EngineUtils::ChangeLayer(engine::SceneObject* go, int target) {
  if (!go) return;
  go->SetLayer(target);
  for (engine::Transform* child : go->GetTransform().Children()) ChangeLayer(&child->GetSceneObject(), target);
}

void EngineUtils::DestroyDelay(engine::SceneObject* obj, float time) { DestroyAfter(obj, time); }
void EngineUtils::DestroyDelay(engine::Component* obj, float time) { DestroyAfter(obj, time); }

void EngineUtils::DestroyImmediate(engine::SceneObject* obj) {
  if (obj && !obj->IsDestroyed()) engine::SceneObject::DestroyImmediate(obj);
}

void EngineUtils::DestroyImmediate(engine::Component* obj) {
  if (obj && !obj->IsDestroyed()) engine::SceneObject::DestroyImmediate(obj);
}

engine::SceneObject* EngineUtils::FindObjectByName(const std::string& name, engine::SceneObject* root) {
  // Without a root the engine's own lookup by name is used; with one, only its descendants are
  // searched.
  if (!root) return engine::SceneObject::Find(name);
  return FindInChildren(name, root->GetTransform());
}

// Tests the object's own name, then everything below its parent, then moves up a level. The
// parent's own name is compared only in the next round, so a match among its descendants wins over
// the parent. An object without a parent is compared by name only, and its children are not
// searched.
engine::SceneObject* EngineUtils::FindObjectInParentByName(const std::string& name, engine::SceneObject* child) {
  for (engine::SceneObject* current = child; current;) {
    if (current->Name() == name) return current;
    engine::Transform* parent = current->GetTransform().Parent();
    if (!parent) return nullptr;
    if (engine::SceneObject* found = FindObjectByName(name, &parent->GetSceneObject())) return found;
    current = &parent->GetSceneObject();
  }
  return nullptr;
}

// ---- preferences ----

void EngineUtils::SaveInt(const std::string& key, int val) {
  // Only environment errors are caught; a failed save is logged and the caller is not told.
  try {
    engine::PlayerPrefs::SetInt(key, val);
  } catch (const engine::EnvironmentError& error) {
    LogStoreFailure(error);
  }
}

void EngineUtils::SaveFloat(const std::string& key, float val) {
  try {
    engine::PlayerPrefs::SetFloat(key, val);
  } catch (const engine::EnvironmentError& error) {
    LogStoreFailure(error);
  }
}

void EngineUtils::SaveString(const std::string& key, const std::string& val) {
  try {
    engine::PlayerPrefs::SetString(key, val);
  } catch (const engine::EnvironmentError& error) {
    LogStoreFailure(error);
  }
}

// A missing key is stored with the default on first read. GetInt("volume", 5) on a new key stores
// 5, so a later GetInt("volume", 8) returns 5. If the store fails, the caller gets the default it
// passed.
int EngineUtils::GetInt(const std::string& key, int defaultVal) {
  try {
    if (engine::PlayerPrefs::HasKey(key)) return engine::PlayerPrefs::GetInt(key, defaultVal);
    engine::PlayerPrefs::SetInt(key, defaultVal);
  } catch (const engine::EnvironmentError& error) {
    LogStoreFailure(error);
  }
  return defaultVal;
}

float EngineUtils::GetFloat(const std::string& key, float defaultVal) {
  try {
    if (engine::PlayerPrefs::HasKey(key)) return engine::PlayerPrefs::GetFloat(key, defaultVal);
    // Reading writes here too, so HasKey can answer true for a key that was never saved
    // explicitly.
    engine::PlayerPrefs::SetFloat(key, defaultVal);
  } catch (const engine::EnvironmentError& error) {
    LogStoreFailure(error);
  }
  return defaultVal;
}

std::string EngineUtils::GetString(const std::string& key, const std::string& defaultVal) {
  try {
    if (engine::PlayerPrefs::HasKey(key)) return engine::PlayerPrefs::GetString(key, defaultVal);
    // The first default given for a key becomes its stored text, and later defaults no longer
    // count.
    engine::PlayerPrefs::SetString(key, defaultVal);
  } catch (const engine::EnvironmentError& error) {
    LogStoreFailure(error);
  }
  return defaultVal;
}

bool EngineUtils::HasKey(const std::string& key) {
  try {
    return engine::PlayerPrefs::HasKey(key);
  } catch (const engine::EnvironmentError& error) {
    LogStoreFailure(error);
  }
  // A failing store looks the same to the caller as a missing key.
  return false;
}

void EngineUtils::DeleteKey(const std::string& key) {
  try {
    // A missing key is left alone, so deleting twice does nothing more.
    if (engine::PlayerPrefs::HasKey(key)) engine::PlayerPrefs::DeleteKey(key);
  } catch (const engine::EnvironmentError& error) {
    LogStoreFailure(error);
  }
}

}  // namespace TamberGameFramework
