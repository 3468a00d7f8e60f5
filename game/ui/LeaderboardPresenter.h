// Draws what the desktop's game services show for the leaderboard screen:
// while the local provider's leaderboard is open, a dimmed layer over the
// game with a card listing the best levels reached, one row per player (rank,
// name, date of the best report, level), the row of the player signed in here
// tinted. With an online leaderboard the card asks it for the global top and
// the player's rank when it opens and shows them once they have arrived (the
// top 10, then the player's own row when it is not among them). Its close button and the back key close it; the back key then goes
// no further, so the game screen under it does not quit. Nothing is drawn
// while another game-services client is in use.
//
// The application adds it once (world.GetOrAddSystem<LeaderboardPresenter>()).
#pragma once

#include <cstdint>

#include "engine/core/EngineSystem.h"
#include "engine/ui/UIComponent.h"

namespace engine::social {
class LocalGameServices;
}

namespace huebox {

class LeaderboardSystem;

class LeaderboardPresenter : public engine::EngineSystem {
 public:
  // Over the banner strip, under the full-screen house ads.
  static constexpr int kSortingOrder = 950;
  static constexpr int kRows = 8;
  using UIComponent = engine::ui::UIComponent;

  LeaderboardPresenter();
  ~LeaderboardPresenter() override;

  // After the social system, so an answer that opens the screen shows it the same frame.
  int Order() const override { return 50; }
  void OnAfterUpdate() override;

  // The screen while it is on show (tests).
  engine::ui::UIComponent* Leaderboard() const { return board && board->Visible() ? board.get() : nullptr; }

 private:
  engine::ui::UIComponent* Present(bool show);
  void Fill(engine::social::LocalGameServices& services);
  void FillGlobal(const LeaderboardSystem& online);
  UIComponent* ClearRows();
  UIComponent* AddRow(UIComponent* rows, std::size_t index);
  void Layout();

  engine::ui::UIComponentPtr board;
  bool filled = false;
  bool filledGlobal = false;
  bool askedOnline = false;
  std::uint64_t filledRevision = 0;
};

}  // namespace huebox
