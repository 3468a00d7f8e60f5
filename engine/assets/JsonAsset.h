// Assets that are JSON documents: data files read as a tree, and engine
// scenes in the format SceneBuilder documents.
#pragma once

#include <string>

#include <nlohmann/json.hpp>

#include "engine/assets/Asset.h"

namespace engine {

class JsonAsset final : public Asset {
 public:
  static constexpr AssetType kAssetType = AssetType::Json;
  JsonAsset(std::string name, nlohmann::json data) : Asset(std::move(name)), data(std::move(data)) {}
  AssetType Type() const override { return kAssetType; }
  const nlohmann::json& Data() const { return data; }

 private:
  nlohmann::json data;
};

class SceneAsset final : public Asset {
 public:
  static constexpr AssetType kAssetType = AssetType::Scene;
  SceneAsset(std::string name, nlohmann::json data) : Asset(std::move(name)), data(std::move(data)) {}
  AssetType Type() const override { return kAssetType; }
  const nlohmann::json& Data() const { return data; }

 private:
  nlohmann::json data;
};

}  // namespace engine
