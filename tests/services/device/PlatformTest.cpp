// The vibration service: the switch in the preferences and the vibration it gates.
#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "engine/input/Haptics.h"
#include "engine/storage/PlayerPrefs.h"
#include "services/device/Platform.h"
#include "tests/support/TestWorld.h"

namespace {

using engine::PlayerPrefs;
using TamberGameFramework::Platform;

class PlatformTest : public testing::Test {
 protected:
  PlatformTest() {
    PlayerPrefs::DeleteAll();
    // The sink records each request in the fixture, so the tests can count vibrations and read
    // their strength and length.
    engine::Haptics::Current()->SetSink([this](const engine::VibrationRequest& r) {
      seen.push_back(r);
      return true;
    });
  }
  ~PlatformTest() override { PlayerPrefs::DeleteAll(); }

  testing_support::TestWorld t;
  std::vector<engine::VibrationRequest> seen;
};

TEST_F(PlatformTest, VibratesOnlyWhileTheStoredSwitchIsAboveZero) {
  const struct {
    std::optional<int> stored;  // none: never written
    // Any value above 0 means on, so 7 counts like 1, and -1 is off like 0. A key that was never
    // written means on.
    bool on;
  } cases[] = {{std::nullopt, true}, {1, true}, {7, true}, {0, false}, {-1, false}};
  for (const auto& c : cases) {
    // Clearing before every case matters most for the one without a stored value, which must find
    // no key at all.
    PlayerPrefs::DeleteAll();
    if (c.stored) PlayerPrefs::SetInt("vibrate_enabled", *c.stored);
    seen.clear();
    Platform* platform = Platform::Get();
    ASSERT_TRUE(platform);
    // 999 only labels the case without a stored value in a failure message.
    EXPECT_EQ(platform->VibrateEnabled(), c.on) << c.stored.value_or(999);
    platform->Vibrate();
    // The assertion stops the test before seen[0] is read from an empty list.
    ASSERT_EQ(seen.size(), c.on ? 1u : 0u) << c.stored.value_or(999);
    if (c.on) {
      EXPECT_FLOAT_EQ(seen[0].strength, engine::Haptics::kShortVibration.strength);
      EXPECT_EQ(seen[0].milliseconds, engine::Haptics::kShortVibration.milliseconds);
    }
  }
}

TEST_F(PlatformTest, TheSwitchIsWrittenAtOnceAndReadBackEveryTime) {
  Platform& platform = *Platform::Get();
  platform.SetVibrateEnabled(false);
  // With -1 as the default, a 0 can only come from the setter having written it.
  EXPECT_EQ(PlayerPrefs::GetInt("vibrate_enabled", -1), 0);
  platform.Vibrate();
  EXPECT_TRUE(seen.empty());
  // A change made behind the service's back is seen too: nothing is cached.
  PlayerPrefs::SetInt("vibrate_enabled", 1);
  EXPECT_TRUE(platform.VibrateEnabled());
  platform.SetVibrateEnabled(true);
  EXPECT_EQ(PlayerPrefs::GetInt("vibrate_enabled", -1), 1);
  platform.Vibrate();
  // One request in total: the call made while the switch was off added nothing, and the list was
  // not cleared in between.
  EXPECT_EQ(seen.size(), 1u);
}

TEST_F(PlatformTest, IsOneObjectThatSurvivesSceneLoads) {
  // A second Get() must return the same object, and that object has to be marked to outlive a
  // change of scene.
  Platform* first = Platform::Get();
  ASSERT_TRUE(first);
  EXPECT_EQ(Platform::Get(), first);
  EXPECT_TRUE(first->GetSceneObject().SurvivesSceneLoads());
}

}  // namespace
