// The framework's showcase scene ("--scene FrameworkShowcase"), outside the
// game's flow: an actor whose animation agent plays clips whose events spawn
// an effect and play a sound through its agents, an object steered by the
// virtual joystick, a blurred panel and a blurred backdrop camera with their
// toggles, a model viewer of each kind showing the cube in the player's
// colour, a drag-and-drop pair, and a configuration table listed, edited by
// the drops and written back.
#pragma once

#include <memory>
#include <string>

#include "engine/ui/UIButton.h"
#include "engine/ui/UIText.h"
#include "framework/actors/Actor.h"
#include "framework/actors/AnimationAgent.h"
#include "framework/assets/models/CharacterModel.h"
#include "framework/core/MonoExtension.h"
#include "framework/ui/CameraBlurEffect.h"
#include "framework/ui/UIWidgetJoystick.h"
#include "framework/ui/UIWidgetModelViewerGoWrapper.h"
#include "framework/ui/UIWidgetModelViewerRTT.h"
#include "framework/ui/WidgetBlurFilter.h"
#include "game/showcase/ShowcaseDemoHand.h"
#include "game/showcase/ShowcaseItems.h"

namespace huebox {

class FrameworkShowcase : public TamberGameFramework::MonoExtension {
 public:
  static constexpr const char* kPackage = "FrameworkShowcase";
  static constexpr float kHopInterval = 3.0f;

  // "actor", "rover", "backdropCamera": names of scene objects.
  void Deserialize(const nlohmann::json& properties) override;

  // For tests and the picture: what the showcase has done so far.
  int EffectsSpawned() const { return effectsSpawned; }
  int SoundsPlayed() const { return soundsPlayed; }
  int Drops() const { return drops; }
  glm::vec2 Steering() const { return steering; }
  engine::ui::UIComponent* View() const { return view.get(); }
  TamberGameFramework::WidgetBlurFilter* PanelBlur() const { return panelBlur.get(); }
  TamberGameFramework::CameraBlurEffect* BackdropBlur() const { return backdropBlur.Get(); }
  ShowcaseItemTable* Items() const;
  std::string WrittenTablePath() const;

 protected:
  void OnStart() override;
  void OnRelease() override;
  void Update() override;

 private:
  void SetUpStage();
  void BuildView();
  void LoadTable();
  void ShowTable();
  void SetUpActor();
  void SetUpJoystick();
  void SetUpBlurs();
  void SetUpViewers();
  void SetUpDragAndDrop();
  void SetUpDemo();
  void OnDrop(const std::string& itemName);
  void ShowEvents();
  engine::ui::UIText* Text(const std::string& name) const;
  engine::ui::UIButton* Button(const std::string& name) const;

  std::string actorName = "ShowcaseActor";
  std::string roverName = "Rover";
  std::string backdropCameraName = "Backdrop Camera";

  engine::ui::UIComponentPtr view;
  engine::WeakRef<TamberGameFramework::Actor> actor;
  TamberGameFramework::AnimationAgent* animationAgent = nullptr;
  engine::WeakRef<engine::SceneObject> rover;
  std::unique_ptr<TamberGameFramework::UIWidgetJoystick> joystick;
  glm::vec2 steering{0.0f};
  std::unique_ptr<TamberGameFramework::WidgetBlurFilter> panelBlur;
  engine::WeakRef<TamberGameFramework::CameraBlurEffect> backdropBlur;
  std::shared_ptr<TamberGameFramework::UIWidgetModelViewerRTT> rttViewer;
  std::shared_ptr<TamberGameFramework::UIWidgetModelViewerGoWrapper> goViewer;
  engine::ui::UIElementPtr dragAgent;
  TamberGameFramework::UserModel user;
  ShowcaseDemoHand demo;
  float elapsed = 0.0f;
  float nextHop = 1.45f;  // the first hop, then one every kHopInterval
  int effectsSpawned = 0, soundsPlayed = 0, cameraEffects = 0, beats = 0, drops = 0;
};

}  // namespace huebox
