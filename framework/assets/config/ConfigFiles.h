// The registry of configuration tables: one parsed table per table class,
// found by the class's short name, with deferred loads run one at a time.
#pragma once

#include <deque>
#include <map>
#include <memory>
#include <string>

#include "framework/assets/config/ConfigCommand.h"
#include "framework/assets/config/ConfigFile.h"
#include "framework/core/TSingleton.h"

namespace TamberGameFramework {

// Tables are keyed by ShortTypeName<T>(), so two classes that yield the same short name compete
// for one slot.
class ConfigFiles : public TSingleton<ConfigFiles> {
 public:
  // Counts the commands ever queued, not those still waiting: after three are added and one has
  // run it is still 3. Clearing the queue does not lower it either.
  int TotalCount = 0;

  template <class T>
  void AddConfigCommand(const std::string& fileName) {
    AddConfigCommand(ConfigCommand::Create<T>(fileName));
  }
  void AddConfigCommand(ConfigCommand command);
  void ExecOneCommand();
  // Also true before the first command is queued.
  bool IsConfigFilesFinished() const { return pendingCommands.empty(); }

  bool ContainsConfigFile(const std::string& name) const { return configFiles.contains(name); }
  void AddConfigFile(const std::string& name, std::shared_ptr<ConfigFile> file);
  // The registry keeps its share of the table, so the caller must not delete the returned pointer.
  ConfigFile* GetConfigFileFromTypeName(const std::string& typeName) const;

  template <class T>
  T* GetConfigFile() const {
    // A table that is not registered throws from the inner call; one registered under this name
    // that is not a T gives null from the cast.
    return dynamic_cast<T*>(GetConfigFileFromTypeName(ShortTypeName<T>()));
  }
  // Registers a default-built table without parsing anything into it.
  template <class T>
  T* CreateConfigFile() {
    GeneralUtils::Assert(!ContainsConfigFile(ShortTypeName<T>()), "#ConfigFiles::CreateConfigFile, already exist!");
    auto file = std::make_shared<T>();
    AddConfigFile(ShortTypeName<T>(), file);
    return file.get();
  }
  // Loads at once through ParseFromLocalFile, bypassing the queue. Unlike a queued command it does
  // not parse into a table that is already registered: the second load of a T runs into the
  // duplicate check of AddConfigFile.
  template <class T>
  T* LoadBaseConfigFile(const std::string& filePath) {
    auto file = std::make_shared<T>();
    file->ParseFromLocalFile(filePath);
    AddConfigFile(ShortTypeName<T>(), file);
    return file.get();
  }
  virtual void LoadBaseConfigFiles() {}

  template <class F, class I, class Id>
  std::shared_ptr<I> GetConfigItem(const Id& configItemID) const {
    return GetConfigFile<F>()->template GetConfigItem<I>(configItemID);
  }
  template <class F, class I>
  std::vector<std::shared_ptr<I>> GetConfigItems(const std::vector<std::int32_t>& idList) const {
    return GetConfigFile<F>()->template GetConfigItems<I>(idList);
  }
  template <class F, class I>
  std::vector<std::shared_ptr<I>> GetAllConfigItems() const {
    return GetConfigFile<F>()->template GetAllConfigItems<I>();
  }
  template <class F, class I>
  std::vector<std::shared_ptr<I>> GetAllConfigItemsWithFilter(const std::function<bool(const I&)>& filter) const {
    return GetConfigFile<F>()->template GetAllConfigItemsWithFilter<I>(filter);
  }
  template <class F, class I>
  std::shared_ptr<I> GetConfigItemWithFilter(const std::function<bool(const I&)>& filter) const {
    return GetConfigFile<F>()->template GetConfigItemWithFilter<I>(filter);
  }

 protected:
  // Commands still waiting are dropped without being run. A table that someone else shares
  // outlives the registry's reference.
  void DisposeManaged() override {
    configFiles.clear();
    pendingCommands.clear();
  }

 private:
  std::map<std::string, std::shared_ptr<ConfigFile>> configFiles;
  std::deque<ConfigCommand> pendingCommands;
};

// Class-level lookups on one table class T.
template <class T>
class ConfigFileExtension : public ConfigFile {
 public:
  // The table is looked up on each call and not cached, so T has to be registered before the first
  // use, and a table registered later is picked up.
  template <class I>
  static std::shared_ptr<I> GetBaseConfigItem(std::int32_t id) {
    return ConfigFiles::Get()->GetConfigFile<T>()->template GetConfigItem<I>(id);
  }
  template <class I>
  static std::shared_ptr<I> GetBaseConfigItem(const std::string& id) {
    return ConfigFiles::Get()->GetConfigFile<T>()->template GetConfigItem<I>(id);
  }
};

}  // namespace TamberGameFramework
