/*
 * Creates, shows and replaces the ads, and brings the SDK's callbacks to the main thread.
 * Initialize makes the gate and starts the SDK; its success loads the interstitial and the
 * rewarded ad, while ShowBanner keeps retrying until the SDK is ready. Ad callbacks post their
 * work through the gate, and a failed load or a close leads to a new ad. The two atomic flags are
 * shared with the callbacks, which set them directly on the calling thread. Showing a full-screen
 * ad pauses game time until its close is handled.
 */
#include "services/ads/AdsManager.h"

#include "engine/core/BuildSettings.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/WeakRef.h"
#include "framework/core/MainThreadDispatcher.h"
#include "framework/core/PoolManager.h"
#include "services/ads/AdsRewardedEvent.h"
#include "services/audio/AudioManager.h"

namespace huebox {

using TamberGameFramework::AudioManager;
using TamberGameFramework::MainThreadDispatcher;

// The way from the SDK's threads to the manager on the main thread. It holds
// weak references only: the dispatcher's queue and the manager may both go
// away while an SDK thread still has the gate.
class AdsManager::MainThreadGate {
 public:
  MainThreadGate(AdsManager* owner, std::weak_ptr<TamberGameFramework::MainThreadQueue> queue)
      : owner(owner), queue(std::move(queue)) {}
  // Any thread: runs work(owner) on the main thread at its next frame.
  void Post(std::function<void(AdsManager&)> work) {
    // Locked under the guard but used after it, so the gate's lock is not held while the queue
    // runs its own code.
    std::shared_ptr<TamberGameFramework::MainThreadQueue> target;
    {
      std::lock_guard guard(lock);
      if (closed) return;
      target = queue.lock();
    }
    if (!target) return;
    target->Push([self = selfRef, work = std::move(work)] {
      // The action may run after OnDelete, so the gate is checked a second time here: work
      // accepted before Close is then dropped.
      if (auto gate = self.lock()) {
        if (AdsManager* manager = gate->Owner()) work(*manager);
      }
    });
  }
  void Close() {
    std::lock_guard guard(lock);
    closed = true;
  }
  // Set by Gate() right after construction. Work posted earlier would find no gate here and never
  // run.
  std::weak_ptr<MainThreadGate> selfRef;

 private:
  // Main thread only (the queued actions run there).
  AdsManager* Owner() {
    std::lock_guard guard(lock);
    return closed ? nullptr : owner.Get();
  }

