// Platform facts: screen and render resolution, quality presets, languages,
// system information, the device id and links.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <vector>

#include "engine/core/Application.h"
#include "engine/input/Haptics.h"
#include "engine/platform/Device.h"
#include "engine/platform/QualitySettings.h"
#include "engine/platform/Screen.h"
#include "engine/platform/SystemInfo.h"
#include "engine/platform/SystemLanguage.h"
#include "tests/support/TestWorld.h"

namespace {

using engine::SystemLanguage;

// SetResolution changes what Width and Height report, while CurrentResolution goes on giving the
// display's own size. Before the first call the render width equals the display's.
TEST(ScreenFacts, SettingTheResolutionChangesTheRenderSizeNotTheDisplay) {
  testing_support::TestWorld tw;
  const auto display = engine::Screen::CurrentResolution();
  EXPECT_EQ(engine::Screen::Width(), display.width);
  EXPECT_GT(display.height, display.width);  // portrait
  engine::Screen::SetResolution(display.width / 2, display.height / 2, false);
  EXPECT_EQ(engine::Screen::Width(), display.width / 2);
  EXPECT_EQ(engine::Screen::Height(), display.height / 2);
  EXPECT_EQ(engine::Screen::CurrentResolution().width, display.width);
  // The capture has to exist before the bad call so that it holds the message. A width of 0 is
  // refused whole, which leaves the halved size from the earlier call in force.
  testing_support::LogCapture log;
  engine::Screen::SetResolution(0, 100, false);
  EXPECT_EQ(engine::Screen::Width(), display.width / 2);
  EXPECT_TRUE(log.Contains("not a valid resolution"));
}

// Screen and QualitySettings are reached through static calls, so a value set in one world could
// leak into the next. The inner block ends the first world before the second one begins.
TEST(ScreenFacts, TheRenderSizeIsForgottenWhenTheWorldEnds) {
  {
    testing_support::TestWorld tw;
    engine::Screen::SetResolution(100, 200, false);
    engine::QualitySettings::SetQualityLevel(0);
  }
  // Nothing is set in this world, so the width must fall back to the display's and the quality
  // level to the default.
  testing_support::TestWorld next;
  EXPECT_EQ(engine::Screen::Width(), engine::Screen::CurrentResolution().width);
  EXPECT_EQ(engine::QualitySettings::GetQualityLevel(), engine::QualitySettings::kDefaultLevel);
}

// The frame of a box at the game's aspect: centred, rounded down, and worked
// out afresh whenever the box or the aspect differs from the last one asked.
TEST(ScreenFacts, TheFrameFollowsEachBoxAndAspectInTurn) {
  testing_support::TestWorld tw;
  // Pillars worked through: 1080 * 0.5625 = 607.5, cut to 607, and (1920 - 607) / 2 = 656.5, cut
  // to 656. With bars above and below, 720 / 0.5 = 1440 and (2000 - 1440) / 2 = 280.
  const struct {
    float aspect;
    glm::ivec2 box;
    glm::ivec2 origin, size;
  } cases[] = {
      {0.0f, {720, 1280}, {0, 0}, {720, 1280}},       // no aspect: the whole box
      {0.5625f, {720, 1280}, {0, 0}, {720, 1280}},    // the design's own shape
      {0.5625f, {1920, 1080}, {656, 0}, {607, 1080}},  // pillars
      {0.5625f, {720, 1280}, {0, 0}, {720, 1280}},    // back to the first box
      {0.5f, {720, 1280}, {40, 0}, {640, 1280}},      // same box, narrower aspect
      {0.5f, {720, 2000}, {0, 280}, {720, 1440}},     // bars above and below
      {0.5f, {0, -5}, {0, 0}, {1, 1}},                // an empty box counts as one pixel
  };
  // The rows run in order in one world. Coming back to an earlier box, and then changing only the
  // aspect, would each show up a frame remembered for the wrong inputs.
  for (const auto& c : cases) {
    engine::Screen::SetFrameAspect(c.aspect);
    const engine::PixelRect frame = engine::Screen::FrameIn(c.box);
    EXPECT_EQ(frame.origin, c.origin) << c.aspect << " " << c.box.x << "x" << c.box.y;
    EXPECT_EQ(frame.size, c.size) << c.aspect << " " << c.box.x << "x" << c.box.y;
  }
}

TEST(QualityPresets, EachPresetImpliesItsShadowResolution) {
  testing_support::TestWorld tw;
  // Each row pairs a level with the shadow resolution it must bring along. The loop sets only the
  // level, so the shadows have to follow from it.
  const std::pair<int, engine::ShadowResolution> table[] = {
      {0, engine::ShadowResolution::Low}, {1, engine::ShadowResolution::Medium}, {2, engine::ShadowResolution::High}};
  for (const auto& [level, shadows] : table) {
    engine::QualitySettings::SetQualityLevel(level);
    EXPECT_EQ(engine::QualitySettings::GetQualityLevel(), level);
    EXPECT_EQ(engine::QualitySettings::GetShadowResolution(), shadows);
  }
  testing_support::LogCapture log;
  // Level 3 lies past the last preset. The level must read 2 afterwards, the highest preset and
  // also the one the loop left set.
  engine::QualitySettings::SetQualityLevel(3);
  EXPECT_EQ(engine::QualitySettings::GetQualityLevel(), 2);
  EXPECT_EQ(engine::QualitySettings::Names(), (std::vector<std::string>{"Low", "Medium", "High"}));
  // None of the three presets leads to VeryHigh, so its map size is asked for directly.
  EXPECT_EQ(engine::QualitySettings::ShadowMapSize(engine::ShadowResolution::VeryHigh), 4096);
}

TEST(Languages, LocalesMapToLanguageValues) {
  // The country may come in the second column or inside the first, where an encoding can follow
  // it. Chinese needs more than the language: TW, HK or Hant gives Traditional, and a bare zh
  // gives Simplified. PL shows that case does not matter, and unlisted or empty names give
  // Unknown.
  const std::tuple<const char*, const char*, SystemLanguage> table[] = {
      {"zh", "CN", SystemLanguage::ChineseSimplified},
      {"zh", "TW", SystemLanguage::ChineseTraditional},
      {"zh-Hant", "", SystemLanguage::ChineseTraditional},
      {"zh_HK.UTF-8", "", SystemLanguage::ChineseTraditional},
      {"zh", "", SystemLanguage::ChineseSimplified},
      {"en", "GB", SystemLanguage::English},
      {"es", "MX", SystemLanguage::Spanish},
      {"ru", "", SystemLanguage::Russian},
      {"pl_PL", "", SystemLanguage::Polish},
      {"PL", "", SystemLanguage::Polish},
      {"de", "AT", SystemLanguage::German},
      {"xx", "", SystemLanguage::Unknown},
      {"", "", SystemLanguage::Unknown}};
  for (const auto& [language, country, expected] : table) {
    EXPECT_EQ(engine::LanguageFromLocale(language, country), expected) << language << " " << country;
  }
  EXPECT_STREQ(engine::SystemLanguageName(SystemLanguage::Polish), "Polish");
}

TEST(Languages, AnOverrideStandsInForTheEnvironmentAndTheSystemUntilItIsCleared) {
  // The last argument makes setenv replace a value already present, so the result does not depend
  // on the shell that runs the tests.
  setenv("HUEBOX_LANGUAGE", "pl", 1);
  EXPECT_EQ(engine::GetSystemLanguage(), SystemLanguage::Polish);
  engine::OverrideSystemLanguage(SystemLanguage::ChineseSimplified);
  EXPECT_EQ(engine::GetSystemLanguage(), SystemLanguage::ChineseSimplified);
  // An empty optional clears the override. The variable is still set, so Polish comes back, which
  // shows that the override only hid it.
  engine::OverrideSystemLanguage(std::nullopt);
  EXPECT_EQ(engine::GetSystemLanguage(), SystemLanguage::Polish);
  // The environment belongs to the whole process, so a variable left behind would decide the
  // language for later tests too.
  unsetenv("HUEBOX_LANGUAGE");
}

TEST(SystemFacts, ProcessorFactsAreReadFromCpuInfo) {
  // The sample keeps the tabs before the colons, as the kernel writes them, so the parser has to
  // trim the key as well as the value.
  const std::string cpuinfo =
      "processor\t: 0\nvendor_id\t: GenuineIntel\nmodel name\t: Intel(R) Xeon(R) CPU @ 2.20GHz\ncpu MHz\t\t: "
      "2199.998\n";
  EXPECT_EQ(engine::SystemInfo::ProcessorTypeFromCpuInfo(cpuinfo), "Intel(R) Xeon(R) CPU @ 2.20GHz");
  // The fraction is cut off and not rounded: 2199.998 gives 2199, where rounding would give 2200.
  EXPECT_EQ(engine::SystemInfo::FrequencyFromCpuInfo(cpuinfo), 2199);
  EXPECT_EQ(engine::SystemInfo::FrequencyFromCpuInfo("cpu MHz : fast\n"), 0);
  // Without a model name line, the processor's name is taken from the Hardware line.
  EXPECT_EQ(engine::SystemInfo::ProcessorTypeFromCpuInfo("Hardware\t: Qualcomm\n"), "Qualcomm");
  // These calls ask the machine running the test, so only bounds that hold on any machine are
  // checked.
  EXPECT_GT(engine::SystemInfo::ProcessorCount(), 0);
  EXPECT_GT(engine::SystemInfo::SystemMemorySize(), 0);
  EXPECT_FALSE(engine::SystemInfo::ProcessorType().empty());
  testing_support::TestWorld tw;
  EXPECT_EQ(engine::SystemInfo::GraphicsDeviceName(), "Null Device");  // no renderer on GL
}

TEST(SystemFacts, TheDeviceIdIsStablePerInstallationAndRemadeWhenDamaged) {
  const char* tmp = std::getenv("HUEBOX_TEST_TMP");
  const std::filesystem::path dir = std::filesystem::path(tmp ? tmp : "/tmp") / "device-id-test";
  // An id left by an earlier run would be read back here, and the first call would then not have
  // to make one.
  std::filesystem::remove_all(dir);
  // The data path is shared by the process, so it is kept here and put back at the end for the
  // tests that follow.
  const auto previous = engine::Application::PersistentDataPath();
  engine::Application::SetPersistentDataPath(dir);
  const std::string id = engine::SystemInfo::DeviceUniqueIdentifier();
  EXPECT_TRUE(engine::SystemInfo::IsValidDeviceId(id));
  EXPECT_EQ(engine::SystemInfo::DeviceUniqueIdentifier(), id);
  // The temporary stream closes at the end of the statement, so the damaged text is on disk before
  // the next call. That call must look at the file again and not answer with an id it remembers.
  std::ofstream(dir / "device_id") << "not an id";
  const std::string remade = engine::SystemInfo::DeviceUniqueIdentifier();
  EXPECT_TRUE(engine::SystemInfo::IsValidDeviceId(remade));
  EXPECT_NE(remade, id);
  // Asking once more shows that the new id was kept and is not made afresh on each call.
  EXPECT_EQ(engine::SystemInfo::DeviceUniqueIdentifier(), remade);
  engine::Application::SetPersistentDataPath(previous);
}

TEST(DeviceServices, OnlyWellFormedLinksAreHandedToTheSystem) {
  for (const char* good : {"https://example.org/privacy", "mailto:someone@example.org", "market://details?id=x"}) {
    EXPECT_TRUE(engine::Device::IsOpenableUrl(good)) << good;
  }
  // Each entry fails in its own way: empty, no scheme, a space, a line break followed by an
  // option, an empty scheme, a scheme starting with a digit, and nothing after the colon.
  for (const char* bad : {"", "no scheme", "https://a b", "https://x\n--flag", ":nothing", "1http://x", "https:"}) {
    EXPECT_FALSE(engine::Device::IsOpenableUrl(bad)) << bad;
  }
  testing_support::LogCapture log;
  // Text that starts with a dash could be read as an option by a program it is passed to. It is
  // refused with a message in the log.
  EXPECT_FALSE(engine::Device::OpenURL("-oProxyCommand=x"));
  EXPECT_TRUE(log.Contains("not a link"));
  testing_support::TestWorld tw;
  EXPECT_FALSE(engine::Device::Vibrate());  // no gamepad: nothing vibrates
}

TEST(DeviceServices, AVibrationIsTheStandardShortOneHandedToTheWorldsSink) {
  // This runs before the TestWorld is made on purpose: the haptics belong to a world, and without
  // one the call must simply return false.
  EXPECT_FALSE(engine::Device::Vibrate()) << "no world";
  testing_support::TestWorld tw;
  std::vector<engine::VibrationRequest> seen;
  engine::Haptics& haptics = *engine::Haptics::Current();
  // The sink stores each request and returns true, which Vibrate passes on as its own result. It
  // holds seen by reference, so it must not be called after seen is gone.
  haptics.SetSink([&](const engine::VibrationRequest& r) {
    seen.push_back(r);
    return true;
  });
  EXPECT_TRUE(engine::Device::Vibrate());
  // This is an assertion that stops the test, because the next lines read seen[0].
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_FLOAT_EQ(seen[0].strength, 0.4f);
  EXPECT_EQ(seen[0].milliseconds, 200);
  // Back to the gamepads, of which there are none: the request is made, nothing vibrates.
  haptics.SetSink(nullptr);
  EXPECT_FALSE(engine::Device::Vibrate());
  // Both calls made in this world count, the one the sink took and the one that moved nothing. The
  // call made before the world existed does not.
  EXPECT_EQ(haptics.Requests(), 2);
}

}  // namespace
