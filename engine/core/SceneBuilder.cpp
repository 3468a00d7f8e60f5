#include "engine/core/SceneBuilder.h"

#include <unordered_map>
#include <utility>

#include <fmt/format.h>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/JsonNumbers.h"
#include "engine/core/Layers.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace engine {
namespace {

constexpr int kMaxPrefabDepth = 16;

glm::vec3 ReadVec3(const nlohmann::json& value, const glm::vec3& fallback) {
  if (!value.is_array() || value.size() != 3) return fallback;
  return {value[0].get<float>(), value[1].get<float>(), value[2].get<float>()};
}

// Whether nothing in a prefab's data is an oversized number, looked at once
// per prefab: the entries of one that is clean need no look of their own.
// The weak reference tells a prefab from a later one at the same address.
bool IsCleanPrefab(const PrefabPtr& prefab) {
  static std::unordered_map<const Prefab*, std::pair<std::weak_ptr<const Prefab>, bool>> known;
  auto& [held, clean] = known[prefab.get()];
  if (held.lock() != prefab) {
    held = prefab;
    clean = FindOversizedNumber(prefab->Data()) == nullptr;
  }
  return clean;
}

class SuspendLifecycle {
 public:
  explicit SuspendLifecycle(World& world, bool& flag) : flag(flag), previous(flag) { flag = true; (void)world; }
  ~SuspendLifecycle() { flag = previous; }

 private:
  bool& flag;
  bool previous;
};

}  // namespace

void SceneBuilder::BuildScene(const nlohmann::json& scene, const std::string& sceneName) {
  std::vector<SceneObject*> roots;
  {
    SuspendLifecycle suspend(world, world.lifecycleSuspended);
    const auto objects = scene.find("objects");
    if (objects != scene.end() && objects->is_array()) {
      for (const auto& node : *objects) {
        if (SceneObject* root = Build(node, nullptr, 0, sceneName)) roots.push_back(root);
      }
    }
  }
  for (SceneObject* root : roots) world.WakeSubtree(*root);
}

SceneObject* SceneBuilder::BuildPrefab(const PrefabPtr& prefab, Transform* parent, bool worldPositionStays,
                                       const glm::vec3* position, const glm::quat* rotation) {
  SceneObject* root = nullptr;
  {
    SuspendLifecycle suspend(world, world.lifecycleSuspended);
    root = Build(prefab->Data(), nullptr, 0, prefab->Name(), IsCleanPrefab(prefab));
    if (!root) return nullptr;
    root->sourcePrefab = prefab;
    if (position || rotation) {
      root->GetTransform().SetParent(parent, false);
      if (position) root->GetTransform().SetPosition(*position);
      if (rotation) root->GetTransform().SetRotation(*rotation);
    } else if (parent) {
      root->GetTransform().SetParent(parent, worldPositionStays);
    }
  }
  world.WakeSubtree(*root);
  return root;
}

SceneObject* SceneBuilder::Build(const nlohmann::json& node, Transform* parent, int depth,
                                 const std::string& context, bool clean) {
  if (!node.is_object()) {
    Debug::LogWarning(fmt::format("{}: an object entry is not a JSON object", context));
    return nullptr;
  }
  if (const auto* number = clean ? nullptr : FindOversizedNumber(node, {"children", "components"})) {
    Debug::LogWarning(fmt::format("{}: an object entry holds the number {}, past any field's range; it is skipped",
                                  context, number->dump()));
    return nullptr;
  }
  SceneObject* object = nullptr;
  if (const auto prefabName = node.find("prefab"); prefabName != node.end() && prefabName->is_string()) {
    if (depth >= kMaxPrefabDepth) {
      Debug::LogError(fmt::format("{}: prefabs nest deeper than {} (a prefab that contains itself?)", context,
                                  kMaxPrefabDepth));
      return nullptr;
    }
    PrefabPtr prefab = world.FindPrefab(prefabName->get<std::string>());
    if (!prefab) {
      Debug::LogWarning(fmt::format("{}: prefab '{}' was not found", context, prefabName->get<std::string>()));
      return nullptr;
    }
    object = Build(prefab->Data(), parent, depth + 1, prefab->Name(), IsCleanPrefab(prefab));
    if (!object) return nullptr;
  } else {
    const auto name = node.find("name");
    if (name != node.end() && !name->is_string()) {
      Debug::LogWarning(fmt::format("{}: an object entry has a \"name\" that is not text ({}); it is skipped",
                                    context, name->dump()));
      return nullptr;
    }
    object = world.CreateObject(name != node.end() ? name->get<std::string>() : std::string("New Game Object"));
    if (parent) object->GetTransform().SetParent(parent, false);
  }
  try {
    ApplyFields(*object, node, context);
  } catch (const nlohmann::json::exception& error) {
    Debug::LogWarning(fmt::format("{}: object '{}' has a field of the wrong type: {}", context, object->Name(),
                                  error.what()));
  }
  if (const auto list = node.find("components"); list != node.end()) AddComponents(*object, *list, context, clean);
  if (const auto children = node.find("children"); children != node.end() && children->is_array()) {
    for (const auto& child : *children) Build(child, &object->GetTransform(), depth, context, clean);
  }
  return object;
}

