// The game executable's command line.
#include <gtest/gtest.h>

#include "apps/huebox/LaunchOptions.h"

using huebox::ParseLaunchOptions;

namespace {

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
  EXPECT_FALSE(ParseLaunchOptions({"--headless"}).options.showFps);

  EXPECT_FALSE(good.options.autoplay);
  EXPECT_EQ(ParseLaunchOptions({"--fps", "30"}).options.fps, 30);
  EXPECT_EQ(ParseLaunchOptions({"--fps", "0"}).options.fps, 0) << "no cap";

  const auto bot = ParseLaunchOptions({"--autoplay", "--level", "20", "--last-level", "606", "--attempts", "3"});
  ASSERT_EQ(bot.error, "");
  EXPECT_TRUE(bot.options.autoplay);
  EXPECT_EQ(bot.options.level, 20);
  EXPECT_EQ(bot.options.lastLevel, 606);
  EXPECT_EQ(bot.options.attempts, 3);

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
  };
  for (const auto& args : bad)
    EXPECT_NE(ParseLaunchOptions(args).error, "") << args[0] << (args.size() > 1 ? " " + args[1] : "");
}

}  // namespace
