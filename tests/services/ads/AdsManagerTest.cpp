// AdsManager over a scripted provider whose events come from another thread,
// as a real SDK's do.
#include <gmock/gmock.h>

#include <thread>

#include "engine/ads/AdProvider.h"
#include "engine/storage/PlayerPrefs.h"
#include "framework/core/EventManager.h"
#include "framework/core/EventReceiver.h"
#include "services/ads/AdsManager.h"
#include "services/ads/AdsRewardedEvent.h"
#include "services/audio/AudioManager.h"
#include "tests/support/TestWorld.h"

using namespace engine::ads;
using huebox::AdsManager;

namespace {

// Every event is fired from a fresh thread and joined, so the test stays in step.
void FromAnotherThread(const std::function<void()>& call) {
  // A callback nobody has set is skipped. Called on the new thread, an empty std::function would
  // throw there and end the whole test program.
  if (!call) return;
  std::thread(call).join();
}

// Loading never finishes by itself: a test sets loaded and fires the callbacks when it wants them.
struct ScriptedInterstitial : InterstitialAd {
  int loads = 0;
  bool loaded = false;
  void LoadAd(const AdRequest&) override { ++loads; }
  bool IsLoaded() const override { return loaded; }
  void Show() override {}
  void Destroy() override {}
};
struct ScriptedRewarded : RewardedAd {
  bool loaded = false;
  void LoadAd(const AdRequest&) override {}
  bool IsLoaded() const override { return loaded; }
  void Show() override {}
};
struct ScriptedBanner : BannerView {
  void LoadAd(const AdRequest&) override {}
  void Destroy() override {}
};

struct ScriptedProvider : AdProvider {
  // Held back until Initialized() fires it, so a test can also act before the provider is ready.
  AdCallback onInitialized;
  // Each ad created is kept, so the size of a list counts the requests made so far and back() is
  // the latest one.
  std::vector<std::shared_ptr<ScriptedInterstitial>> interstitials;
  std::vector<std::shared_ptr<ScriptedRewarded>> rewardeds;
  std::vector<std::shared_ptr<ScriptedBanner>> banners;
  void Initialize(AdCallback done) override { onInitialized = std::move(done); }
  std::shared_ptr<InterstitialAd> CreateInterstitial(const std::string&) override {
    return interstitials.emplace_back(std::make_shared<ScriptedInterstitial>());
  }
  std::shared_ptr<RewardedAd> CreateRewarded(const std::string&) override {
    return rewardeds.emplace_back(std::make_shared<ScriptedRewarded>());
  }
  std::shared_ptr<BannerView> CreateBanner(const std::string&, AdSize, AdPosition) override {
    return banners.emplace_back(std::make_shared<ScriptedBanner>());
  }
};

struct Ads : testing::Test {
  std::shared_ptr<ScriptedProvider> provider = std::make_shared<ScriptedProvider>();
  testing_support::TestWorld t;
  TamberGameFramework::EventReceiver listener;
  std::vector<bool> rewardedEvents;
  AdsManager* ads = nullptr;

