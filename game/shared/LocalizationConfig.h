// The game's built-in text table: nine keys in five languages (Chinese,
// English, Spanish, Russian, Polish), the language chosen once from the
// system language when the table is filled.
#pragma once

#include <array>
#include <map>
#include <string>

#include "engine/platform/SystemLanguage.h"
#include "framework/core/TSingleton.h"

namespace huebox {

class LocalizationConfigItem {
 public:
  std::array<std::string, 5> Values;
  // "未知" for an index outside the five languages.
  std::string GetValue(int index) const;
};

class LocalizationConfig : public TamberGameFramework::TSingleton<LocalizationConfig> {
 public:
  static constexpr const char* kUnknown = "未知";

  void Init();
  void AddLocalValue(const std::string& key, const std::string& cn, const std::string& en, const std::string& esUS,
                     const std::string& ru, const std::string& pl);
  void DetectActiveLanguage();
  void DetectActiveLanguage(engine::SystemLanguage language);
  std::string GetValue(const std::string& key) const;
  int ActiveIndex() const { return activeIndex; }

 private:
  friend class TamberGameFramework::TSingleton<LocalizationConfig>;
  LocalizationConfig() = default;

  std::map<std::string, LocalizationConfigItem> localMap;
  int activeIndex = 1;
};

}  // namespace huebox
