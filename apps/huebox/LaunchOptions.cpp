#include "apps/huebox/LaunchOptions.h"

#include <charconv>

#include <fmt/format.h>

namespace huebox {
namespace {

std::optional<long long> ParsePositive(const std::string& text) {
  long long value = 0;
  const auto* end = text.data() + text.size();
  const auto result = std::from_chars(text.data(), end, value);
  if (result.ec != std::errc() || result.ptr != end || value <= 0) return std::nullopt;
  return value;
}

}  // namespace

std::string LaunchUsage() {
  return "Usage: huebox [options]\n"
         "  --help             show this help and exit\n"
         "  --version          print the version and exit\n"
         "  --list-levels      print the level list, one JSON line per level, and exit\n"
         "  --headless         run without a window (fixed frame time of 1/60 s)\n"
         "  --frames N         stop after N frames\n"
         "  --data-dir DIR     where preferences, logs and downloaded bundles live\n"
         "  --assets DIR       the content folder (default: the installed assets)\n"
         "  --screenshot FILE  write the last frame as a PNG picture before exiting\n";
}

LaunchParse ParseLaunchOptions(const std::vector<std::string>& args) {
  LaunchParse parse;
  auto& o = parse.options;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    auto value = [&]() -> std::optional<std::string> {
      if (i + 1 >= args.size()) return std::nullopt;
      return args[++i];
    };
    if (arg == "--help" || arg == "-h") {
      o.help = true;
    } else if (arg == "--version") {
      o.version = true;
    } else if (arg == "--list-levels") {
      o.listLevels = true;
    } else if (arg == "--headless") {
      o.headless = true;
    } else if (arg == "--frames") {
      const auto text = value();
      o.frames = text ? ParsePositive(*text) : std::nullopt;
      if (!o.frames) parse.error = "--frames needs a whole number of frames above 0";
    } else if (arg == "--data-dir" || arg == "--assets") {
      const auto text = value();
      if (!text || text->empty()) {
        parse.error = fmt::format("{} needs a folder", arg);
      } else {
        (arg == "--data-dir" ? o.dataDir : o.assetsDir) = *text;
      }
    } else if (arg == "--screenshot") {
      const auto text = value();
      if (!text || text->empty()) {
        parse.error = "--screenshot needs a file name";
      } else {
        o.screenshot = *text;
      }
    } else {
      parse.error = fmt::format("unknown option '{}'", arg);
    }
    if (!parse.error.empty()) break;
  }
  return parse;
}

}  // namespace huebox
