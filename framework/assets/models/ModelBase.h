// Run-time records of things a player owns: an id, a count and, optionally,
// the configuration item that describes their kind.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "framework/assets/config/ConfigItem.h"
#include "framework/core/Base.h"
#include "framework/core/TypeName.h"

namespace TamberGameFramework {

class CharacterModel;

class ModelBase : public Base {
 public:
  std::shared_ptr<ConfigItem> config;
  std::shared_ptr<ConfigItemExtension> configExtension;
  std::int32_t UniqueId = 0;
  std::int32_t Count = 0;
  std::int32_t ObjectType = 0;
  // A plain back pointer, set by CharacterModel::AddModel; it owns nothing.
  CharacterModel* Owner = nullptr;

  // Init runs first and sets Count to 1, then UpdateCount applies the wanted count, so overrides
  // of both take part. Owner stays null until the model is added to a character.
  template <class T>
  static std::unique_ptr<T> CreateModel(std::int32_t uniqueId, std::int32_t configId, std::int32_t count) {
    auto model = std::make_unique<T>();
    model->Init(uniqueId, configId);
    model->UpdateCount(count);
    return model;
  }
  // Skips Init and UpdateCount, so nothing here assigns UniqueId or Count, and the given config is
  // kept.
  template <class T = ModelBase>
  static std::unique_ptr<T> CreateDummy(std::int32_t objectType, std::shared_ptr<ConfigItem> configData) {
    auto model = std::make_unique<T>();
    model->ObjectType = objectType;
    model->config = std::move(configData);
    return model;
  }

  virtual void FromJson(const nlohmann::json& /*jsonNode*/) {}
  virtual nlohmann::json ToJson() const {
    // An id of 0 stands for a model without a config. Count is not written.
    return {{"uniqueId", UniqueId}, {"id", config ? config->ID : 0}};
  }
  // Clears both config pointers and ignores the config id, so an override that calls this must
  // fill config afterwards.
  virtual void Init(std::int32_t uniqueID, std::int32_t /*configID*/) {
    config = nullptr;
    configExtension = nullptr;
    UniqueId = uniqueID;
    Count = 1;
  }
  virtual void UpdateCount(std::int32_t count) { Count = count; }
  virtual void VisitPreloadList(std::vector<std::string>& /*preloadList*/) {}
  virtual std::string GetName() const { return {}; }
  virtual std::string GetDescription() const { return {}; }

  // Goes through the virtual UpdateCount so overrides see the change. The result stops at zero: 3
  // with -5 gives 0.
  void AddCount(std::int32_t count) { UpdateCount(std::max(0, Count + count)); }
  void SetOwner(CharacterModel* owner) { Owner = owner; }
  // Null both when there is no config and when it is not a T; neither case is logged.
  template <class T>
  T* CastConfig() const {
    return dynamic_cast<T*>(config.get());
  }
  // A missing extension is logged, but one of another class just gives null.
  template <class T>
  T* CastConfigExtension() const {
    if (!configExtension) {
      engine::Debug::LogError(fmt::format("#ModelBase::CastExtensionConfig<T>, model id: {0}({1}) has no extension "
                                          "config item!",
                                          config ? config->ID : 0, TypeName<T>()));
      return nullptr;
    }
    return dynamic_cast<T*>(configExtension.get());
  }
};

}  // namespace TamberGameFramework
