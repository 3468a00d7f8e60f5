// The fixed, numbered list of levels: 20 opening levels, then every other
// stage once in size order, then the same stages again in a seeded shuffle with
// the dark flag inverted. Built once at start-up from the stage names.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "framework/core/TSingleton.h"

namespace huebox {

// One level of the list.
struct LevelConfigItem {
  std::int32_t ID = 0;
  std::int32_t Width = 0;
  std::int32_t Height = 0;
  std::string StageName;
  bool DarkEnabled = false;
};

class LevelConfig : public TamberGameFramework::TSingleton<LevelConfig> {
 public:
  // Builds the list; every call appends to what is there.
  void Init();
  void AddLevel(std::int32_t width, std::int32_t height, const std::string& stageName, bool reverse);
  void CreateOneLoop(bool reverse);
  // The level at min(count, max(1, levelId)); an empty item while the list is empty.
  const LevelConfigItem& GetLevel(std::int32_t levelId) const;
  bool IsFinalLevel(std::int32_t levelId) const;
  const std::vector<LevelConfigItem>& Levels() const { return levels; }
  // One JSON object per level, as `huebox --list-levels` prints it.
  static std::string ToJsonLine(const LevelConfigItem& item);

 protected:
  void DisposeManaged() override;

 private:
  friend class TamberGameFramework::TSingleton<LevelConfig>;
  LevelConfig() = default;
  void RecordAllStages();
  void CreateInitialStages();
  std::vector<std::vector<std::string>*> Pools(bool reverse);

  std::vector<LevelConfigItem> levels;
  std::vector<std::string> s1111, s1313, s1717, s1725;
  std::vector<std::string> s1111Reverse, s1313Reverse, s1717Reverse, s1725Reverse;
};

}  // namespace huebox
