// The local leaderboard's panel on the UI stage.
#include "game/ui/LeaderboardPresenter.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>

#include "engine/social/LocalGameServices.h"
#include "engine/ui/UIImage.h"
#include "engine/ui/UIPackage.h"
#include "engine/ui/UIStage.h"
#include "engine/ui/UIText.h"
#include "framework/core/AppManager.h"
#include "game/shared/LocalizationConfig.h"
#include "game/ui/AllInOneBindings.h"
#include "services/leaderboard/LeaderboardSystem.h"
#include "services/social/GameServicesIds.h"

namespace huebox {

using engine::ui::Color;
using engine::ui::UIComponent;
using engine::ui::UIComponentPtr;

namespace {

// Distance from one row's top to the next. Layout counts 80 of it as the row itself, which leaves
// a gap of 12.
constexpr float kRowStep = 92.0f;
constexpr float kRowsTop = 90.0f;        // below the badge that overlaps the card's top edge
constexpr float kCardBottom = 30.0f;     // white space under the last row
constexpr float kCardMinTop = 110.0f;    // room for the badge above the card
constexpr std::size_t kNameLength = 18;  // characters; longer names end in "..."

// Null when the current client is of another type; OnAfterUpdate then hides the panel.
engine::social::LocalGameServices* LocalServices() {
  return dynamic_cast<engine::social::LocalGameServices*>(&engine::social::Client());
}

// A null panel or a child the package lacks is skipped, so callers need not check each name.
void SetText(UIComponent* panel, const char* child, const std::string& value) {
  if (auto* text = panel ? panel->GetChildAs<engine::ui::UIText>(child) : nullptr) text->SetText(value);
}

void SetColor(UIComponent* panel, const char* child, const Color& color) {
  if (auto* element = panel ? panel->GetChild(child) : nullptr) element->SetColor(color);
}

// UTF-8 continuation bytes have the form 10xxxxxx. In the two-byte letter C3 A9, C3 masks to C0
// and counts, A9 masks to 80 and does not.
bool StartsCharacter(char byte) { return (static_cast<unsigned char>(byte) & 0xC0) != 0x80; }

// A UTF-8 name of at most `length` characters, cut ones ending in "...".
std::string ShortName(const std::string& name, std::size_t length) {
  // Counts characters, not bytes: 18 two-byte letters take 36 bytes and still come back whole.
  if (std::size_t(std::count_if(name.begin(), name.end(), StartsCharacter)) <= length) return name;
  std::size_t characters = 0;
  for (std::size_t i = 0; i < name.size(); ++i) {
    // The cut falls on a character's first byte, so no character is split. With length 18 the loop
    // stops at the 18th character, keeps the 17 before it and adds the dots.
    if (StartsCharacter(name[i]) && characters++ == length - 1) return name.substr(0, i) + "...";
  }
  return name;
}

// Indexed from 0 for first place: FillGlobal passes rank - 1, Fill the row's index.
const Color kMedals[3] = {Color::FromBytes(0xFF, 0xC2, 0x3D), Color::FromBytes(0xB8, 0xC4, 0xD6),
                          Color::FromBytes(0xE0, 0x95, 0x5C)};
const Color kOwnRow = Color::FromBytes(0xE4, 0xDC, 0xFF);
const Color kPlainRank = Color::FromBytes(0x6B, 0x64, 0x90);

// "yyyy-MM-dd HH:mm:ss" without the seconds.
std::string ShortDate(const std::string& date) { return date.substr(0, std::min<std::size_t>(date.size(), 16)); }

}  // namespace

LeaderboardPresenter::LeaderboardPresenter() = default;

LeaderboardPresenter::~LeaderboardPresenter() {
  // Systems go with their world, the stage possibly first, so the stage is not
  // asked for here; a disposed panel draws and catches nothing, and the key
  // listener checks for that.
  if (board) board->Dispose();
}

// Builds the panel on the first show and reuses it afterwards, so the listeners are added once.
// Returns null when hidden, without a stage or when the package cannot make the panel;
// OnAfterUpdate then stops for this frame.
UIComponent* LeaderboardPresenter::Present(bool show) {
  if (!show) {
    if (board) board->SetVisible(false);
    return nullptr;
  }
  engine::ui::UIStage* stage = engine::ui::UIStage::Existing();
  if (!stage) return nullptr;
  // Read before the panel is made visible below, since afterwards a fresh opening could not be
  // told from a panel already on show.
  const bool opening = !board || !board->Visible();
  if (!board) {
    board = engine::ui::UIPackage::CreateObject(AllInOne::kPackageName, "Leaderboard");
    if (!board) return nullptr;
    stage->AttachPanel(board, kSortingOrder);
    // The listeners hold the panel weakly: a strong pointer in its own close button would keep the
    // panel alive through itself.
    std::weak_ptr<UIComponent> weak = board;
    auto close = [weak] {
      auto panel = weak.lock();
      // False tells the key listener that nothing was closed, so Escape stays unhandled and goes
      // on to the game.
      if (!panel || panel->IsDisposed() || !panel->Visible()) return false;
      // The service must drop its open state too, or the next OnAfterUpdate would find it still
      // open and show the panel again.
      if (auto* local = LocalServices()) local->HideLeaderboardUI();
      panel->SetVisible(false);
      return true;
    };
    if (auto* card = board->GetChildAs<UIComponent>("panel")) {
      if (auto* button = card->GetChild("closeButton")) button->AddClickListener([close] { close(); });
    }
    // First in line: on a phone the platform's screen takes the back key before the game sees it.
    stage->AddKeyDownListener(
        [close](engine::ui::InputContext& context) {
          if (context.keyCode == engine::KeyCode::Escape && close()) context.handled = true;
        },
        true);
  }
  board->SetVisible(true);
  if (opening) {
    // Each opening fills the rows anew, even at an unchanged revision, and allows one new online
    // request.
    filled = false;
    askedOnline = false;
    if (auto* show = board->GetTransition("show")) show->Play();
  }
  return board.get();
}

void LeaderboardPresenter::OnAfterUpdate() {
  engine::social::LocalGameServices* services = LocalServices();
  // Present returns a panel only when shown, which requires services, so both pointers hold below.
  if (!Present(services && services->LeaderboardVisible())) return;
  auto* online = TamberGameFramework::AppManager::GetSubsystem<LeaderboardSystem>(false);
  if (online && !askedOnline) {
    askedOnline = true;
    online->RefreshBoard();  // answers come on later frames; the local board shows meanwhile
  }
  const bool global = online && online->HasGlobalBoard();
  const std::uint64_t revision = global ? online->Revision() : services->ScoreRevision();
  // The two sources count revisions separately, so equal numbers prove nothing. If local revision
  // 5 is on show and the global board arrives at 5, only filledGlobal reveals the change.
  if (!filled || filledGlobal != global || filledRevision != revision) {
    if (global) {
      FillGlobal(*online);
    } else {
      Fill(*services);
    }
    filledGlobal = global;
    filledRevision = revision;
  }
  // Runs each frame on show, so the card follows a resized stage and a changed number of rows.
  Layout();
}

// Marks the board filled even if the card has no "rows" child, so a missing list is not tried
// again every frame.
UIComponent* LeaderboardPresenter::ClearRows() {
  filled = true;
  auto* card = board->GetChildAs<UIComponent>("panel");
  auto* rows = card ? card->GetChildAs<UIComponent>("rows") : nullptr;
  if (rows) rows->RemoveChildren();
  return rows;
}

// Row 0 sits at 0, row 2 at 184. Null means the package could not make the row, and both fill
// methods stop there.
UIComponent* LeaderboardPresenter::AddRow(UIComponent* rows, std::size_t index) {
  UIComponentPtr row = engine::ui::UIPackage::CreateObject(AllInOne::kPackageName, "LeaderboardRow");
  if (!row) return nullptr;
  row->SetXY(0.0f, float(index) * kRowStep);
  rows->AddChild(row);
  return row.get();
}

void LeaderboardPresenter::FillGlobal(const LeaderboardSystem& online) {
  UIComponent* rows = ClearRows();
  if (!rows) return;
  std::vector<LeaderboardSystem::Row> shown = online.Top();
  const auto& own = online.Own();
  const bool ownShown = std::any_of(shown.begin(), shown.end(), [](const auto& r) { return r.own; });
  // The player's row is added only when no top row is marked as own, so it never appears twice.
  // With ten top rows and an own rank of 42, it becomes the eleventh row, at 920, and still reads
  // 42.
  if (own && !ownShown) shown.push_back(*own);
  for (std::size_t i = 0; i < shown.size(); ++i) {
    UIComponent* row = AddRow(rows, i);
    if (!row) break;
    const auto& entry = shown[i];
    SetText(row, "rank", std::to_string(entry.rank));
    SetText(row, "player", ShortName(entry.name, kNameLength));
    SetText(row, "score", std::to_string(entry.level));
    // The server keeps no dates: the name takes the row's height alone.
    if (auto* date = row->GetChild("date")) date->SetVisible(false);
    if (auto* name = row->GetChild("player")) {
      name->SetXY(name->X(), 0.0f);
      name->SetHeight(row->GetChild("bg") ? row->GetChild("bg")->Height() : name->Height());
    }
    // The check keeps the index within kMedals: ranks 1 to 3 become 0 to 2, any other rank gets
    // the plain colour.
    if (entry.rank >= 1 && entry.rank <= 3) {
      SetColor(row, "medal", kMedals[entry.rank - 1]);
    } else {
      SetColor(row, "rank", kPlainRank);
    }
    if (entry.own) SetColor(row, "bg", kOwnRow);
  }
}

void LeaderboardPresenter::Fill(engine::social::LocalGameServices& services) {
  UIComponent* rows = ClearRows();
  if (!rows) return;
  // At most kRows entries, in the order that decides the rank: the entry at index 0 is shown as 1.
  const auto scores = services.TopScores(GameServicesIds::leaderboard_level_rank(), kRows);

  const Color ownRow = kOwnRow;
  const Color plainRank = kPlainRank;
  auto addRow = [&](std::size_t index) { return AddRow(rows, index); };
  for (std::size_t i = 0; i < scores.size(); ++i) {
    UIComponent* row = addRow(i);
    if (!row) break;
    SetText(row, "rank", std::to_string(i + 1));
    SetText(row, "player", ShortName(scores[i].player, kNameLength));
    SetText(row, "date", ShortDate(scores[i].date));
    SetText(row, "score", std::to_string(scores[i].score));
    if (i < 3) {
      SetColor(row, "medal", kMedals[i]);
    } else {
      SetColor(row, "rank", plainRank);
    }
    // Compares full names, since two different names can look alike once shortened.
    if (scores[i].player == services.PlayerName()) SetColor(row, "bg", ownRow);
  }
  if (scores.empty()) {
    // Nobody has a level on the board yet: the player's own row, waiting for a first win.
    if (UIComponent* row = addRow(0)) {
      SetText(row, "player", ShortName(services.PlayerName(), kNameLength));
      if (auto* name = row->GetChild("player")) {
        name->SetXY(32.0f, name->Y());  // with no rank before it
      }
      if (auto* hint = row->GetChild("date")) hint->SetXY(32.0f, hint->Y());
      for (const char* unused : {"medal", "rank", "score", "scoreBg"}) {
        if (auto* element = row->GetChild(unused)) element->SetVisible(false);
      }
      // Under the name, what to do to get on the board.
      SetText(row, "date", LocalizationConfig::Get()->GetValue("ID_RANK_EMPTY"));
      // Leaves 32 on both sides: in a row 600 wide the hint is 536 wide and runs from 32 to 568.
      if (auto* hint = row->GetChild("date")) hint->SetSize(row->Width() - 64.0f, hint->Height());
      SetColor(row, "bg", ownRow);
    }
  }
}

void LeaderboardPresenter::Layout() {
  engine::ui::UIStage* stage = engine::ui::UIStage::Existing();
  if (!stage) return;
  const float width = stage->RootWidth(), height = stage->RootHeight();
  board->SetSize(width, height);
  auto* card = board->GetChildAs<UIComponent>("panel");
  auto* rows = card ? card->GetChildAs<UIComponent>("rows") : nullptr;
  if (!rows) return;
  // An empty list still gets the height of one row.
  const int count = std::max(1, rows->NumChildren());
  // The last row has no gap after it, so 12 comes off. Three rows give 90 + 276 - 12 + 30 = 384.
  const float cardHeight = kRowsTop + float(count) * kRowStep - (kRowStep - 80.0f) + kCardBottom;
  card->SetSize(card->Width(), cardHeight);
  if (auto* bg = card->GetChild("bg")) bg->SetSize(card->Width(), cardHeight);
  // Centred and rounded to whole units, but never above kCardMinTop: a card 1120 high on a stage
  // of 1280 would start at 80 and is moved down to 110.
  card->SetXY(std::round((width - card->Width()) * 0.5f),
              std::round(std::max(kCardMinTop, (height - cardHeight) * 0.5f)));
}

}  // namespace huebox