void SceneBuilder::ApplyFields(SceneObject& object, const nlohmann::json& node, const std::string& context) {
  const auto field = [&node](const char* key) {
    const auto found = node.find(key);
    return found != node.end() ? &*found : nullptr;
  };
  if (const auto* name = field("name")) object.SetName(name->get<std::string>());
  if (const auto* tag = field("tag")) object.SetTag(tag->get<std::string>());
  if (const auto* layer = field("layer")) {
    if (layer->is_string()) {
      const int index = Layers::NameToLayer(layer->get<std::string>());
      if (index < 0) {
        Debug::LogWarning(fmt::format("{}: object '{}' names an unknown layer '{}'", context, object.Name(),
                                      layer->get<std::string>()));
      } else {
        object.SetLayer(index);
      }
    } else {
      object.SetLayer(layer->get<int>());
    }
  }
  Transform& t = object.GetTransform();
  if (const auto* position = field("position")) t.SetLocalPosition(ReadVec3(*position, t.LocalPosition()));
  if (const auto* rotation = field("rotation")) t.SetLocalEulerAngles(ReadVec3(*rotation, t.LocalEulerAngles()));
  if (const auto* scale = field("scale")) t.SetLocalScale(ReadVec3(*scale, t.LocalScale()));
  if (const auto* active = field("active")) object.SetActive(active->get<bool>());
}

void SceneBuilder::AddComponents(SceneObject& object, const nlohmann::json& list, const std::string& context,
                                 bool clean) {
  if (!list.is_array()) return;
  object.ReserveComponents(list.size());
  for (const auto& entry : list) {
    const auto typeField = entry.is_object() ? entry.find("type") : entry.end();
    if (entry.is_object() && typeField != entry.end() && !typeField->is_string()) {
      Debug::LogWarning(fmt::format("{}: a component of '{}' has a \"type\" that is not text ({}); it is skipped",
                                    context, object.Name(), typeField->dump()));
      continue;
    }
    static const std::string kNoType;
    const std::string& type =
        entry.is_object() && typeField != entry.end() ? typeField->get_ref<const std::string&>() : kNoType;
    if (const auto* number = clean ? nullptr : FindOversizedNumber(entry)) {
      Debug::LogWarning(fmt::format("{}: component '{}' of '{}' holds the number {}, past any field's range; it is "
                                    "skipped",
                                    context, type, object.Name(), number->dump()));
      continue;
    }
    auto component = ComponentRegistry::Create(type);
    if (!component) {
      Debug::LogWarning(
          fmt::format("{}: object '{}' names an unknown component type '{}'", context, object.Name(), type));
      continue;
    }
    try {
      component->Deserialize(entry);
    } catch (const std::exception& error) {
      Debug::LogWarning(fmt::format("{}: component '{}' on '{}' has bad properties: {}", context, type,
                                    object.Name(), error.what()));
    }
    object.AddComponent(std::move(component));
  }
}

}  // namespace engine
