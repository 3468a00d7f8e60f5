// The trails the level bot's planner chooses from, board by board: every
// trail from every launch on claimed ground, made by a worker pool (a
// helper thread per free core, up to three, and the caller) and read back in
// launch order, so they are the same on any machine; and their ranking from
// the cube's cell: the walks there over claimed ground, and the trails in
// the order of what they claim per second with no wait before setting off.
// While the cube carries out a move, the helpers can make the trails of the
// board the move will likely leave; they are used only if that board is the
// one asked about next, compared cell by cell and enemy by enemy.
#pragma once

#include <atomic>
#include <cstdint>
#include <optional>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/WorkerPool.h"
#include "game/bot/Board.h"
#include "game/bot/PlannerSettings.h"
#include "game/bot/TrailEnumerator.h"

namespace huebox {

// Seconds of planning and steering between moves, counted into each move's rate.
inline constexpr float kMoveOverhead = 0.3f;

class TrailCatalog {
 public:
  struct Candidate {
    const TrailShape* shape;
    const TrailCell* cells;  // the list the shape's cells are in
    float value;
    float duration;
    float rate;  // with no wait before setting off: the most the shape can be worth
  };
  // From one cell: the walks over claimed ground to every launch, and the
  // trails in the order of what they are worth from there.
  struct Ranking {
    bool valid = false;
    glm::ivec2 from{0, 0};
    std::vector<int> walkCost;    // per cell, -1 where unreachable
    std::vector<int> walkParent;  // per state (cell * 4 + heading)
    std::vector<int> walkBest;    // per cell: its best state
    std::vector<int> stateCost;   // per state, while searching
    std::vector<int> waiting[RouteSearch::kStepCost + RouteSearch::kTurnCost + 1];  // states by cost, while searching
    std::vector<Candidate> candidates;
  };

  explicit TrailCatalog(const PlannerSettings& settings);
  // Stops the helpers first: their work points into the catalog.
  ~TrailCatalog();
  TrailCatalog(const TrailCatalog&) = delete;
  TrailCatalog& operator=(const TrailCatalog&) = delete;

  void SetSettings(const PlannerSettings& value);
  // The trails of `board` ranked from `from`; valid until the next call.
  const Ranking& RankedFor(const Board& board, glm::ivec2 from);
  // Sets the helpers on the trails of `next`, ranked from `rest`, while the
  // caller goes on.
  void Prefetch(const Board& next, glm::ivec2 rest);

 private:
  // So many workers that each gets work, few enough that waking them pays.
  static constexpr int kMostWorkers = 4;
  // One piece of the work: the trails from a launch that end or turn off
  // at one cell of its first run.
  struct Launch {
    glm::ivec2 cell;
    Direction direction;
    int step;
  };
  // Where one launch's trails are in a worker's list.
  struct LaunchPiece {
    int worker = 0;
    int shapeBegin = 0;
    int shapeEnd = 0;
  };
  // The trails of one board: per worker a list, and per launch (in launch
  // order) where its trails are.
  struct BoardTrails {
    Board board;
    std::uint64_t serial = 0;
    bool valid = false;  // made, or being made, for `board`
    std::vector<Launch> launches;
    std::vector<TrailShapes> parts;
    std::vector<LaunchPiece> pieces;
    Ranking ranking;
  };

  bool Holds(const BoardTrails& trails, const Board& board) const;
  // With `rankFrom`, the worker that finishes the last launch ranks the trails from there.
  void StartShapes(BoardTrails& trails, const Board& board, std::optional<glm::ivec2> rankFrom = std::nullopt);
  void Rank(BoardTrails& trails, glm::ivec2 from) const;
  void WalkFrom(const Board& board, glm::ivec2 cube, Ranking& ranking) const;

  PlannerSettings settings;
  engine::WorkerPool pool;
  std::vector<TrailEnumerator> enumerators;  // one per worker
  // The trails of the board last asked about, and of the board the helpers
  // are making ahead (the pool's one job, when there is one).
  BoardTrails current;
  BoardTrails ahead;
  std::uint64_t serials = 0;
  std::atomic<int> launchesLeft{0};  // of the pool's job
};

}  // namespace huebox
