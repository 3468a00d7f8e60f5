/*
 * Turns the game's arguments into launch options or one error message. Options that take free text
 * are looked up in a table of names and targets; flags and numbers are handled one by one in the
 * chain behind it. The loop ends at the first error, and rules that involve several options or a
 * fixed set of words run afterwards, each only while there is no error yet. Options can therefore
 * come in any order, and the first problem found is the one reported.
 */
#include "apps/huebox/LaunchOptions.h"

#include <algorithm>
#include <charconv>
#include <initializer_list>
#include <locale>
#include <sstream>

#include <fmt/format.h>

namespace huebox {
namespace {

// The upper limit for --level and --last-level. LaunchUsage spells the 606 out by hand, so both
// have to change together.
constexpr long long kLevelCount = 606;

// The text has to be a plain number from end to end: "12a", " 5", "+5", "0" and an empty text all
// give nullopt, as does a value too big for long long.
std::optional<long long> ParsePositive(const std::string& text) {
  long long value = 0;
  const auto* end = text.data() + text.size();
  const auto result = std::from_chars(text.data(), end, value);
  if (result.ec != std::errc() || result.ptr != end || value <= 0) return std::nullopt;
  return value;
}

// "WxH" with both sides from 64 to 16384.
std::optional<std::pair<int, int>> ParseWindowSize(const std::string& text) {
  // Splits at the first x, so "540x960x2" leaves "960x2" for the height, which ParsePositive
  // refuses.
  const auto x = text.find('x');
  if (x == std::string::npos) return std::nullopt;
  const auto width = ParsePositive(text.substr(0, x));
  const auto height = ParsePositive(text.substr(x + 1));
  // The empty results are ruled out before the values are read, and the range is checked before
  // the casts to int.
  if (!width || !height || *width < 64 || *height < 64 || *width > 16384 || *height > 16384) return std::nullopt;
  return std::make_pair(int(*width), int(*height));
}

// A frame cap: 0 (none) up to 1000 frames a second.
std::optional<long long> ParseFrameCap(const std::string& text) {
  // Zero needs its own test because ParsePositive refuses it; only the exact text "0" counts, so
  // "00" is an error.
  if (text == "0") return 0;
  const auto value = ParsePositive(text);
  // Groups as (value && *value <= 1000) ? value : nullopt, so 1000 passes and 1001 does not.
  return value && *value <= 1000 ? value : std::nullopt;
}

}  // namespace

// Written by hand and not built from the parser, so names, limits and defaults here have to follow
// changes made elsewhere.
std::string LaunchUsage() {
  return "Usage: huebox [options]\n"
         "  -h, --help           show this help and exit\n"
         "  -v, --version        print the version and exit\n"
         "  --list-levels        print the level list, one JSON line per level, and exit\n"
         "  --headless           run without a window (fixed frame time of 1/60 s)\n"
         "  --frames N           stop after N frames\n"
         "  --fps N              with a window, draw at most N frames a second (default 60; 0: no cap)\n"
         "  --data-dir DIR       where preferences, logs and downloaded bundles live\n"
         "  --assets DIR         the content folder (default: the installed assets)\n"
         "  --screenshot FILE    write the last frame as a PNG picture before exiting\n"
         "  --scene NAME         start from another scene than the splash scene\n"
         "  --app-mode MODE      development (local content, the default), simulation or publishment (bundles)\n"
         "  --show-fps           show the frame-time readout at the lower left\n"
         "  --write-log          also write the log to files under the data folder's Log/ and Error/\n"
         "  --dump-events FILE   write every game, scene and view event sent, one JSON line each\n"
         "  --swipes LIST        swipe left, right, up or down (comma separated), one each time the cube rests\n"
         "  --ads FILL           the house ads' fill: always (the default), none, or flaky (loads fail at random)\n"
         "  --language LANG      play in cn, en, es, ru or pl instead of the system language\n"
         "  --leaderboard-server URL  the online leaderboard (http://host:port) instead of the setting\n"
         "  --level N            store N (1 to 606) as the current level before starting\n"
         "  --autoplay           the level bot plays the current level and the ones after it, printing\n"
         "                       one JSON line per level; with --headless as fast as the processor allows\n"
         "  --autoplay-trace     as --autoplay, and the bot logs every plan it makes\n"
         "  --last-level M       the bot stops after level M (default: the final level)\n"
         "  --attempts K         the bot gives up on a level after K failed attempts (default 5)\n"
         "  --human SETTINGS     with --autoplay, the bot plays with a person's limits:\n"
         "                       delay=MS (reaction, 0-2000), jitter=MS (extra lag per swipe, 0-1000),\n"
         "                       turns=T (turns per trail, 0-2), seed=S (its draws, 0-4294967295)\n"
         "  --fullscreen         start full screen (F11 or Alt+Enter switches back and forth)\n"
         "  --window WxH         the window's size, for example 540x960\n"
         "  --mute               no music and no sound\n"
         "  --no-music           no music (sound effects still play)\n"
         "  --record FILE        record the session (its start and every frame's input) into FILE;\n"
         "                       the game then steps 1/50 s a frame\n"
         "  --replay FILE        play a recording back, headless or in a window, on a scratch data folder\n"
         "                       unless --data-dir is given; exits with 3 when the recording was cut off\n"
         "  --replay-speed X     watch a replay X times as fast (0.1 to 64; headless replays run flat out)\n"
         "  --seed N             the seed of the session's random draws (default 1)\n";
}

LaunchParse ParseLaunchOptions(const std::vector<std::string>& args) {
  LaunchParse parse;
  // The table below stores pointers to members of this object, so it is only usable while parse is
  // alive in this call.
  auto& o = parse.options;
  // Options that take a text: where it goes and what the error says without one.
  const struct {
    const char* name;
    // Assigning through this fills the option directly, so a new text option needs just a row in
    // the table and a member to point at.
    std::optional<std::string>* target;
    const char* missing;
  } textOptions[] = {
      {"--data-dir", &o.dataDir, "--data-dir needs a folder"},
      {"--assets", &o.assetsDir, "--assets needs a folder"},
      {"--screenshot", &o.screenshot, "--screenshot needs a file name"},
      {"--scene", &o.scene, "--scene needs a scene name"},
      {"--dump-events", &o.dumpEvents, "--dump-events needs a file name"},
      {"--swipes", &o.swipes, "--swipes needs a list of directions"},
      {"--app-mode", &o.appMode, "--app-mode needs development, simulation or publishment"},
      {"--ads", &o.ads, "--ads needs always, none or flaky"},
      {"--language", &o.language, "--language needs cn, en, es, ru or pl"},
      {"--record", &o.record, "--record needs a file name"},
      {"--replay", &o.replay, "--replay needs a recording"},
      {"--leaderboard-server", &o.leaderboardServer, "--leaderboard-server needs a URL (http://host:port)"},
  };
  // Stops as soon as an error is set, so a later argument cannot replace the message.
  for (std::size_t i = 0; i < args.size() && parse.error.empty(); ++i) {
    const std::string& arg = args[i];
    const auto text = std::find_if(std::begin(textOptions), std::end(textOptions),
                                   [&](const auto& option) { return arg == option.name; });
    if (text != std::end(textOptions)) {
      // An empty argument counts as a missing one, so a text option that is set holds at least one
      // character. Anything else is taken as it stands, even a word that begins with a dash.
      if (i + 1 >= args.size() || args[i + 1].empty()) {
        parse.error = text->missing;
      } else {
        *text->target = args[++i];
      }
    } else if (arg == "--help" || arg == "-h") {
      o.help = true;
    } else if (arg == "--version" || arg == "-v") {
      o.version = true;
    } else if (arg == "--list-levels") {
      o.listLevels = true;
    } else if (arg == "--headless") {
      o.headless = true;
    } else if (arg == "--write-log") {
      o.writeLog = true;
    } else if (arg == "--show-fps") {
      o.showFps = true;
    } else if (arg == "--autoplay") {
      o.autoplay = true;
    } else if (arg == "--autoplay-trace") {
      // Tracing switches the bot on as well, so --human is accepted beside --autoplay-trace alone.
      o.autoplay = o.autoplayTrace = true;
    } else if (arg == "--fullscreen") {
      o.fullscreen = true;
    } else if (arg == "--mute") {
      o.mute = true;
    } else if (arg == "--no-music") {
      o.noMusic = true;
    } else if (arg == "--window") {
      // A missing value and a malformed one both end as an empty optional, which lets one message
      // serve for both.
      o.windowSize = i + 1 < args.size() ? ParseWindowSize(args[++i]) : std::nullopt;
      if (!o.windowSize) parse.error = "--window needs a size such as 540x960 (64 to 16384 on each side)";
    } else if (arg == "--replay-speed") {
      // Zero lies outside the allowed range, so it stands for "missing or malformed" until the
      // range test below reports it.
      double speed = 0.0;
      if (i + 1 < args.size()) {
        const std::string& text = args[++i];
        // A classic-locale stream: floating-point from_chars is missing from some standard libraries.
        std::istringstream in(text);
        // The classic locale fixes the decimal point as a dot; under a global locale with a
        // decimal comma, "1.5" could stop being read after the 1.
        in.imbue(std::locale::classic());
        // Nothing may follow the number: "2x" reads as 2 and is then refused because the x is left
        // over.
        if (!(in >> speed) || in.peek() != std::char_traits<char>::eof()) speed = 0.0;
      }
      // The negated form refuses a NaN too, since every comparison with one is false.
      if (!(speed >= 0.1 && speed <= 64.0)) parse.error = "--replay-speed needs a number from 0.1 to 64";
      o.replaySpeed = speed;
    } else if (arg == "--seed") {
      // 0 is a valid seed, so ParsePositive does not fit here. -1 marks a missing or malformed
      // value, and a negative number that was typed in fails the same test.
      long long seed = -1;
      if (i + 1 < args.size()) {
        const std::string& text = args[++i];
        const auto result = std::from_chars(text.data(), text.data() + text.size(), seed);
        if (result.ec != std::errc() || result.ptr != text.data() + text.size()) seed = -1;
      }
      // The limit is the largest 32-bit unsigned value, the type in which a recording's header
      // keeps its seeds.
      if (seed < 0 || seed > 0xFFFFFFFFLL) parse.error = "--seed needs a whole number from 0 to 4294967295";
      // Stored even when it was just refused, so error has to be checked before any option is
      // used.
      o.seed = seed;
    } else if (arg == "--frames") {
      o.frames = i + 1 < args.size() ? ParsePositive(args[++i]) : std::nullopt;
      if (!o.frames) parse.error = "--frames needs a whole number of frames above 0";
    } else if (arg == "--fps") {
      o.fps = i + 1 < args.size() ? ParseFrameCap(args[++i]) : std::nullopt;
      // Tests whether a value is present, not whether it is zero: --fps 0 gives an optional that
      // holds 0 and passes, while an unset one later means that the option was not given.
      if (!o.fps) parse.error = "--fps needs a whole number of frames a second, 0 for no cap";
    } else if (arg == "--level" || arg == "--last-level") {
      // Both members have the same type, so target refers to the field itself and one check covers
      // the two options.
      auto& target = arg == "--level" ? o.level : o.lastLevel;
      target = i + 1 < args.size() ? ParsePositive(args[++i]) : std::nullopt;
      if (!target || *target > kLevelCount) parse.error = fmt::format("{} needs a level from 1 to {}", arg, kLevelCount);
    } else if (arg == "--human") {
      // A missing value is handed on as an empty text, and the verdict on it is left to
      // ParseHumanModel.
      const auto human = huebox::ParseHumanModel(i + 1 < args.size() ? args[++i] : std::string());
      if (!human.error.empty()) parse.error = "--human: " + human.error;
      o.human = human.model;
    } else if (arg == "--attempts") {
      o.attempts = i + 1 < args.size() ? ParsePositive(args[++i]) : std::nullopt;
      if (!o.attempts || *o.attempts > 1000) parse.error = "--attempts needs a whole number from 1 to 1000";
    } else {
      // There are no positional arguments, so a bare file name ends up here as well.
      parse.error = fmt::format("unknown option '{}'", arg);
    }
  }
  // Checked after the loop, so only the last value counts: a wrong mode followed by --app-mode
  // simulation passes.
  if (parse.error.empty() && o.appMode && *o.appMode != "development" && *o.appMode != "simulation" &&
      *o.appMode != "publishment") {
    parse.error = fmt::format("unknown app mode '{}': use development, simulation or publishment", *o.appMode);
  }
  // Waits until all arguments are read, because --human may come before --autoplay on the command
  // line.
  if (parse.error.empty() && o.human && !o.autoplay) parse.error = "--human goes with --autoplay";
  if (parse.error.empty() && o.replaySpeed && !o.replay) parse.error = "--replay-speed goes with --replay";
  if (parse.error.empty() && o.replay) {
    // The recording decides how the session starts and what it is fed.
    const std::pair<bool, const char*> clashes[] = {{o.record.has_value(), "--record"},
                                                    {o.autoplay, "--autoplay"},
                                                    {o.swipes.has_value(), "--swipes"},
                                                    {o.level.has_value(), "--level"},
                                                    {o.seed.has_value(), "--seed"},
                                                    {o.ads.has_value(), "--ads"},
                                                    {o.scene.has_value(), "--scene"}};
    for (const auto& [given, name] : clashes) {
      // The first clash in table order is named, whatever the order typed: with both --seed and
      // --level beside --replay, the message names --level. --human needs no row, since it
      // requires --autoplay, which has one.
      if (given && parse.error.empty()) parse.error = fmt::format("--replay cannot be combined with {}", name);
    }
  }
  const auto oneOf = [](const std::string& value, std::initializer_list<const char*> allowed) {
    // Compares a std::string with a C string, so it is the text that counts and not the pointer.
    // Case matters: "EN" is not "en".
    return std::any_of(allowed.begin(), allowed.end(), [&](const char* a) { return value == a; });
  };
  if (parse.error.empty() && o.ads && !oneOf(*o.ads, {"always", "none", "flaky"})) {
    parse.error = fmt::format("unknown ad fill '{}': use always, none or flaky", *o.ads);
  }
  if (parse.error.empty() && o.language && !oneOf(*o.language, {"cn", "en", "es", "ru", "pl"})) {
    parse.error = fmt::format("unknown language '{}': use cn, en, es, ru or pl", *o.language);
  }
  return parse;
}

}  // namespace huebox
