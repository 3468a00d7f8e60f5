// The game's advertising: a banner during play, an interstitial after a won
// level, a rewarded ad for a continue. One ad of each kind is kept loaded,
// reloaded after every use, and a failed load is retried 3 seconds later.
// The SDK's events arrive on its own threads; everything but the reward flag
// is handed to the main thread through the MainThreadDispatcher.
#pragma once

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <string>

#include "engine/ads/AdProvider.h"
#include "framework/core/GlobalMonoSingleton.h"

namespace huebox {

class AdsManager : public TamberGameFramework::GlobalMonoSingleton<AdsManager> {
 public:
  static constexpr float kRetryDelay = 3.0f;

  void Initialize();
  void ShowBanner();
  void ShowInterstitial();
  bool HasRewardVideo() const;
  void ShowRewardVideo();

  std::string GetBannerUnitId() const;
  std::string GetInterstitialUnitId() const;
  std::string GetRewardUnitId() const;
  bool IsInitialized() const { return *initialized; }
  // An interstitial or a rewarded ad covers the screen, from the moment it is
  // shown until its close reaches the main thread. Game time stands still
  // meanwhile, as a phone pauses the app behind a full-screen ad.
  bool FullScreenAdShowing() const { return fullScreenAd; }

 protected:
  void OnDelete() override;

 private:
  // Carries work from the SDK's threads to the main thread, and refuses it
  // once the manager is gone.
  class MainThreadGate;

  void OnInitializeSuccess();
  void RequestInterstitial();
  void CreateAndLoadRewardedAd();
  // Main thread: runs retry after the retry delay.
  void RetryLater(void (AdsManager::*retry)());
  std::shared_ptr<MainThreadGate> Gate();
  void SetFullScreenAd(bool showing);

  std::shared_ptr<engine::ads::BannerView> bannerView;
  std::shared_ptr<engine::ads::InterstitialAd> interstitial;
  std::shared_ptr<engine::ads::RewardedAd> rewardedAd;
  std::shared_ptr<std::atomic<bool>> rewarded = std::make_shared<std::atomic<bool>>(false);
  std::shared_ptr<std::atomic<bool>> initialized = std::make_shared<std::atomic<bool>>(false);
  std::shared_ptr<MainThreadGate> gate;
  bool fullScreenAd = false;
};

}  // namespace huebox
