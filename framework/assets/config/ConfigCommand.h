// A deferred table load: which table class, from which asset.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <type_traits>

#include "framework/assets/config/ConfigFile.h"
#include "framework/core/TypeName.h"

namespace TamberGameFramework {

class ConfigFiles;

// A table class's name without its namespace.
template <class T>
std::string ShortTypeName() {
  const std::string full = TypeName<T>();
  const auto dot = full.rfind('.');
  return dot == std::string::npos ? full : full.substr(dot + 1);
}

class ConfigCommand {
 public:
  std::string typeName;
  std::function<std::unique_ptr<ConfigFile>()> type;
  std::string filePath;

  template <class T>
  static ConfigCommand Create(const std::string& filePath) {
    static_assert(std::is_base_of_v<ConfigFile, T>, "a configuration command loads a ConfigFile class");
    return ConfigCommand{ShortTypeName<T>(), [] { return std::make_unique<T>(); }, filePath};
  }

  void Execute(ConfigFiles& configFiles) const;
  std::string GetFileName() const;
};

}  // namespace TamberGameFramework
