/*
 * Turns series of stage names into one numbered list of levels. Init fills four name pools, one
 * per grid size, takes the opening levels out of them, copies what is left into four shuffled
 * pools, and then drains both sets in rounds of one stage per size. AddLevel numbers a level by
 * its position in the list and removes its name from the pool, which is what lets the draining
 * end. Lookups rely on that numbering: an ID is the index plus one.
 */
#include "game/level/LevelConfig.h"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "engine/core/Random.h"
#include "framework/utils/GeneralExtensions.h"

namespace huebox {

namespace {

void AddSeries(std::vector<std::string>& pool, const std::string& pattern, int count) {
  for (int i = 1; i <= count; ++i) pool.push_back(pattern + std::to_string(i));
}

struct Opening {
  std::int32_t width, height;
  const char* stage;
};

// Play order of levels 1 to 20. A name that RecordAllStages does not also produce would get a
// level here without shortening a pool.
constexpr Opening kOpening[] = {
    {11, 11, "Stage_1111_1"},         {11, 11, "Stage_1111_3"},     {11, 11, "Stage_1111_Move2"},
    {13, 13, "Stage_1313_1"},         {13, 13, "Stage_1313_Move1"}, {17, 25, "Stage_1725_Move2"},
    {11, 11, "Stage_1111_2"},         {13, 13, "Stage_1313_2"},     {17, 17, "Stage_1717_Move1"},
    {17, 25, "Stage_1725_1"},         {11, 11, "Stage_1111_Dark1"}, {13, 13, "Stage_1313_3"},
    {17, 17, "Stage_1717_1"},         {17, 17, "Stage_1717_Move2"}, {17, 25, "Stage_1725_2"},
    {11, 11, "Stage_1111_DarkMove1"}, {13, 13, "Stage_1313_4"},     {17, 17, "Stage_1717_8"},
    {11, 11, "Stage_1111_4"},         {17, 25, "Stage_1725_3"},
};

// Row i holds the size for pool i of Pools, so the two orders have to change together.
constexpr std::int32_t kSizes[4][2] = {{11, 11}, {13, 13}, {17, 17}, {17, 25}};

}  // namespace

void LevelConfig::Init() {
  RecordAllStages();
  CreateInitialStages();
  for (bool reverse : {false, true}) {
    auto pools = Pools(reverse);
    // A round takes at most one name from each pool, so the longest pool sets the number of
    // rounds. That is 17x25, with 102 names less 4 opening ones: 98 rounds, just inside the
    // budget. Names left after 100 rounds would get no level.
    int budget = 100;
    while (budget > 0 && std::any_of(pools.begin(), pools.end(), [](auto* p) { return !p->empty(); })) {
      CreateOneLoop(reverse);
      --budget;
    }
  }
}

// The order of the calls is the play order of the first pass, because rounds take names from the
// front.
void LevelConfig::RecordAllStages() {
  AddSeries(s1111, "Stage_1111_", 10);
  AddSeries(s1111, "Stage_1111_Dark", 10);
  AddSeries(s1111, "Stage_1111_DarkMove", 10);
  AddSeries(s1111, "Stage_1111_Move", 10);
  AddSeries(s1313, "Stage_1313_", 20);
  AddSeries(s1313, "Stage_1313_Dark", 20);
  AddSeries(s1313, "Stage_1313_DarkMove", 10);
  AddSeries(s1313, "Stage_1313_Move", 20);
  AddSeries(s1717, "Stage_1717_", 21);
  AddSeries(s1717, "Stage_1717_Dark", 10);
  AddSeries(s1717, "Stage_1717_DarkMove", 10);
  AddSeries(s1717, "Stage_1717_Move", 20);
  AddSeries(s1725, "Stage_1725_", 22);
  AddSeries(s1725, "Stage_1725_Move", 40);
  AddSeries(s1725, "Stage_1725_DarkMove", 20);
  AddSeries(s1111, "Stage2_1111_", 20);
  AddSeries(s1313, "Stage2_1313_", 20);
  AddSeries(s1725, "Stage2_1725_", 20);
}

void LevelConfig::CreateInitialStages() {
  for (const Opening& o : kOpening) AddLevel(o.width, o.height, o.stage, false);
  engine::Random::InitState(1);
  // Copied after the opening levels have left the pools, so those 20 stages do not come back in
  // the second pass.
  s1111Reverse = s1111;
  s1313Reverse = s1313;
  s1717Reverse = s1717;
  s1725Reverse = s1725;
  using TamberGameFramework::GeneralExtensions;
  s1111Reverse = GeneralExtensions::Shuffle(s1111Reverse);
  s1313Reverse = GeneralExtensions::Shuffle(s1313Reverse);
  s1717Reverse = GeneralExtensions::Shuffle(s1717Reverse);
  s1725Reverse = GeneralExtensions::Shuffle(s1725Reverse);
}

std::vector<std::vector<std::string>*> LevelConfig::Pools(bool reverse) {
  if (reverse) return {&s1111Reverse, &s1313Reverse, &s1717Reverse, &s1725Reverse};
  return {&s1111, &s1313, &s1717, &s1725};
}

void LevelConfig::AddLevel(std::int32_t width, std::int32_t height, const std::string& stageName, bool reverse) {
  LevelConfigItem item;
  item.ID = std::int32_t(levels.size()) + 1;
  item.Width = width;
  item.Height = height;
  item.StageName = stageName;
  // True when exactly one of the two holds: Stage_1111_Dark1 is dark in the first pass and lit in
  // the second, Stage_1111_1 the other way round.
  item.DarkEnabled = reverse != (stageName.find("Dark") != std::string::npos);
  levels.push_back(std::move(item));
  for (auto* pool : Pools(reverse)) {
    auto it = std::find(pool->begin(), pool->end(), stageName);
    if (it != pool->end()) pool->erase(it);
  }
}

void LevelConfig::CreateOneLoop(bool reverse) {
  auto pools = Pools(reverse);
  for (std::size_t i = 0; i < pools.size(); ++i) {
    if (pools[i]->empty()) continue;
    // Has to be a copy: AddLevel goes on searching the later pools after the erase, when a
    // reference to the front would already read the next name.
    const std::string name = pools[i]->front();  // AddLevel removes it from the pool
    AddLevel(kSizes[i][0], kSizes[i][1], name, reverse);
  }
}

const LevelConfigItem& LevelConfig::GetLevel(std::int32_t levelId) const {
  static const LevelConfigItem kEmpty{};
  if (levels.empty()) return kEmpty;
  const std::int32_t index = std::min(std::int32_t(levels.size()), std::max(1, levelId));
  return levels[std::size_t(index - 1)];
}

bool LevelConfig::IsFinalLevel(std::int32_t levelId) const { return levelId == std::int32_t(levels.size()); }

std::string LevelConfig::ToJsonLine(const LevelConfigItem& item) {
  // The ordered type keeps the keys as inserted; the plain json type would sort them by name.
  nlohmann::ordered_json line;
  line["ID"] = item.ID;
  line["Width"] = item.Width;
  line["Height"] = item.Height;
  line["StageName"] = item.StageName;
  line["DarkEnabled"] = item.DarkEnabled;
  return line.dump();
}

void LevelConfig::DisposeManaged() {
  levels.clear();
  for (bool reverse : {false, true}) {
    for (auto* pool : Pools(reverse)) pool->clear();
  }
}

}  // namespace huebox
