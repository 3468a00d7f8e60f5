// The desktop's house ads: fill, events on the worker thread, the rules of
// closing and rewarding.
#include <gmock/gmock.h>

#include <chrono>
#include <mutex>
#include <thread>

#include "engine/ads/HouseAds.h"

using engine::ads::AdFill;
using engine::ads::AdRequest;
using engine::ads::HouseAdProvider;
using testing::ElementsAre;

namespace {

struct Events {
  std::mutex lock;
  std::vector<std::string> names;
  bool allOffMain = true;
  std::thread::id main = std::this_thread::get_id();
  std::function<void()> Note(const std::string& name) {
    return [this, name] {
      std::lock_guard guard(lock);
      names.push_back(name);
      allOffMain = allOffMain && std::this_thread::get_id() != main;
    };
  }
};

TEST(HouseAds, InterstitialOpensAndClosesOnlyAfterTwoSeconds) {
  auto provider = std::make_shared<HouseAdProvider>(AdFill::Always, 1, 0.01f);
  Events events;
  auto ad = provider->CreateInterstitial("unit");
  ad->OnAdLoaded = events.Note("loaded");
  ad->OnAdOpening = events.Note("opening");
  ad->OnAdClosed = events.Note("closed");
  ad->LoadAd(AdRequest{});
  EXPECT_FALSE(ad->IsLoaded());
  provider->Flush();
  ASSERT_TRUE(ad->IsLoaded());
  ad->Show();
  EXPECT_FALSE(ad->IsLoaded());  // shown once
  provider->Update(1.0f);
  provider->Close();  // too early: the ad stays
  EXPECT_EQ(provider->Current().showing, HouseAdProvider::Showing::Interstitial);
  EXPECT_FALSE(provider->Current().closeable);
  provider->Update(1.5f);
  provider->Close();
  provider->Flush();
  EXPECT_EQ(provider->Current().showing, HouseAdProvider::Showing::None);
  EXPECT_THAT(events.names, ElementsAre("loaded", "opening", "closed"));
  EXPECT_TRUE(events.allOffMain);
}

// Paced by frames a load takes its delay in frame time, however long the
// frames really take, and is delivered by the Update in which it fell due.
TEST(HouseAds, PacedByFramesLoadsFinishInFrameTimeWithinUpdate) {
  auto provider = std::make_shared<HouseAdProvider>(AdFill::Always, 1, 0.25f, HouseAdProvider::Pacing::Frames);
  Events events;
  auto ad = provider->CreateInterstitial("unit");
  ad->OnAdLoaded = events.Note("loaded");
  ad->LoadAd(AdRequest{});
  std::this_thread::sleep_for(std::chrono::milliseconds(300));  // longer than the delay in real time
  provider->Update(0.2f);
  EXPECT_FALSE(ad->IsLoaded());
  provider->Update(0.1f);
  EXPECT_TRUE(ad->IsLoaded());
  EXPECT_THAT(events.names, ElementsAre("loaded")) << "delivered before Update returned";
  EXPECT_FALSE(events.allOffMain) << "delivered on the thread that steps the frames";
}

TEST(HouseAds, RewardComesAfterFiveSecondsAndClosingEarlyEarnsNothing) {
  auto provider = std::make_shared<HouseAdProvider>(AdFill::Always, 1, 0.01f);
  Events events;
  auto ad = provider->CreateRewarded("unit");
  ad->OnUserEarnedReward = events.Note("reward");
  ad->OnAdClosed = events.Note("closed");
  ad->LoadAd(AdRequest{});
  provider->Flush();
  ad->Show();
  provider->Update(3.0f);
  provider->Close();
  provider->Flush();
  EXPECT_THAT(events.names, ElementsAre("closed"));

  ad->LoadAd(AdRequest{});
  provider->Flush();
  provider->SetAutoClose(true);
  ad->Show();
  for (int i = 0; i < 60 * 5 + 1; ++i) provider->Update(1.0f / 60.0f);
  provider->Flush();
  EXPECT_THAT(events.names, ElementsAre("closed", "reward", "closed"));
}

TEST(HouseAds, FillDecidesLoadsAndTheBannerShowsWhileLoaded) {
  auto provider = std::make_shared<HouseAdProvider>(AdFill::None, 1, 0.01f);
  std::vector<std::string> errors;
  std::mutex lock;
  auto ad = provider->CreateRewarded("unit");
  ad->OnAdFailedToLoad = [&](const std::string& e) {
    std::lock_guard guard(lock);
    errors.push_back(e);
  };
  ad->LoadAd(AdRequest{});
  provider->Flush();
  EXPECT_FALSE(ad->IsLoaded());
  EXPECT_EQ(errors, std::vector<std::string>{"No fill"});

  provider->SetFill(AdFill::Always);
  auto banner = provider->CreateBanner("unit", engine::ads::AdSize::Banner(), engine::ads::AdPosition::Bottom);
  banner->LoadAd(AdRequest{});
  provider->Flush();
  EXPECT_TRUE(provider->Current().bannerVisible);
  banner->Destroy();
  EXPECT_FALSE(provider->Current().bannerVisible);
}

TEST(HouseAds, FlakyFillFailsSometimesAndSucceedsSometimes) {
  auto provider = std::make_shared<HouseAdProvider>(AdFill::Flaky, 7, 0.0f);
  int loaded = 0;
  int failed = 0;
  for (int i = 0; i < 20; ++i) {
    auto ad = provider->CreateInterstitial("unit");
    ad->LoadAd(AdRequest{});
    provider->Flush();
    (ad->IsLoaded() ? loaded : failed)++;
  }
  EXPECT_GT(loaded, 0);
  EXPECT_GT(failed, 0);
}

// Paced by frames, a load finishes after its delay in the frames' time and
// its events run inside Update on the calling thread, at the same frame on
// every run.
TEST(HouseAds, PacedByFramesLoadsFinishInsideUpdateAfterTheirDelay) {
  auto provider =
      std::make_shared<HouseAdProvider>(AdFill::Always, 1, 0.25f, HouseAdProvider::Pacing::Frames);
  std::vector<std::string> names;
  std::vector<int> frames;
  bool onCaller = true;
  const auto caller = std::this_thread::get_id();
  auto interstitial = provider->CreateInterstitial("unit");
  auto rewarded = provider->CreateRewarded("unit");
  int frame = 0;
  auto note = [&](const std::string& name) {
    return [&, name] {
      names.push_back(name);
      frames.push_back(frame);
      onCaller = onCaller && std::this_thread::get_id() == caller;
    };
  };
  interstitial->OnAdLoaded = note("interstitial");
  rewarded->OnAdLoaded = note("rewarded");
  provider->Initialize(note("initialized"));
  interstitial->LoadAd(AdRequest{});
  for (frame = 1; frame <= 30; ++frame) {
    if (frame == 10) rewarded->LoadAd(AdRequest{});
    provider->Update(0.02f);
    provider->Flush();  // nothing to wait for: there is no worker
  }
  EXPECT_THAT(names, ElementsAre("initialized", "interstitial", "rewarded"));
  // 0.1 s, 0.25 s and 0.25 s after frames 0 and 9 (floating point may take one frame more).
  ASSERT_EQ(frames.size(), 3u);
  EXPECT_NEAR(frames[0], 5, 1);
  EXPECT_NEAR(frames[1], 13, 1);
  EXPECT_NEAR(frames[2], 22, 1);
  EXPECT_TRUE(onCaller);
  EXPECT_TRUE(interstitial->IsLoaded());

  provider->LockAutoClose(false);
  provider->SetAutoClose(true);  // a replay keeps what the recording says
  interstitial->Show();
  for (int i = 0; i < 200; ++i) provider->Update(0.02f);
  EXPECT_EQ(provider->Current().showing, HouseAdProvider::Showing::Interstitial);
}

}  // namespace
