// The desktop's advertising provider: "house" ads that the game draws itself.
// Loads finish on a worker thread after a short delay, filled always, never or
// at random (flaky), and every event arrives on that worker thread. While an
// ad is shown its clock runs on the frames' real time (Update): an
// interstitial may be closed after 2 s, a rewarded ad earns its reward after
// 5 s and may be closed at any time (early: no reward). Without a player to
// close them (headless runs) shown ads close themselves when they may.
// Paced by frames (recorded games, the web), there is no worker: loads finish after
// the same delay counted in the frames' time, and their events run on the
// main thread inside Update, so a run and its replay see them at the same
// frame.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <vector>
#include <memory>
#include <mutex>
#include <optional>
#include <random>
#include <string>
#include <thread>

#include "engine/ads/AdProvider.h"

namespace engine::ads {

enum class AdFill { Always, None, Flaky };

class HouseAdProvider final : public AdProvider, public std::enable_shared_from_this<HouseAdProvider> {
 public:
  static constexpr float kInterstitialCloseableAfter = 2.0f;
  static constexpr float kRewardAfter = 5.0f;
  static constexpr float kDefaultLoadDelay = 0.25f;

  enum class Showing { None, Interstitial, Rewarded };
  struct Presentation {
    Showing showing = Showing::None;
    float elapsed = 0.0f;     // seconds on screen
    bool closeable = false;   // the close button may be pressed
    bool rewardEarned = false;
    bool bannerVisible = false;
    bool operator==(const Presentation&) const = default;
  };

  enum class Pacing { WorkerThread, Frames };
  // Where there are no threads (the web without them) the frames pace the ads.
#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
  static constexpr Pacing kDefaultPacing = Pacing::Frames;
#else
  static constexpr Pacing kDefaultPacing = Pacing::WorkerThread;
#endif

  explicit HouseAdProvider(AdFill fill = AdFill::Always, std::uint32_t seed = 1,
                           float loadDelay = kDefaultLoadDelay, Pacing pacing = kDefaultPacing);
  // The pacing of providers made without one named (the default provider):
  // headless runs pace by frames, so that a run does not depend on how fast
  // the machine is.
  static void SetDefaultPacing(Pacing value);
  static Pacing DefaultPacing();
  ~HouseAdProvider() override;

  void Initialize(AdCallback onInitialized) override;
  std::shared_ptr<InterstitialAd> CreateInterstitial(const std::string& unitId) override;
  std::shared_ptr<RewardedAd> CreateRewarded(const std::string& unitId) override;
  std::shared_ptr<BannerView> CreateBanner(const std::string& unitId, AdSize size, AdPosition position) override;

  // Main thread, once a frame: advances the ad on screen.
  void Update(float realDelta);
  // The player's close button; ignored while it may not be closed yet.
  void Close();
  Presentation Current() const;
  void SetAutoClose(bool value) {
    if (!autoCloseLocked) autoClose = value;
  }
  // Fixes whether shown ads close themselves, whatever SetAutoClose says later
  // (a replay closes them as the recorded run did).
  void LockAutoClose(bool value) {
    autoClose = value;
    autoCloseLocked = true;
  }
  AdFill Fill() const { return fill; }
  void SetFill(AdFill value) { fill = value; }
  // Waits until the worker has delivered everything queued (tests).
  void Flush();

  // Internal: the ad objects report to their provider.
  struct Slot;
  void Load(const std::shared_ptr<Slot>& slot);
  void Present(const std::shared_ptr<Slot>& slot);
  void SetBannerVisible(bool visible);

 private:
  void Post(std::function<void()> job, float delaySeconds = 0.0f);
  void Run();
  void RunDuePacedJobs(float realDelta);
  bool NextLoadFills();

  std::atomic<AdFill> fill;
  float loadDelay;
  std::atomic<bool> autoClose{false};
  std::atomic<bool> autoCloseLocked{false};
  Pacing pacing;
  double pacedClock = 0.0;  // seconds of frames seen, when paced by frames
  std::mt19937 random;
  mutable std::mutex lock;
  std::condition_variable wake;
  struct Job {
    std::chrono::steady_clock::time_point due;
    double pacedDue = 0.0;
    std::function<void()> run;
  };
  std::deque<Job> jobs;
  int running = 0;
  bool stopping = false;
  std::shared_ptr<Slot> shown;
  float shownElapsed = 0.0f;
  bool rewardSent = false;
  bool bannerVisible = false;
  std::thread worker;
};

}  // namespace engine::ads
