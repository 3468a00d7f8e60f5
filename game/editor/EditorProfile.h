// The editable profile of one cell, monster or obstacle object of the
// editor's grid: what the cell holds and, for a monster, how it patrols. The
// object shows it by colour (red monster, green obstacle, the cell's grey
// otherwise, yellow for a light source) and by height (nearer the camera
// when the cell holds an actor).
#pragma once

#include <cstdint>

#include "engine/core/WeakRef.h"
#include "engine/render/Color.h"
#include "engine/render/Renderer.h"
#include "framework/core/MonoExtension.h"
#include "game/editor/CellProfile.h"
#include "game/level/SharedTypes.h"

namespace huebox {

class LevelController;

class EditorProfile : public TamberGameFramework::MonoExtension {
 public:
  static constexpr float kEmptyDepth = 2.4f;
  static constexpr float kActorDepth = 1.8f;
  static constexpr engine::Color kCellGrey = engine::Color::FromBytes(71, 74, 79, 255);

  eActorTypes ActorType = eActorTypes::NONE;
  MoveDirections MoveDirection = MoveDirections::NONE;
  float Speed = 0.0f;
  std::int32_t FirstOffset = 0;
  std::int32_t SecondOffset = 0;
  bool LightSource = false;

  static engine::Color ColorFor(eActorTypes type, bool lightSource);
  CellProfile Profile() const;
  void SetProfile(const CellProfile& profile);
  // Shows the state when it differs from the one last shown (the per-frame step).
  void Refresh();
  LevelController* Controller() const { return lc.Get(); }
  // The controller that owns the object; while one grid replaces another the
  // scene briefly holds two, so the owner says which is meant.
  void Bind(LevelController* controller);

 protected:
  void OnAwake() override;
  void OnBecameEnable() override;
  void Update() override { Refresh(); }

 private:
  std::int32_t oldType = -1;
  bool isLightSource = false;
  engine::Renderer* r = nullptr;
  engine::WeakRef<LevelController> lc;
};

}  // namespace huebox