  std::mutex lock;
  bool closed = false;
  engine::WeakRef<AdsManager> owner;
  std::weak_ptr<TamberGameFramework::MainThreadQueue> queue;
};

std::shared_ptr<AdsManager::MainThreadGate> AdsManager::Gate() {
  if (!gate) {
    // Made on the main thread, before any ad exists that could call back.
    gate = std::make_shared<MainThreadGate>(this, MainThreadDispatcher::Get()->Queue());
    gate->selfRef = gate;
  }
  return gate;
}

std::string AdsManager::GetBannerUnitId() const { return engine::BuildSettings::GetString("ads.banner_unit_id"); }
std::string AdsManager::GetInterstitialUnitId() const {
  return engine::BuildSettings::GetString("ads.interstitial_unit_id");
}
std::string AdsManager::GetRewardUnitId() const { return engine::BuildSettings::GetString("ads.rewarded_unit_id"); }

void AdsManager::Initialize() {
  auto g = Gate();
  // Copying the shared pointer keeps the flag alive for an SDK answer that comes after the manager
  // is gone.
  auto flag = initialized;
  engine::ads::Provider()->Initialize([g, flag] {
    // The flag is set on the SDK's thread; the loads touch the manager's ads,
    // which the main thread uses too, so they start there.
    *flag = true;
    g->Post([](AdsManager& self) { self.OnInitializeSuccess(); });
  });
}

void AdsManager::OnInitializeSuccess() {
  engine::Debug::Log("#####OnInitializeSuccess");
  *initialized = true;
  RequestInterstitial();
  CreateAndLoadRewardedAd();
}

void AdsManager::RetryLater(void (AdsManager::*retry)()) {
  DelayTimeAction([this, retry] { (this->*retry)(); }, kRetryDelay);
}

void AdsManager::RequestInterstitial() {
  // The old ad is released before its replacement is made, both after a close and on a retry.
  if (interstitial) interstitial->Destroy();
  interstitial = engine::ads::Provider()->CreateInterstitial(GetInterstitialUnitId());
  auto g = Gate();
  // Callbacks capture the gate, not this, because the SDK may call them when the manager no longer
  // exists.
  interstitial->OnAdFailedToLoad = [g](const std::string&) {
    g->Post([](AdsManager& self) { self.RetryLater(&AdsManager::RequestInterstitial); });
  };
  interstitial->OnAdOpening = [g] {
    g->Post([](AdsManager&) {
      if (AudioManager* audio = AudioManager::Get()) audio->SetBGMVolume(0.0f);
    });
  };
  interstitial->OnAdClosed = [g] {
    engine::Debug::Log("HandleOnInterstitialAdClosed event received");
    g->Post([](AdsManager& self) {
      // Full volume returns only if music is enabled, so closing an ad does not turn on music the
      // player switched off.
      if (AudioManager* audio = AudioManager::Get()) audio->SetBGMVolume(audio->EnableBGM() ? 1.0f : 0.0f);
      self.SetFullScreenAd(false);
      self.RequestInterstitial();
    });
  };
  interstitial->LoadAd(engine::ads::AdRequest{});
}

void AdsManager::ShowInterstitial() {
  if (*initialized && interstitial && interstitial->IsLoaded()) {
    // Reached only with a loaded ad: the pause ends when the ad's close is handled, and an ad that
    // never opened would send none.
    SetFullScreenAd(true);
    interstitial->Show();
  }
}

void AdsManager::SetFullScreenAd(bool showing) {
  fullScreenAd = showing;
  engine::Time::SetPaused(engine::PauseReason::FullScreenAd, showing);
}

void AdsManager::CreateAndLoadRewardedAd() {
  rewardedAd = engine::ads::Provider()->CreateRewarded(GetRewardUnitId());
  auto g = Gate();
  auto flag = rewarded;
  rewardedAd->OnAdFailedToLoad = [g](const std::string&) {
    g->Post([](AdsManager& self) { self.RetryLater(&AdsManager::CreateAndLoadRewardedAd); });
  };
  // Set at once rather than posted, so the close action, which runs later on the main thread,
  // already finds it.
  rewardedAd->OnUserEarnedReward = [flag] { *flag = true; };  // on the calling thread
  rewardedAd->OnAdClosed = [g, flag] {
    g->Post([flag](AdsManager& self) {
      auto evt = TamberGameFramework::PoolManager::Get()->Spawn<AdsRewardedEvent>();
      evt->Rewarded = *flag;
      // Game time resumes before the event goes out, so its listeners do not run under the ad's
      // pause.
      self.SetFullScreenAd(false);
      self.SendEvent(std::move(evt));
      self.CreateAndLoadRewardedAd();
    });
  };
  rewardedAd->LoadAd(engine::ads::AdRequest{});
}

bool AdsManager::HasRewardVideo() const { return *initialized && rewardedAd && rewardedAd->IsLoaded(); }

// The flag is cleared first, so a reward from an earlier ad is not reported again. With no ad
// loaded nothing opens and no event follows.
void AdsManager::ShowRewardVideo() {
  *rewarded = false;
  if (rewardedAd && rewardedAd->IsLoaded()) {
    SetFullScreenAd(true);
    rewardedAd->Show();
  }
}

void AdsManager::ShowBanner() {
  if (!*initialized) {
    // Asks again every 3 seconds: if the SDK is ready after 4, the calls at 0 and 3 wait and the
    // one at 6 makes the banner.
    DelayTimeAction([this] { ShowBanner(); }, kRetryDelay);
    return;
  }
  if (bannerView) bannerView->Destroy();
  bannerView = engine::ads::Provider()->CreateBanner(GetBannerUnitId(), engine::ads::AdSize::Banner(),
                                                    engine::ads::AdPosition::Bottom);
  auto g = Gate();
  bannerView->OnAdFailedToLoad = [g](const std::string&) {
    g->Post([](AdsManager& self) { self.RetryLater(&AdsManager::ShowBanner); });
  };
  bannerView->OnAdClosed = [g] { g->Post([](AdsManager& self) { self.ShowBanner(); }); };
  bannerView->LoadAd(engine::ads::AdRequest{});
}

void AdsManager::OnDelete() {
  // Closed first, so callbacks set off by the Destroy calls below cannot request new ads. The ad's
  // own close is refused from here on too, which is why the pause is lifted by hand next.
  if (gate) gate->Close();
  if (fullScreenAd) SetFullScreenAd(false);
  if (interstitial) interstitial->Destroy();
  if (bannerView) bannerView->Destroy();
  interstitial.reset();
  rewardedAd.reset();
  bannerView.reset();
}

}  // namespace huebox
