// A model that owns further models, grouped by model class, and a wallet of
// currencies. The application's user is one.
#pragma once

#include <functional>
#include <map>
#include <typeindex>

#include "framework/assets/models/ModelBase.h"
#include "framework/core/NameHash.h"
#include "framework/utils/GeneralUtils.h"

namespace TamberGameFramework {

// Owned models are filed under the exact class they were added as, then by unique id. The same id
// may therefore exist under two classes, and asking for a base class does not find models added as
// a derived one.
class CharacterModel : public ModelBase {
 public:
  std::string RoleID;

  // UniqueId is derived from the role id, so the two are set together; assigning RoleID directly
  // would leave the old hash in place.
  void SetRoleId(const std::string& roleId) {
    RoleID = roleId;
    UniqueId = NameHash(roleId);
  }
  // Sets how many currencies exist, not a ceiling on amounts: 3 allows types 0 to 2. Calling it
  // again resets every balance to zero, and a negative number leaves no currencies.
  void DefineMoneyMax(int maxMoney) { moneyArray.assign(std::size_t(std::max(0, maxMoney)), 0); }
  // A negative count spends, and the balance stops at zero: 30 with -50 gives 0. An undefined type
  // throws from at(), as does a negative one, which converts to a huge index.
  void AddMoney(int moneyType, std::int32_t count) {
    auto& amount = moneyArray.at(std::size_t(moneyType));
    amount = std::max(0, amount + count);
  }
  std::int32_t GetMoney(int moneyType) const { return moneyArray.at(std::size_t(moneyType)); }
  bool HasEnoughMoney(int moneyType, std::int32_t target) const { return GetMoney(moneyType) >= target; }

  // Null when the class has no models or the id is unknown. The static_cast relies on AddModel
  // having filed the model under this same T.
  template <class T>
  T* GetModel(std::int32_t uniqueId) const {
    const auto* models = Models<T>();
    if (!models) return nullptr;
    const auto it = models->find(uniqueId);
    return it == models->end() ? nullptr : static_cast<T*>(it->second.get());
  }
  template <class T>
  bool HasModel(std::int32_t uniqueId) const {
    return GetModel<T>(uniqueId) != nullptr;
  }
  // Takes ownership and returns a pointer that stays valid until the model is cleared or this
  // object is destroyed.
  template <class T>
  T* AddModel(std::int32_t uniqueId, std::unique_ptr<T> model) {
    auto& models = ownedModelsMap[typeid(T)];
    GeneralUtils::Assert(!models.contains(uniqueId),
                         fmt::format("CharacterData.AddModel, contains model with unique id: {0}", uniqueId));
    model->SetOwner(this);
    T* raw = model.get();
    models[uniqueId] = std::move(model);
    return raw;
  }
  template <class T>
  T* CreateOrUpdateModel(std::int32_t uniqueId, std::int32_t configID, std::int32_t count = 1) {
    T* model = GetModel<T>(uniqueId);
    if (!model) model = AddModel<T>(uniqueId, CreateModel<T>(uniqueId, configID, 1));
    // The count replaces the old one unless T overrides UpdateCount: a model holding 5 and updated
    // with 2 ends at 2, not 7. A new model is created with 1 and then updated here as well.
    model->UpdateCount(count);
    return model;
  }
  // Destroys the model, so pointers to it obtained earlier must no longer be used. An unknown id
  // is ignored.
  template <class T>
  void ClearModel(std::int32_t uniqueId) {
    ownedModelsMap[typeid(T)].erase(uniqueId);
  }
  template <class T>
  void ClearAllModels() {
    ownedModelsMap[typeid(T)].clear();
  }
  template <class T>
  void ClearAllModelsWithFilter(const std::function<bool(const T&)>& filter) {
    // An empty filter removes nothing, whereas in GetAllModelsWithFilter an empty filter selects
    // every model.
    std::erase_if(ownedModelsMap[typeid(T)],
                  [&](const auto& entry) { return filter && filter(static_cast<const T&>(*entry.second)); });
  }
  // The result is in ascending order of unique id, because the map is sorted.
  template <class T>
  std::vector<T*> GetAllModelsWithFilter(const std::function<bool(const T&)>& filter = {}) const {
    std::vector<T*> found;
    if (const auto* models = Models<T>()) {
      for (const auto& [id, model] : *models) {
        if (!filter || filter(static_cast<const T&>(*model))) found.push_back(static_cast<T*>(model.get()));
      }
    }
    return found;
  }
  template <class T>
  std::vector<T*> GetAllModels() const {
    return GetAllModelsWithFilter<T>();
  }
  // Models without a config are passed over. If several share the config id, the one with the
  // lowest unique id is returned.
  template <class T>
  T* GetModelByConfigID(std::int32_t configID) const {
    for (T* model : GetAllModels<T>()) {
      if (model->config && model->config->ID == configID) return model;
    }
    return nullptr;
  }
  template <class T>
  bool HasModelWithConfigID(std::int32_t configID) const {
    return GetModelByConfigID<T>(configID) != nullptr;
  }

 private:
  using ModelMap = std::map<std::int32_t, std::unique_ptr<ModelBase>>;
  // Uses find instead of operator[] so that a lookup works on a const object and adds no empty
  // group.
  template <class T>
  const ModelMap* Models() const {
    const auto it = ownedModelsMap.find(typeid(T));
    return it == ownedModelsMap.end() ? nullptr : &it->second;
  }

  std::vector<std::int32_t> moneyArray;
  std::map<std::type_index, ModelMap> ownedModelsMap;
};

class UserModel : public CharacterModel {};

}  // namespace TamberGameFramework
