// The application's states: SPLASH prepares the splash scene, GAME the game
// scene (LOADING is the framework's). A state's id is the name hash of its name.
#pragma once

#include "framework/core/FSMState.h"
#include "framework/core/NameHash.h"

namespace huebox {

class SplashState : public TamberGameFramework::FSMState {
 public:
  static constexpr const char* StateName = "SPLASH";
  static int StateId() { return TamberGameFramework::NameHash(StateName); }
  SplashState() : FSMState(StateId()) {}
  void DoBeforeEntering(TamberGameFramework::FSMStateParameters* parameters) override;
};

class GameState : public TamberGameFramework::FSMState {
 public:
  static constexpr const char* StateName = "GAME";
  static int StateId() { return TamberGameFramework::NameHash(StateName); }
  GameState() : FSMState(StateId()) {}
  void DoBeforeEntering(TamberGameFramework::FSMStateParameters* parameters) override;
};

}  // namespace huebox
