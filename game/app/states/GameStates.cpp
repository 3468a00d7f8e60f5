/*
 * Entering either state runs the base's entry step, then creates that state's scene with its
 * bundle path and hands it to the scene manager to prepare.
 */
#include "game/app/states/GameStates.h"

#include "framework/scenes/SceneManager.h"
#include "game/app/GameScene.h"
#include "game/app/SplashScene.h"

namespace huebox {

using TamberGameFramework::SceneManager;

void SplashState::DoBeforeEntering(TamberGameFramework::FSMStateParameters* parameters) {
  FSMState::DoBeforeEntering(parameters);
  SceneManager* scenes = SceneManager::Get();
  scenes->PrepareScene(scenes->CreateScene<SplashScene>("SplashScene", std::string("scenes/splash.abx")));
}

// The splash scene gets here by hashing "GAME" itself, so that text must stay equal to StateName.
void GameState::DoBeforeEntering(TamberGameFramework::FSMStateParameters* parameters) {
  FSMState::DoBeforeEntering(parameters);
  SceneManager* scenes = SceneManager::Get();
  scenes->PrepareScene(scenes->CreateScene<GameScene>("GameScene", std::string("scenes/game.abx")));
}

}  // namespace huebox
