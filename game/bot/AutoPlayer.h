// The level bot in the running game. Each frame it reads the live level of
// the game scene (the controller's cube, cells and enemies), asks the
// planner for a move when the cube rests, and steers the cube along the
// planned route with swipes of a synthetic finger, exactly as a player's
// finger would: the first swipe also starts the level from its title page.
// It follows the game from level to level as wins advance it, counts the
// attempts, swipes and game time each level takes, and reports every level
// it finishes.
#pragma once

#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/WeakRef.h"
#include "game/bot/EnemyWatcher.h"
#include "game/bot/HumanModel.h"
#include "game/bot/LevelResult.h"
#include "game/bot/TrailPlanner.h"

namespace TamberGameFramework {
class UIManager;
}

namespace huebox {

class LevelController;
class PlayerActor;

class AutoPlayer : public engine::Component {
 public:
  struct Options {
    int lastLevel = 606;            // stops after the result of this level
    int maxAttempts = 5;            // attempts per level before giving up
    double maxLevelSeconds = 900.0; // game time per level before giving up
    PlannerSettings planner;
    bool trace = false;  // logs every plan, detour and outcome
    // Plays with a person's reaction, timing and look-ahead instead of exactly.
    std::optional<HumanModel> human;
  };
  using ResultHandler = std::function<void(const LevelResult&)>;


  void Configure(const Options& options, ResultHandler onResult, std::function<void()> onFinished);
  const std::vector<LevelResult>& Results() const { return results; }
  bool Finished() const { return finished; }
  // A level is under way (from its first attempt's start until its result).
  bool InLevel() const { return current.has_value(); }
  // Moves that had to be mended because the cube left its route.
  int Detours() const { return detours; }
  // Wall-clock seconds spent inside the planner's calls so far.
  double PlanningSeconds() const { return planningSeconds; }

 protected:
  void LateUpdate() override;
  void OnDestroy() override;

 private:
  enum class Finger { Up, Lifted, Pressing, Down, Moved };
  struct Steering {
    Plan plan;
    std::vector<std::size_t> turns;  // route indices where the direction changes
    // With the human model, from rest: when each turn is swiped by the plan's
    // clock, for turns due before the cube is seen taking the one before.
    std::vector<double> turnSwipeAt;
    std::size_t nextTurn = 0;
    std::size_t at = 0;              // route index of the cell the cube is in
    double departAt = 0.0;
    double replanAt = 0.0;
    bool departed = false;
    double departedAt = 0.0;
    bool seenMoving = false;
    double stoppedSince = -1.0;  // at rest short of the route's end since then
    std::optional<Direction> startHeading;  // the cube's direction when the plan began under way
  };

  void TickFinger();
  void PressFinger();
  void LiftFinger();
  // A swipe decided now: it reaches the game at once, or after the human model's lag.
  bool Swipe(Direction direction);
  bool SwipeNow(Direction direction);
  void DeliverSwipes();
  // Seconds from deciding on a swipe to the earliest it lands (0 without the human model).
  double Reaction() const;
  // The finger rests on a screen element (an ad over the play area): the game would not see the swipe.
  bool FingerOnScreenElement();

  LevelController* FindLevel();
  void TryFirstBoard(LevelController& level);
  void BeginAttempt(LevelController& level);
  void Finish(bool won);
  void Play(LevelController& level, PlayerActor& cube);
  void PlanFromRest(LevelController& level, PlayerActor& cube);
  void Mend(LevelController& level, PlayerActor& cube);
  void Follow(LevelController& level, PlayerActor& cube);
  // A swipe on the title page starts the level without moving the cube, so
  // then no turns are swiped ahead.
  void Steer(Plan plan, std::optional<Direction> heading, double departAt, bool startsLevel = false);
  Board CurrentBoard(const LevelController& level) const;
  void Trace(const std::string& text) const;
  // Runs planner work (a search, or handing the planner's helpers their
  // next board), adding its wall time to planningSeconds.
  template <typename Work>
  auto TimedPlanning(Work&& work);

  Options options;
  ResultHandler onResult;
  std::function<void()> onFinished;
  TrailPlanner planner;
  EnemyWatcher watcher;
  std::vector<EnemySighting> sightings;

  int boardListener = 0;  // in the world's BoardListeners, while configured
  engine::WeakRef<LevelController> found;  // the level the scene plays now
  engine::WeakRef<TamberGameFramework::UIManager> ui;
  engine::WeakRef<LevelController> level;
  bool attemptOver = false;
  std::optional<Steering> steering;
  double noPlanSince = -1.0;
  double retryAt = 0.0;
  bool relaxed = false;

  struct PendingSwipe {
    double landAt;
    Direction direction;
  };
  std::optional<HumanHand> hand;
  std::deque<PendingSwipe> pending;

  Finger finger = Finger::Up;
  glm::vec2 fingerAt{0.0f};

  std::optional<LevelResult> current;
  double levelStart = 0.0;
  std::vector<LevelResult> results;
  bool finished = false;
  int detours = 0;
  double planningSeconds = 0.0;
};

}  // namespace huebox
