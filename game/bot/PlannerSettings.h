// What the level bot's planner assumes about the cube, the enemies and the
// player it stands in for.
#pragma once

namespace huebox {

struct PlannerSettings {
  // The cube's motion (the level controller's values).
  float walkSpeed = 7.0f;
  float speedMaxMultiplier = 2.0f;
  float speedMaxTime = 4.0f;
  // From a swipe to the cube taking it: the touch reaches the game a frame
  // later and the cube turns at its next physics step.
  float latency = 0.05f;
  // An enemy touches a cell when their centres are closer than this on the
  // patrol axis (half the enemy's size plus half the cell's).
  float touchDistance = 0.95f;
  // Safety kept between any trail cell and any enemy, in cells along the
  // patrol and in seconds.
  float spaceMargin = 0.25f;
  float timeMargin = 0.25f;
  // The longest wait before setting off that is considered.
  float horizon = 6.0f;
  // Above this speed the cube may pass a cell centre between two physics
  // steps and miss a turn, so no trail turns faster.
  float maxTurnSpeed = 9.8f;
  // Turning in the cell before an enemy that stands still overshoots the
  // centre by up to (speed x physics step - 0.1) cells; the cube touches the
  // enemy past 0.07, so such turns stay below this speed.
  float maxTurnSpeedFacingEnemy = 8.0f;
  int maxTrail = 30;
  // The most turns a trail takes (0: straight runs only).
  int maxTurns = 2;
  // A player's limits: the shortest wait before the first swipe lands (the
  // reaction), and how much later than planned it may land (the jitter).
  // Every trail is kept safe for any departure in [wait, wait + jitter].
  float reaction = 0.0f;
  float jitter = 0.0f;
  // The longest straight run before a turn.
  int maxTurnRun = 9;
  // The shortest straight run before a turn that goes on over open ground. A
  // late swipe turns a cell or more past its corner; with runs this long the
  // next turn's swipe cannot land before the cube has taken the one before.
  int minTurnRun = 1;
  // How many cells past its corner a turn may land. Each such cell, and the
  // cell beside it the late turn leads into, must be free ground or close
  // the trail, never an enemy that stands still or the trail itself.
  int lateTurnCells = 0;
  // Cells kept free around an enemy that stands still (0: only its own cell).
  int standingClearance = 0;
  // What cutting off one patrolling enemy is worth, in cells.
  float killValue = 12.0f;

  friend bool operator==(const PlannerSettings&, const PlannerSettings&) = default;
};

}  // namespace huebox
