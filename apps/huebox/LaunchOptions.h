// The game executable's command line.
#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "game/bot/HumanModel.h"

namespace huebox {

struct LaunchOptions {
  bool help = false;
  bool version = false;
  bool headless = false;
  bool listLevels = false;  // print the level list as JSON lines and exit
  std::optional<long long> frames;
  std::optional<long long> fps;  // the frame cap with a window (0: none)
  std::optional<std::string> dataDir;
  std::optional<std::string> assetsDir;
  std::optional<std::string> scene;    // the first scene (default: the splash scene)
  std::optional<std::string> appMode;  // development, simulation or publishment
  bool writeLog = false;
  bool showFps = false;  // the frame-time readout over the game
  std::optional<std::string> dumpEvents;  // a file for one JSON line per event sent
  std::optional<std::string> screenshot;  // PNG of the last frame, written before exit
  std::optional<std::string> ads;         // the house ads' fill: always, none or flaky
  std::optional<std::string> language;    // stands in for the system language: cn, en, es, ru or pl
  std::optional<std::string> leaderboardServer;  // "http://host:port" of the online leaderboard
  std::optional<std::string> swipes;      // "left,up,...": played in whenever the cube rests
  bool autoplay = false;                  // the level bot plays
  bool autoplayTrace = false;             // the bot logs its plans
  std::optional<long long> level;         // stored as the current level before the start
  std::optional<long long> lastLevel;     // the bot stops after this level
  std::optional<long long> attempts;      // the bot's attempts per level
  std::optional<huebox::HumanModel> human;  // the bot plays with a person's limits
  bool fullscreen = false;                // start full screen (F11 or Alt+Enter toggles)
  std::optional<std::pair<int, int>> windowSize;  // --window WxH, in window units
  bool mute = false;                      // no music and no sound
  bool noMusic = false;                   // sound effects only
  std::optional<std::string> record;      // write a recording of the session here
  std::optional<std::string> replay;      // play this recording back
  std::optional<double> replaySpeed;      // in a window: game frames per shown frame
  std::optional<long long> seed;          // the session's seed of the shared generator
};

struct LaunchParse {
  LaunchOptions options;
  std::string error;  // empty when the command line is valid
};

LaunchParse ParseLaunchOptions(const std::vector<std::string>& args);
std::string LaunchUsage();

}  // namespace huebox
