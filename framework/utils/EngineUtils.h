// Helpers over the engine: random draws with accumulated probabilities on the
// shared generator, scene-object operations (adding nodes and components,
// layers, destruction, searches by name), and the preference wrappers that
// store defaults and log failures of the store.
#pragma once

#include "framework/utils/DeviceQuality.h"
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"

namespace TamberGameFramework {

class EngineUtils {
 public:
  static inline const std::vector<int> randomSigns{-1, 1};
  static inline const std::vector<int> randomSignProbabilities{5000, 5000};

  // ---- random ----

  // The first index at which the running sum of probabilities reaches
  // probability, or -1 when it never does. maxValue is not used.
  static int GetIndexWithAccumulatedProbability(const std::vector<int>& probabilities, int probability,
                                                int maxValue = 0);
  // -1 for a draw r in [0, 9999] with r <= 5000, else 1.
  static int GetRandomSign();
  // scale * sections[index] for the index of a uniform draw in [0, maxValue); 0 when none.
  static float GetRandomValueWithAccumulatedProbability(const std::vector<int>& probabilities,
                                                        const std::vector<float>& sections, float scale, int maxValue);
  // A value drawn in the section of that index (from the previous bound, 0 for
  // the first, to its own), scaled, with a random sign.
  static float GetRandomValueInSectionsWithAccumulatedProbability(const std::vector<int>& probabilities,
                                                                  const std::vector<float>& sections, float scale,
                                                                  int maxValue);
  // Seeds the shared generator, then draws in [min, max) (integers) or [min, max] (floats).
  static int GetRandom(int min, int max, int seed);
  static float GetRandom(float min, float max, int seed);
  // Seeds, draws in [defaultMin, defaultMax] and answers whether val is at least the draw.
  static bool IsRandomInRange(int seed, float val, float defaultMin, float defaultMax);

  // ---- scene objects ----

  // Unless ignoreExsited, an existing T of bindTarget; otherwise a new one.
  // Null (and an error) for a missing target.
  template <class T>
  static T* AddComponent(engine::SceneObject* bindTarget, bool ignoreExsited = false) {
    if (!bindTarget) {
      engine::Debug::LogError("<Error> Can NOT add component because bing target is null!");
      return nullptr;
    }
    if (!ignoreExsited) {
      if (T* existing = bindTarget->GetComponent<T>()) return existing;
    }
    return bindTarget->AddComponent<T>();
  }
  // The same for a component type registered by name (null for an unknown name).
  static engine::Component* AddComponent(engine::SceneObject* bindTarget, const std::string& componentType,
                                         bool ignoreExsited = false);

  // A new root object; with normalize, at local position zero, no rotation, scale one.
  static engine::SceneObject* AddNode(const std::string& name, bool normalize = true);
  // A new object under parent (keeping its world placement), then normalized
  // if asked; null when parent is missing.
  static engine::SceneObject* AddNodeAsChild(const std::string& name, engine::SceneObject* parent,
                                             bool normalize = true);
  template <class T>
  static T* AddComponentAsChild(const std::string& name, engine::SceneObject* parent, bool normalize = true) {
    if (!parent) return nullptr;
    return AddComponent<T>(AddNodeAsChild(name, parent, normalize));
  }
  static void Normalize(engine::Transform& node);

  // Sets the layer of go and of every descendant, active or not.
  static void ChangeLayer(engine::SceneObject* go, int target);

  // At the end of the frame.
  static void Destroy(engine::SceneObject* obj) { DestroyDelay(obj, 0.0f); }
  static void Destroy(engine::Component* obj) { DestroyDelay(obj, 0.0f); }
  // After time seconds of game time (at the end of the frame for 0), also for
  // an inactive object; nothing for a missing one.
  static void DestroyDelay(engine::SceneObject* obj, float time);
  static void DestroyDelay(engine::Component* obj, float time);
  static void DestroyImmediate(engine::SceneObject* obj);
  static void DestroyImmediate(engine::Component* obj);

  // Destroys every T component of go, at the end of the frame or at once.
  template <class T>
  static void RemoveComponents(engine::SceneObject* go, bool immediately = false) {
    if (!go) return;
    for (T* component : go->GetComponents<T>()) {
      if (immediately) {
        DestroyImmediate(component);
      } else {
        Destroy(component);
      }
    }
  }

  // With no root, the engine's search of the whole scene. Otherwise the
  // direct children of root, in order, then each child's subtree in turn
  // (root itself is not compared). Inactive objects are found too.
  static engine::SceneObject* FindObjectByName(const std::string& name, engine::SceneObject* root = nullptr);
  // child itself when it has that name; else a match in its parent's
  // subtree, then the grandparent's, and so on up.
  static engine::SceneObject* FindObjectInParentByName(const std::string& name, engine::SceneObject* child);
  template <class T>
  static T* FindComponentInParentByName(engine::SceneObject* from, const std::string& name) {
    engine::SceneObject* found = FindObjectInParentByName(name, from);
    return found ? found->GetComponent<T>() : nullptr;
  }

  // ---- preferences ----
  // A failure of the store is logged as "<Exception> [Description]: " + reason
  // + " \n[StackTrace]: " + stack; the getters then answer defaultVal.

  // The device's quality class (framework/utils/DeviceQuality.h).
  static eDeviceQualityLevels RecommendedDeviceQualityLevel();

  static void SaveInt(const std::string& key, int val);
  static void SaveFloat(const std::string& key, float val);
  static void SaveString(const std::string& key, const std::string& val);
  // The stored value; a missing key gets defaultVal stored and answered.
  static int GetInt(const std::string& key, int defaultVal);
  static float GetFloat(const std::string& key, float defaultVal);
  static std::string GetString(const std::string& key, const std::string& defaultVal);
  static bool HasKey(const std::string& key);
  static void DeleteKey(const std::string& key);
};

}  // namespace TamberGameFramework
