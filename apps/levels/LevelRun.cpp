/*
 * Reads the level runner's command line, splits a span of levels into consecutive ranges and turns
 * finished results into text. The functions share no state: ParseRunOptions fills a RunParse whose
 * error, when not empty, makes main stop, and Chunks later works from the checked from, to and
 * chunk. Once the games have run, VerifiedLine counts the wins, while DifficultyTable gathers the
 * results into rows by series and by tenth, which RowsText prints with medians and percentages.
 */
#include "apps/levels/LevelRun.h"

#include <algorithm>
#include <charconv>

#include <fmt/format.h>
#include <fmt/ranges.h>

namespace huebox::levels {
namespace {

// Upper bound for --from, --to and --chunk. The usage text, the default of RunOptions::to and the
// DifficultyTable call in main spell out the same 606, so they have to change together.
constexpr int kLevelCount = 606;

// from_chars takes no leading space or plus sign and reports empty or overflowing text through ec.
// Checking that it stopped at the end turns away "12x", which would otherwise read as 12.
std::optional<int> ParseWhole(const std::string& text, int low, int high) {
  int value = 0;
  const char* end = text.data() + text.size();
  const auto result = std::from_chars(text.data(), end, value);
  if (result.ec != std::errc() || result.ptr != end || value < low || value > high) return std::nullopt;
  return value;
}

// Sorts its own copy. The values 4, 1, 3, 2 give 0.5 * (2 + 3) = 2.5; an empty list gives 0.0,
// which is what a row without a win shows.
double Median(std::vector<double> values) {
  if (values.empty()) return 0.0;
  std::sort(values.begin(), values.end());
  const std::size_t n = values.size();
  return n % 2 ? values[n / 2] : 0.5 * (values[n / 2 - 1] + values[n / 2]);
}

}  // namespace

std::string RunUsage() {
  return "Usage: huebox-levels [options]\n"
         "Plays levels headless with the level bot and prints one JSON line per level, then\n"
         "'verified: W/T won'; exits with 1 when a level was not won within its attempts.\n"
         "  --jobs J        game processes at a time (default 2)\n"
         "  --from N        first level (default 1)\n"
         "  --to M          last level (default 606)\n"
         "  --attempts K    attempts per level before it counts as not won (default 5)\n"
         "  --chunk C       levels per game process (default 8)\n"
         "  --table         also print the bot's difficulty per series and per tenth of the list\n"
         "  --game FILE     the game executable (default: huebox beside this program)\n"
         "  --assets DIR    the content folder handed to the game\n"
         "  --human SETTINGS  the bot plays with a person's limits (see huebox --help), for\n"
         "                  example delay=250,jitter=150,turns=2,seed=1\n"
         "  --record-dir DIR  keep a recording of every won level in DIR (level-NNN.hbxr, for\n"
         "                  huebox --replay); each level then runs in a game process of its own\n";
}

RunParse ParseRunOptions(const std::vector<std::string>& args) {
  RunParse parse;
  auto& o = parse.options;
  for (std::size_t i = 0; i < args.size() && parse.error.empty(); ++i) {
    const std::string& arg = args[i];
    const bool hasValue = i + 1 < args.size();
    // Moves i on to the value, so the loop does not take it for an option. arg still refers to the
    // option and names it in the error; target stays as it was when the value is refused.
    auto number = [&](int& target, int low, int high) {
      const auto value = hasValue ? ParseWhole(args[++i], low, high) : std::nullopt;
      if (!value) {
        parse.error = fmt::format("{} needs a whole number from {} to {}", arg, low, high);
      } else {
        target = *value;
      }
    };
    if (arg == "--help" || arg == "-h") {
      parse.help = true;
    } else if (arg == "--jobs") {
      number(o.jobs, 1, 64);
    } else if (arg == "--from") {
      number(o.from, 1, kLevelCount);
    } else if (arg == "--to") {
      number(o.to, 1, kLevelCount);
    } else if (arg == "--attempts") {
      number(o.attempts, 1, 1000);
    } else if (arg == "--chunk") {
      number(o.chunk, 1, kLevelCount);
    } else if (arg == "--table") {
      o.table = true;
    } else if (arg == "--record-dir") {
      if (!hasValue || args[i + 1].empty()) {
        parse.error = "--record-dir needs a folder";
      } else {
        o.recordDir = args[++i];
      }
    } else if (arg == "--human") {
      const auto human = huebox::ParseHumanModel(hasValue ? args[++i] : std::string());
      if (!human.error.empty()) parse.error = "--human: " + human.error;
      o.human = human.model;
    } else if (arg == "--game" || arg == "--assets") {
      if (!hasValue || args[i + 1].empty()) {
        parse.error = fmt::format("{} needs a path", arg);
      } else {
        (arg == "--game" ? o.game : o.assets) = args[++i];
      }
    } else {
      parse.error = fmt::format("unknown option '{}'", arg);
    }
  }
  // Compared after the loop because the two options may come in either order.
  if (parse.error.empty() && o.from > o.to) parse.error = fmt::format("--from {} is after --to {}", o.from, o.to);
  // Overrides --chunk wherever it stood, because Runner::Play names a recording after the first
  // level of its range and keeps it by that level's result.
  if (parse.error.empty() && o.recordDir) o.chunk = 1;  // one recording, one level
  return parse;
}

std::string RecordingName(int level) { return fmt::format("level-{:03}.hbxr", level); }

std::vector<Range> Chunks(int from, int to, int chunk) {
  std::vector<Range> ranges;
  // A step of 0 would never end the loop, hence max(1, chunk). From 1 to 20 by 8 gives 1-8, 9-16
  // and 17-20; from above to gives no range.
  for (int first = from; first <= to; first += std::max(1, chunk)) {
    ranges.push_back({first, std::min(to, first + std::max(1, chunk) - 1)});
  }
  return ranges;
}

std::string SeriesOf(const std::string& stageName) {
  std::size_t end = stageName.size();
  while (end > 0 && stageName[end - 1] >= '0' && stageName[end - 1] <= '9') --end;
  return stageName.substr(0, end);
}

std::string VerifiedLine(const std::map<int, huebox::LevelResult>& results, int expected) {
  const auto won = std::count_if(results.begin(), results.end(), [](const auto& r) { return r.second.won; });
  return fmt::format("verified: {}/{} won", won, expected);
}

namespace {

// Running totals for one printed line. The three lists take values from won levels alone, so a
// lost level lowers the percentages but leaves the medians as they are.
struct DifficultyRow {
  std::string name;
  int levels = 0;
  int won = 0;
  int firstAttempt = 0;
  std::vector<double> attempts, swipes, seconds;
  std::vector<int> notWon;

