/*
 * Builds the list of stages once from a table of series and looks stages up by name. Describe
 * reads the size and flags out of a series' pattern, so the text of a pattern decides what its
 * stages are.
 */
#include "tools/stagegen/StageNames.h"

#include <fmt/format.h>

namespace huebox::stagegen {
namespace {

struct Series {
  const char* pattern;
  int count;
};

// The level list's series, in its order, then the picture stages.
constexpr Series kSeries[] = {
    {"Stage_1111_", 10},  {"Stage_1111_Dark", 10}, {"Stage_1111_DarkMove", 10}, {"Stage_1111_Move", 10},
    {"Stage_1313_", 20},  {"Stage_1313_Dark", 20}, {"Stage_1313_DarkMove", 10}, {"Stage_1313_Move", 20},
    {"Stage_1717_", 21},  {"Stage_1717_Dark", 10}, {"Stage_1717_DarkMove", 10}, {"Stage_1717_Move", 20},
    {"Stage_1725_", 22},  {"Stage_1725_Move", 40}, {"Stage_1725_DarkMove", 20}, {"Stage2_1111_", 20},
    {"Stage2_1313_", 20}, {"Stage2_1725_", 20},
};
constexpr int kPictureStages = 7;

StageName Describe(const std::string& pattern, int number, int count) {
  StageName s;
  s.series = pattern;
  s.number = number;
  s.seriesCount = count;
  s.name = pattern + std::to_string(number);
  // Takes the four digits after the first underscore: "Stage_1725_Move" gives 17 and 25. A pattern
  // without digits there makes std::stoi throw.
  const auto size = pattern.substr(pattern.find('_') + 1, 4);
  s.width = std::stoi(size.substr(0, 2));
  s.height = std::stoi(size.substr(2, 2));
  s.dark = pattern.find("Dark") != std::string::npos;
  s.move = pattern.find("Move") != std::string::npos;
  s.second = pattern.rfind("Stage2_", 0) == 0;
  return s;
}

std::vector<StageName> Build() {
  std::vector<StageName> all;
  for (const Series& series : kSeries) {
    for (int n = 1; n <= series.count; ++n) all.push_back(Describe(series.pattern, n, series.count));
  }
  // Filled in by hand, as Describe would find "Tex_" where it expects the size. Numbers are padded
  // to two digits here, unlike in the other series.
  for (int n = 1; n <= kPictureStages; ++n) {
    StageName s;
    s.series = "Stage_Tex_1725_";
    s.name = fmt::format("Stage_Tex_1725_{:02}", n);
    s.number = n;
    s.seriesCount = kPictureStages;
    s.width = 17;
    s.height = 25;
    s.picture = true;
    all.push_back(s);
  }
  return all;
}

}  // namespace

const std::vector<StageName>& AllStages() {
  static const std::vector<StageName> all = Build();
  return all;
}

// The match is exact, so "Stage_Tex_1725_1" finds nothing; the result is a copy.
std::optional<StageName> FindStage(const std::string& name) {
  for (const StageName& s : AllStages()) {
    if (s.name == name) return s;
  }
  return std::nullopt;
}

}  // namespace huebox::stagegen
