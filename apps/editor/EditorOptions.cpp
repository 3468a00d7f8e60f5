/*
 * Turns the editor's arguments into an EditorOptions value or an error text. ParseEditorOptions
 * walks the list once from left to right; an option with a value takes the next argument by
 * advancing the index, and the first mistake returns at once. Rules about the whole line, such as
 * how many stage files a task needs, are checked after the loop. The number helpers answer bad
 * text with an empty optional, so the caller words the message.
 */
#include "apps/editor/EditorOptions.h"

#include <charconv>

#include <fmt/format.h>

namespace huebox {
namespace {

// from_chars has to use up the whole text, so "12a", "+5", " 5" and an empty text give nullopt, as
// does a number too big for long long. A minus sign is accepted.
std::optional<long long> ParseNumber(std::string_view text) {
  long long value = 0;
  const auto* end = text.data() + text.size();
  const auto result = std::from_chars(text.data(), end, value);
  if (result.ec != std::errc() || result.ptr != end) return std::nullopt;
  return value;
}

// "17x25" or "5,7".
std::optional<glm::ivec2> ParsePair(const std::string& text, char separator) {
  // Splits at the first separator; in "1x2x3" the second half is "2x3", which ParseNumber refuses.
  const auto at = text.find(separator);
  if (at == std::string::npos) return std::nullopt;
  const auto a = ParseNumber(std::string_view(text).substr(0, at));
  const auto b = ParseNumber(std::string_view(text).substr(at + 1));
  // Checked before the casts to int, so that they cannot change the value. A caller that needs
  // tighter limits adds its own.
  if (!a || !b || *a < -100000 || *a > 100000 || *b < -100000 || *b > 100000) return std::nullopt;
  return glm::ivec2(int(*a), int(*b));
}

}  // namespace

std::string EditorUsage() {
  return "Usage: huebox-editor [options] [STAGE.json]\n"
         "       huebox-editor --check|--resave|--winnable STAGE.json...\n"
         "  STAGE.json           the stage to open in the editor (a new 13 x 13 grid without one)\n"
         "  --check              list every broken stage rule with its cell; exit 1 when a stage breaks one\n"
         "  --resave             load each stage and write it again in the canonical form\n"
         "  --winnable           the level bot plays each stage headless; exit 1 when one is lost\n"
         "  --size WxH           the grid size of stages whose file names do not say it (e.g. 13x17)\n"
         "  --dark               --winnable: play the stages dark\n"
         "  --attempts K         --winnable: the bot's attempts per stage (default 5)\n"
         "  --game PATH          the game that play-tests and bot runs start (default: beside the editor)\n"
         "  --assets DIR         the content folder (default: the installed assets)\n"
         "  --data-dir DIR       where the editor's preferences live\n"
         "  --select X,Y         select that cell at the start\n"
         "  --import PICTURE.png put a picture on the grid at the start, as the Import button does\n"
         "  --screenshot FILE    write the last frame as a PNG picture before exiting\n"
         "  --frames N           stop after N frames\n"
         "  --headless           run without a window\n"
         "  --help               show this help and exit\n";
}

EditorParse ParseEditorOptions(const std::vector<std::string>& args) {
  EditorParse parse;
  auto& o = parse.options;
  // The returned copy still holds the options read so far, so a caller has to look at error first.
  const auto fail = [&parse](std::string text) {
    parse.error = std::move(text);
    return parse;
  };
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    const bool hasValue = i + 1 < args.size();
    const auto task = [&](EditorOptions::Task t) {
      // Edit doubles as "no task chosen yet": naming the same task twice passes, while --check
      // followed by --resave fails.
      if (o.task != EditorOptions::Task::Edit && o.task != t) return false;
      o.task = t;
      return true;
    };
    if (arg == "--help" || arg == "-h") {
      o.help = true;
    } else if (arg == "--check" || arg == "--resave" || arg == "--winnable") {
      const auto t = arg == "--check"    ? EditorOptions::Task::Check
                     : arg == "--resave" ? EditorOptions::Task::Resave
                                         : EditorOptions::Task::Winnable;
      if (!task(t)) return fail("--check, --resave and --winnable cannot be combined");
    } else if (arg == "--dark") {
      o.dark = true;
    } else if (arg == "--headless") {
      o.headless = true;
    } else if (arg == "--size") {
      // hasValue comes first because args[++i] would otherwise read past the end. The optional is
      // filled inside the condition and its sides are read only once it holds a pair: "2x5"
      // parses, then fails on x < 3.
      if (!hasValue || !(o.size = ParsePair(args[++i], 'x')) || o.size->x < 3 || o.size->y < 3 || o.size->x > 64 ||
          o.size->y > 64)
        return fail("--size needs a grid size such as 13x17 (3 to 64 cells each way)");
    } else if (arg == "--select") {
      if (!hasValue || !(o.select = ParsePair(args[++i], ','))) return fail("--select needs a cell such as 5,7");
    } else if (arg == "--attempts" || arg == "--frames") {
      const auto n = hasValue ? ParseNumber(args[++i]) : std::nullopt;
      // The upper limit also keeps the cast of attempts to int exact.
      if (!n || *n <= 0 || *n > 1000000) return fail(arg + " needs a positive number");
      if (arg == "--attempts") {
        o.attempts = int(*n);
      } else {
        o.frames = *n;
      }
    } else if (arg == "--game" || arg == "--assets" || arg == "--data-dir" || arg == "--screenshot" ||
               arg == "--import") {
      if (!hasValue) return fail(arg + " needs a path");
      // The branches all name members of one type, so target refers to the chosen field itself and
      // the assignment below lands in parse.options.
      auto& target = arg == "--game"       ? o.game
                     : arg == "--assets"   ? o.assets
                     : arg == "--data-dir" ? o.dataDir
                     : arg == "--import"   ? o.picture
                                           : o.screenshot;
      target = args[++i];
    } else if (arg.starts_with("-")) {
      // Reached only after the known names have been tried. A stage file whose name begins with a
      // dash therefore has to be given with a folder, as in ./-name.json.
      return fail(fmt::format("unknown option '{}'", arg));
    } else {
      o.files.push_back(arg);
    }
  }
  if (o.task != EditorOptions::Task::Edit && o.files.empty()) return fail("name the stage files to work on");
  if (o.task == EditorOptions::Task::Edit && o.files.size() > 1) return fail("the editor opens one stage at a time");
  return parse;
}

}  // namespace huebox