  void Add(int id, const huebox::LevelResult& r) {
    ++levels;
    if (!r.won) {
      notWon.push_back(id);
      return;
    }
    ++won;
    firstAttempt += r.attempts == 1;
    attempts.push_back(r.attempts);
    swipes.push_back(r.swipes);
    seconds.push_back(r.simSeconds);
  }
};

std::string Percent(int part, int whole) { return whole ? fmt::format("{:.0f}%", 100.0 * part / whole) : "-"; }

std::string RowsText(const char* title, const std::vector<DifficultyRow>& rows) {
  // The column widths here and in the row format below must stay equal, or headings and numbers
  // drift apart.
  std::string text = fmt::format("{:<32} {:>6} {:>5} {:>6} {:>6} {:>13} {:>11} {:>12}  {}\n", title, "levels", "won",
                                 "won%", "first%", "med.attempts", "med.swipes", "med.seconds", "not won");
  for (const DifficultyRow& r : rows) {
    text += fmt::format("{:<32} {:>6} {:>5} {:>6} {:>6} {:>13.1f} {:>11.1f} {:>12.1f}  {}\n", r.name, r.levels, r.won,
                        Percent(r.won, r.levels), Percent(r.firstAttempt, r.levels), Median(r.attempts),
                        Median(r.swipes), Median(r.seconds), fmt::join(r.notWon, ","));
  }
  return text;
}

}  // namespace

std::string DifficultyTable(const std::map<int, huebox::LevelResult>& results, int mirroredFrom, int levelCount) {
  std::vector<DifficultyRow> series;
  std::vector<DifficultyRow> tenths(10);
  for (int k = 0; k < 10; ++k) {
    // Integer division sets the bounds: with 606 levels, k = 1 is named 61-121 and k = 9 is named
    // 546-606.
    tenths[std::size_t(k)].name = fmt::format("{}-{}", k * levelCount / 10 + 1, (k + 1) * levelCount / 10);
  }
  for (const auto& [id, r] : results) {
    const std::string name = SeriesOf(r.StageName) + (id >= mirroredFrom ? " (mirrored)" : "");
    // Searching a vector keeps the series in order of first appearance, which a map keyed by name
    // would lose.
    auto row = std::find_if(series.begin(), series.end(), [&](const DifficultyRow& s) { return s.name == name; });
    if (row == series.end()) row = series.insert(series.end(), DifficultyRow{name});
    row->Add(id, r);
    // The tenth k holds the levels with k N/10 < id <= (k+1) N/10.
    const int tenth = std::clamp((id * 10 - 1) / std::max(1, levelCount), 0, 9);
    // With 606 levels, id 60 gives 599 / 606 = 0 and id 61 gives 609 / 606 = 1, which agrees with
    // the names 1-60 and 61-121.
    tenths[std::size_t(tenth)].Add(id, r);
  }
  // Tenths that no played level falls into would print as rows of zeros.
  tenths.erase(std::remove_if(tenths.begin(), tenths.end(), [](const DifficultyRow& t) { return t.levels == 0; }),
               tenths.end());
  return RowsText("series", series) + "\n" + RowsText("tenth of the list", tenths);
}

}  // namespace huebox::levels
