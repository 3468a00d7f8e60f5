// The base of every loaded asset (textures, audio clips, texts, JSON data,
// prefabs, scenes, shaders, UI packages, bundle manifests), the kinds a load
// can ask for, and the typed access the loaders offer:
//
//   auto texture = engine::Resources::Load<engine::Texture2D>("Textures/256/cat");
//   auto prefab = bundle->LoadAsset<engine::Prefab>("Player");  // engine::PrefabPtr
//
// Assets are immutable once loaded and shared: whoever holds the pointer keeps
// the asset alive, also after the store it came from is unloaded.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Prefab.h"

namespace engine {

enum class AssetType { Any, Texture, AudioClip, Text, Json, Prefab, Scene, Shader, UIPackage, Manifest };

const char* AssetTypeName(AssetType type);

class Asset {
 public:
  static constexpr AssetType kAssetType = AssetType::Any;
  explicit Asset(std::string name) : name(std::move(name)) {}
  virtual ~Asset() = default;
  Asset(const Asset&) = delete;
  Asset& operator=(const Asset&) = delete;

  // The file name without folder and extension: "title_bg".
  const std::string& Name() const { return name; }
  virtual AssetType Type() const = 0;

 private:
  std::string name;
};

using AssetPtr = std::shared_ptr<const Asset>;

// A prefab as an asset: the loaders hand out the shared engine::Prefab inside,
// so every load of one template yields the same pointer.
class PrefabAsset final : public Asset {
 public:
  static constexpr AssetType kAssetType = AssetType::Prefab;
  explicit PrefabAsset(PrefabPtr prefab) : Asset(prefab->Name()), prefab(std::move(prefab)) {}
  AssetType Type() const override { return kAssetType; }
  const PrefabPtr& GetPrefab() const { return prefab; }

 private:
  PrefabPtr prefab;
};

// What Load<T> answers and how a generic asset becomes one.
template <class T>
struct AssetTraits {
  using Ptr = std::shared_ptr<const T>;
  static constexpr AssetType kType = T::kAssetType;
  static Ptr From(const AssetPtr& asset) { return std::dynamic_pointer_cast<const T>(asset); }
};

template <>
struct AssetTraits<Prefab> {
  using Ptr = PrefabPtr;
  static constexpr AssetType kType = AssetType::Prefab;
  static Ptr From(const AssetPtr& asset) {
    auto wrapped = std::dynamic_pointer_cast<const PrefabAsset>(asset);
    return wrapped ? wrapped->GetPrefab() : nullptr;
  }
};

// The file extensions (with the dot, lower case) that hold an asset of this
// kind, in the order a lookup tries them; Any tries every known extension.
const std::vector<std::string>& AssetExtensions(AssetType type);
// The kind an untyped load gives a file with this extension; Any when unknown.
AssetType AssetTypeForExtension(std::string_view extension);

// "Audios/Sfx/bomb.wav" -> "bomb"; "Textures/level.1.png" -> "level.1".
std::string AssetNameOfPath(std::string_view path);

}  // namespace engine
