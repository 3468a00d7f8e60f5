// The game executable's command line.
#include <gtest/gtest.h>

#include "apps/huebox/LaunchOptions.h"

using huebox::ParseLaunchOptions;

namespace {

// One long valid command line comes first, then short ones for defaults and special values, then a
// table of command lines that must each give an error. An empty error string marks a successful
// parse, so it is asserted before the options are relied on.
TEST(LaunchOptions, ReadsEveryOptionAndRefusesBadOnes) {
  const auto good = ParseLaunchOptions({"--headless", "--frames", "10", "--data-dir", "d", "--write-log", "--app-mode",
                                        "simulation", "--dump-events", "e.jsonl", "--scene", "X", "--show-fps", "--ads",
                                        "flaky", "--language", "cn"});
  ASSERT_EQ(good.error, "");
  EXPECT_TRUE(good.options.headless);
  EXPECT_EQ(good.options.frames, 10);
  EXPECT_EQ(good.options.dataDir, "d");
  EXPECT_TRUE(good.options.writeLog);
  EXPECT_EQ(good.options.appMode, "simulation");
  EXPECT_EQ(good.options.dumpEvents, "e.jsonl");
  EXPECT_EQ(good.options.scene, "X");
  EXPECT_EQ(good.options.ads, "flaky");
  EXPECT_EQ(good.options.language, "cn");
  EXPECT_TRUE(good.options.showFps);
  // Checks the default as well, since a flag stuck at true would pass the line above.
  EXPECT_FALSE(ParseLaunchOptions({"--headless"}).options.showFps);

  EXPECT_FALSE(good.options.autoplay);
  EXPECT_EQ(ParseLaunchOptions({"--fps", "30"}).options.fps, 30);
  // Zero is a valid value here, while --frames 0 is among the refused ones below.
  EXPECT_EQ(ParseLaunchOptions({"--fps", "0"}).options.fps, 0) << "no cap";

  const auto bot = ParseLaunchOptions({"--autoplay", "--level", "20", "--last-level", "606", "--attempts", "3"});
  ASSERT_EQ(bot.error, "");
  EXPECT_TRUE(bot.options.autoplay);
  EXPECT_EQ(bot.options.level, 20);
  EXPECT_EQ(bot.options.lastLevel, 606);
  EXPECT_EQ(bot.options.attempts, 3);
  EXPECT_FALSE(bot.options.human);
  const auto human = ParseLaunchOptions({"--autoplay", "--human", "delay=250,jitter=150,turns=2,seed=1"});
  ASSERT_EQ(human.error, "");
  ASSERT_TRUE(human.options.human);
  // Text() writes the settings back in the form they were given, so one string checks all four
  // values.
  EXPECT_EQ(human.options.human->Text(), "delay=250,jitter=150,turns=2,seed=1");
  // The whole message is compared, so a new wording or another range for turns must be changed
  // here too.
  EXPECT_EQ(ParseLaunchOptions({"--autoplay", "--human", "turns=5"}).error,
            "--human: turns needs a whole number from 0 to 2 turns");
  EXPECT_EQ(ParseLaunchOptions({"--human", "delay=1"}).error, "--human goes with --autoplay");

  // The rows cover a missing value (--frames alone), trailing characters (3x), numbers just past a
  // limit (level 607, or seed 4294967296, which is 2 to the power 32) and options that exclude
  // each other. --replay refuses a level, a seed or an ad setting beside it, and --replay-speed is
  // refused without --replay.
  const std::vector<std::vector<std::string>> bad = {
      {"--bogus"},
      {"--frames"},
      {"--frames", "0"},
      {"--frames", "3x"},
      {"--fps"},
      {"--fps", "-5"},
      {"--fps", "100000"},
      {"--data-dir"},
      {"--app-mode", "fast"},
      {"--dump-events"},
      {"--ads"},
      {"--ads", "sometimes"},
      {"--ads", "Always"},
      {"--language"},
      {"--language", "zh"},
      {"--language", "de"},
      {"--level"},
      {"--level", "0"},
      {"--level", "607"},
      {"--last-level", "-1"},
      {"--attempts", "0"},
      {"--attempts"},
      {"--autoplay", "--human"},
      {"--window"},
      {"--window", "540"},
      {"--window", "540x"},
      {"--window", "10x10"},
      {"--window", "540x960x2"},
      {"--seed", "-1"},
      {"--seed", "4294967296"},
      {"--seed", "x"},
      {"--record"},
      {"--replay"},
      {"--replay", "r.hbxr", "--record", "s.hbxr"},
      {"--replay", "r.hbxr", "--autoplay"},
      {"--replay", "r.hbxr", "--level", "3"},
      {"--replay", "r.hbxr", "--seed", "3"},
      {"--replay", "r.hbxr", "--swipes", "left"},
      {"--replay", "r.hbxr", "--ads", "none"},
      {"--replay-speed", "2"},
      {"--replay", "r.hbxr", "--replay-speed", "0"},
      {"--replay", "r.hbxr", "--replay-speed", "65"},
      {"--replay", "r.hbxr", "--replay-speed", "fast"},
  };
  // The message reads args[0], so a row of the table must never be empty.
  for (const auto& args : bad)
    EXPECT_NE(ParseLaunchOptions(args).error, "") << args[0] << (args.size() > 1 ? " " + args[1] : "");
}

TEST(LaunchOptions, ReadsTheDesktopAndRecordingOptions) {
  const auto desktop = ParseLaunchOptions({"--fullscreen", "--window", "540x960", "--mute", "--no-music", "-v"});
  ASSERT_EQ(desktop.error, "");
  EXPECT_TRUE(desktop.options.fullscreen);
  EXPECT_EQ(desktop.options.windowSize, std::make_pair(540, 960));
  EXPECT_TRUE(desktop.options.mute);
  EXPECT_TRUE(desktop.options.noMusic);
  EXPECT_TRUE(desktop.options.version);
  EXPECT_TRUE(ParseLaunchOptions({"-h"}).options.help);

  // 4294967295 is the largest seed that fits in 32 unsigned bits; one more is refused in the table
  // above.
  const auto record = ParseLaunchOptions({"--autoplay", "--record", "r.hbxr", "--seed", "4294967295"});
  ASSERT_EQ(record.error, "");
  EXPECT_EQ(record.options.record, "r.hbxr");
  EXPECT_EQ(record.options.seed, 4294967295LL);
  // A replay may still be watched, dumped or cut short.
  const auto replay = ParseLaunchOptions(
      {"--replay", "r.hbxr", "--headless", "--dump-events", "e", "--frames", "9", "--replay-speed", "0.5"});
  ASSERT_EQ(replay.error, "");
  EXPECT_EQ(replay.options.replay, "r.hbxr");
  // 0.5 has an exact binary form, so plain equality is enough here.
  EXPECT_EQ(replay.options.replaySpeed, 0.5);
}

}  // namespace
