// One grid cell: hidden while unclaimed (the background shows through), grey
// and then the player's darker shade while part of the trail, and raised in
// the player's colour once claimed.
#pragma once

#include "engine/render/Color.h"
#include "game/level/CellActor.h"

namespace huebox {

class FillActor : public CellActor {
 public:
  static constexpr engine::Color kOpenColor = engine::Color::FromBytes(71, 74, 79, 255);
  static constexpr float kClaimTime = 0.15f;

  void OnReuse() override;
  void DrawCell(bool isComplete) override;
  void HandleSkinChangedEvent(TamberGameFramework::BaseEvent& evt) override;
};

}  // namespace huebox
