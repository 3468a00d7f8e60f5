// The desktop's advertising provider: "house" ads that the game draws itself.
// Loads finish on a worker thread after a short delay, filled always, never or
// at random (flaky), and every event arrives on that worker thread. While an
// ad is shown its clock runs on the frames' real time (Update): an
// interstitial may be closed after 2 s, a rewarded ad earns its reward after
// 5 s and may be closed at any time (early: no reward). Without a player to
// close them (headless runs) shown ads close themselves when they may.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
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
    float elapsed = 0.0f;    // seconds on screen
    bool closeable = false;  // the close button may be pressed
    bool rewardEarned = false;
    bool bannerVisible = false;
  };

  explicit HouseAdProvider(AdFill fill = AdFill::Always, std::uint32_t seed = 1, float loadDelay = kDefaultLoadDelay);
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
  void SetAutoClose(bool value) { autoClose = value; }
  AdFill Fill() const { return fill; }
  void SetFill(AdFill value) { fill = value; }
  // Waits until the worker has delivered everything queued (tests); on the
  // frame clock, everything due by now.
  void Flush();
  // Headless runs count the delays in the time the frames give Update, and
  // Update returns once the worker has delivered what fell due: the same
  // run then sees the same ads at the same frames, however fast it goes.
  void UseFrameClock(bool value);
  // Whether providers made from now on start on the frame clock.
  static void SetFrameClockDefault(bool value);

  // Internal: the ad objects report to their provider.
  struct Slot;
  void Load(const std::shared_ptr<Slot>& slot);
  void Present(const std::shared_ptr<Slot>& slot);
  void SetBannerVisible(bool visible);

 private:
  void Post(std::function<void()> job, float delaySeconds = 0.0f);
  void Run();
  // True when the front job may run now; false after a wait (look again).
  bool WaitForDueJob(std::unique_lock<std::mutex>& guard);
  // Frame clock: lets the worker run what fell due and waits until it has.
  void DrainDueJobs(std::unique_lock<std::mutex>& guard);
  bool NextLoadFills();

  std::atomic<AdFill> fill;
  float loadDelay;
  std::atomic<bool> autoClose{false};
  std::mt19937 random;
  mutable std::mutex lock;
  std::condition_variable wake;
  struct Job {
    std::chrono::steady_clock::time_point due;
    double frameDue = 0.0;  // on the frame clock
    std::function<void()> run;
  };
  bool FrontDueByFrames() const { return !jobs.empty() && jobs.front().frameDue <= frameNow; }
  std::atomic<bool> frameClock;
  double frameNow = 0.0;  // seconds the frames gave Update
  bool draining = false;  // Update waits for the jobs that fell due
  std::deque<Job> jobs;
  int running = 0;
  bool stopping = false;
  std::shared_ptr<Slot> shown;
  float shownElapsed = 0.0f;
  bool rewardSent = false;
  bool bannerVisible = false;
  std::thread worker;
};

// The house provider in use, and those made later, on the frame clock or not.
void UseFrameClockForHouseAds(bool value);

}  // namespace engine::ads
