// The advertising SDK as the game sees it: banners, interstitials and rewarded
// ads with load, show and destroy, and their events. A provider may call the
// events on any thread, as a real SDK does; handlers that touch the game must
// hand their work to the main thread. Set the events before loading.
#pragma once

#include <functional>
#include <memory>
#include <string>

namespace engine::ads {

using AdCallback = std::function<void()>;
using AdErrorCallback = std::function<void(const std::string& error)>;

struct AdRequest {};

enum class AdPosition { Bottom, Top };

struct AdSize {
  int width = 320;
  int height = 50;
  static AdSize Banner() { return {320, 50}; }
};

class InterstitialAd {
 public:
  virtual ~InterstitialAd() = default;
  AdCallback OnAdLoaded;
  AdErrorCallback OnAdFailedToLoad;
  AdCallback OnAdOpening;
  AdCallback OnAdClosed;
  AdCallback OnAdLeavingApplication;
  virtual void LoadAd(const AdRequest& request) = 0;
  virtual bool IsLoaded() const = 0;
  virtual void Show() = 0;
  virtual void Destroy() = 0;
};

class RewardedAd {
 public:
  virtual ~RewardedAd() = default;
  AdCallback OnAdLoaded;
  AdErrorCallback OnAdFailedToLoad;
  AdCallback OnUserEarnedReward;
  AdCallback OnAdClosed;
  virtual void LoadAd(const AdRequest& request) = 0;
  virtual bool IsLoaded() const = 0;
  virtual void Show() = 0;
};

class BannerView {
 public:
  virtual ~BannerView() = default;
  AdCallback OnAdLoaded;
  AdErrorCallback OnAdFailedToLoad;
  AdCallback OnAdOpening;
  AdCallback OnAdClosed;
  AdCallback OnAdLeavingApplication;
  virtual void LoadAd(const AdRequest& request) = 0;
  virtual void Destroy() = 0;
};

class AdProvider {
 public:
  virtual ~AdProvider() = default;
  virtual void Initialize(AdCallback onInitialized) = 0;
  virtual std::shared_ptr<InterstitialAd> CreateInterstitial(const std::string& unitId) = 0;
  virtual std::shared_ptr<RewardedAd> CreateRewarded(const std::string& unitId) = 0;
  virtual std::shared_ptr<BannerView> CreateBanner(const std::string& unitId, AdSize size, AdPosition position) = 0;
};

// The provider the game uses; the house provider until another is set. The
// caller shares it, so a provider set meanwhile by another thread cannot
// pull it away mid-call.
std::shared_ptr<AdProvider> Provider();
void SetProvider(std::shared_ptr<AdProvider> provider);

}  // namespace engine::ads