  // The provider has to be in place before Initialize, which hands it the callback. Stored
  // preferences are wiped so that no setting from another test decides the outcome.
  void SetUp() override {
    SetProvider(provider);
    engine::PlayerPrefs::DeleteAll();
    listener.SubscribeToEvent(huebox::AdsRewardedEvent::EVENT_NAME, [this](TamberGameFramework::BaseEvent& e) {
      rewardedEvents.push_back(static_cast<huebox::AdsRewardedEvent&>(e).Rewarded);
    });
    ads = AdsManager::Get();
    ads->Initialize();
  }
  // The provider and the event manager are global; clearing both keeps this test's listener and
  // ads out of the next one.
  void TearDown() override {
    SetProvider(nullptr);
    TamberGameFramework::EventManager::Get()->Dispose();
  }
  void Initialized() {
    FromAnotherThread(provider->onInitialized);
    t.Step();
  }
};

TEST_F(Ads, RewardedEventCarriesWhetherTheRewardWasEarned) {
  Initialized();
  ASSERT_EQ(provider->rewardeds.size(), 1u);
  provider->rewardeds[0]->loaded = true;
  EXPECT_TRUE(ads->HasRewardVideo());
  ads->ShowRewardVideo();
  FromAnotherThread(provider->rewardeds[0]->OnAdClosed);  // closed early
  EXPECT_TRUE(rewardedEvents.empty());                    // not before the main thread's next frame
  t.Step();
  EXPECT_EQ(rewardedEvents, std::vector<bool>{false});
  ASSERT_EQ(provider->rewardeds.size(), 2u);  // the next one is loading

  auto& next = *provider->rewardeds[1];
  next.loaded = true;
  ads->ShowRewardVideo();
  // The reward comes before the close, and the single event sent after the close reports both. The
  // list still holds the false of the first ad, so true is appended to it.
  FromAnotherThread(next.OnUserEarnedReward);
  FromAnotherThread(next.OnAdClosed);
  t.Step();
  EXPECT_EQ(rewardedEvents, (std::vector<bool>{false, true}));
}

TEST_F(Ads, ShowingARewardedAdClearsAnEarlierRewardEvenWithNoAdLoaded) {
  Initialized();
  // A reward left over with no ad shown: without the clearing in ShowRewardVideo, the close below
  // would report it as earned.
  FromAnotherThread(provider->rewardeds[0]->OnUserEarnedReward);
  ads->ShowRewardVideo();  // nothing loaded: shows nothing, but clears the flag
  FromAnotherThread(provider->rewardeds[0]->OnAdClosed);
  t.Step();
  EXPECT_EQ(rewardedEvents, std::vector<bool>{false});
}

TEST_F(Ads, NothingShowsBeforeInitialisationAndTheBannerFollowsWithinThreeSeconds) {
  EXPECT_FALSE(ads->HasRewardVideo());
  // The request is made too early and not repeated, so the banner that appears later shows that it
  // was remembered.
  ads->ShowBanner();
  t.Step(60);
  EXPECT_TRUE(provider->banners.empty());
  Initialized();
  t.Step(60 * 3);
  EXPECT_EQ(provider->banners.size(), 1u);
}

TEST_F(Ads, FailedLoadsAreRetriedEveryThreeSeconds) {
  Initialized();
  ASSERT_EQ(provider->interstitials.size(), 1u);
  for (int attempt = 1; attempt <= 3; ++attempt) {
    // The newest ad is the one that fails. In round one the count stays at 1 through 178 frames
    // and is 2 after 181, so the retry falls around frame 180, three seconds on.
    FromAnotherThread([&] { provider->interstitials.back()->OnAdFailedToLoad("No fill"); });
    t.Step(60 * 3 - 2);
    EXPECT_EQ(provider->interstitials.size(), std::size_t(attempt)) << "too early";
    t.Step(3);
    EXPECT_EQ(provider->interstitials.size(), std::size_t(attempt + 1));
  }
}

TEST_F(Ads, InterstitialSilencesMusicAndClosingRestoresItOnlyWhenMusicIsOn) {
  auto* audio = TamberGameFramework::AudioManager::Get();
  Initialized();
  audio->SetEnableBGM(false);
  FromAnotherThread(provider->interstitials[0]->OnAdOpening);
  t.Step();
  EXPECT_FLOAT_EQ(audio->BGMVolume(), 0.0f);
  FromAnotherThread(provider->interstitials[0]->OnAdClosed);
  t.Step();
  // Closing the ad must not bring the music back for a player who has switched it off.
  EXPECT_FLOAT_EQ(audio->BGMVolume(), 0.0f);
  EXPECT_EQ(provider->interstitials.size(), 2u);  // the next one is requested at once

  // The same steps with music on, using the second ad because the first one has been closed.
  audio->SetEnableBGM(true);
  FromAnotherThread(provider->interstitials[1]->OnAdOpening);
  t.Step();
  FromAnotherThread(provider->interstitials[1]->OnAdClosed);
  t.Step();
  EXPECT_FLOAT_EQ(audio->BGMVolume(), 1.0f);
}

}  // namespace
