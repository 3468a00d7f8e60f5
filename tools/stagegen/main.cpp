// huebox-stagegen: writes every stage description of the game, deterministically.
//   huebox-stagegen --out assets/StageConfigs [--seed N] [--seeds seeds.json] [--ease ease.json] [--only NAME]
// seeds.json maps a stage name to the seed it is made with (stages that had to
// be made again); every other stage uses --seed (default 1). ease.json maps a
// stage name to its steps of ease (tools/stagegen/tune_difficulty.py keeps it);
// every other stage has none.
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "game/level/stage/StageWriter.h"
#include "tools/stagegen/StageGenerator.h"
#include "tools/stagegen/StageRules.h"

namespace sg = huebox::stagegen;

int main(int argc, char** argv) {
  std::filesystem::path out;
  std::uint64_t seed = 1;
  nlohmann::json seeds = nlohmann::json::object();
  nlohmann::json ease = nlohmann::json::object();
  std::string only;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    const bool hasValue = i + 1 < argc;
    if (arg == "--out" && hasValue) {
      out = argv[++i];
    } else if (arg == "--seed" && hasValue) {
      seed = std::stoull(argv[++i]);
    } else if (arg == "--only" && hasValue) {
      only = argv[++i];
    } else if ((arg == "--seeds" || arg == "--ease") && hasValue) {
      nlohmann::json& table = arg == "--seeds" ? seeds : ease;
      std::ifstream in(argv[++i]);
      table = nlohmann::json::parse(in, nullptr, false);
      const bool integers = !table.is_discarded() && table.is_object() &&
                            std::all_of(table.begin(), table.end(), [](const auto& v) { return v.is_number_integer(); });
      if (!integers) {
        std::fprintf(stderr, "huebox-stagegen: %s is not a JSON object of stage names and whole numbers\n", argv[i]);
        return 2;
      }
    } else {
      std::fprintf(stderr, "usage: huebox-stagegen --out DIR [--seed N] [--seeds FILE] [--ease FILE] [--only NAME]\n");
      return 2;
    }
  }
  if (out.empty()) {
    std::fprintf(stderr, "huebox-stagegen: --out DIR is required\n");
    return 2;
  }
  std::filesystem::create_directories(out);
  int written = 0;
  int broken = 0;
  for (const sg::StageName& stage : sg::AllStages()) {
    if (!only.empty() && stage.name != only) continue;
    const std::uint64_t stageSeed = seeds.contains(stage.name) ? seeds[stage.name].get<std::uint64_t>() : seed;
    const int stageEase = ease.contains(stage.name) ? ease[stage.name].get<int>() : 0;
    const sg::StageSpec spec = sg::GenerateStage(stage, stageSeed, stageEase);
    for (const std::string& problem : sg::CheckStage(stage, spec)) {
      std::fprintf(stderr, "%s: %s\n", stage.name.c_str(), problem.c_str());
      ++broken;
    }
    std::ofstream file(out / (stage.name + ".json"), std::ios::binary | std::ios::trunc);
    file << huebox::WriteStage(sg::ToStageConfig(spec));
    ++written;
  }
  std::printf("%d stages written to %s\n", written, out.c_str());
  return broken == 0 ? 0 : 1;
}
