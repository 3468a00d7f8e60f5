/*
 * Draws one frame of the editor in immediate mode. DrawEditorPanel first paints marks over the
 * grid through the background draw list, then builds one fixed window whose sections read
 * EditorLaunch and call back into it. Nothing is remembered here between frames: the selection,
 * its profile and the list of problems are fetched from EditorLaunch anew. World positions reach
 * the overlay through the camera's WorldToScreenPoint and then ToLayer, while EditorLayout::For
 * decides which share of the screen the window takes.
 */
#include "game/editor/EditorPanel.h"

#include <imgui.h>

#include <algorithm>
#include <set>

#include <fmt/format.h>

#include "engine/core/World.h"
#include "engine/platform/Screen.h"
#include "engine/render/Camera.h"
#include "game/editor/CellPicker.h"
#include "game/editor/DebugCellColor.h"
#include "game/editor/EditorLaunch.h"
#include "game/editor/EditorShortcuts.h"
#include "game/level/stage/StageRules.h"

namespace huebox {

namespace {

// Screen pixels from the lower left to the layer's pixels from the top left.
ImVec2 ToLayer(glm::vec2 screen) {
  // The layer's size can differ from the screen's, so both axes are scaled. With a 2000 x 1000
  // screen on a 1000 x 500 layer, (500, 250) becomes (250, 375): half of each, with y counted from
  // the top. The floor of 1 prevents a division by zero when the screen reports no size.
  const ImVec2 size = ImGui::GetIO().DisplaySize;
  const float sx = size.x / float(std::max(1, engine::Screen::Width()));
  const float sy = size.y / float(std::max(1, engine::Screen::Height()));
  return {screen.x * sx, size.y - screen.y * sy};
}

// Cell centres lie on whole world coordinates, so offsets of 0.5 reach the cell's edges: cell (3,
// 4) with dx and dy of -0.5 gives the world point (2.5, 3.5).
ImVec2 CellCorner(const engine::Camera& camera, GridPosition cell, float dx, float dy) {
  const glm::vec3 p = camera.WorldToScreenPoint({float(cell.x) + dx, float(cell.y) + dy, kPickPlaneZ});
  return ToLayer({p.x, p.y});
}

void OutlineCell(ImDrawList& draw, const engine::Camera& camera, GridPosition cell, ImU32 color, float thickness) {
  // The corners run round the square in order. Swapping two of them would make the outline cross
  // itself; the closing edge comes from the true passed to AddPolyline.
  const ImVec2 corners[4] = {CellCorner(camera, cell, -0.5f, -0.5f), CellCorner(camera, cell, 0.5f, -0.5f),
                             CellCorner(camera, cell, 0.5f, 0.5f), CellCorner(camera, cell, -0.5f, 0.5f)};
  draw.AddPolyline(corners, 4, color, true, thickness);
}

// Marks the cells PatrolCells yields with dots and draws each leg from the offsets, so an edit in
// the inspector or by key is visible on the grid. Anything but a monster with an axis draws
// nothing.
void DrawPatrol(ImDrawList& draw, const engine::Camera& camera, GridPosition at, const CellProfile& p) {
  if (p.ActorType != eActorTypes::MONSTER || p.MoveDirection == MoveDirections::NONE) return;
  // The values are matched to MonsterConfig's fields by position, so a change in the order of
  // those fields must be followed here.
  MonsterConfig m{at.x, at.y, p.MoveDirection, p.Speed, p.FirstOffset, p.SecondOffset, p.LightSource};
  const auto cells = PatrolCells(m);
  const ImU32 path = IM_COL32(255, 140, 40, 255);
  for (const GridPosition& c : cells) {
    if (c == at) continue;
    const ImVec2 centre = ToLayer(CellOnScreen(camera, c));
    draw.AddCircleFilled(centre, 5.0f, path);
  }
  // A leg ends offset cells from the monster along its axis: at (5, 7) with LEFT_RIGHT, offsets 2
  // and -2 end at (7, 7) and (3, 7). An offset of 0 is skipped because its end would be the
  // monster's own cell.
  const auto leg = [&](int offset) {
    if (offset == 0) return;
    const GridPosition end = p.MoveDirection == MoveDirections::LEFT_RIGHT ? GridPosition{at.x + offset, at.y}
                                                                          : GridPosition{at.x, at.y + offset};
    draw.AddLine(ToLayer(CellOnScreen(camera, at)), ToLayer(CellOnScreen(camera, end)), path, 4.0f);
    OutlineCell(draw, camera, end, path, 3.0f);
  };
  leg(p.FirstOffset);
  leg(p.SecondOffset);
}

ImU32 ToImColor(const engine::Color& c) {
  // Adding 0.5 before the cut to int rounds to the nearest step: 0.92 gives 235.1 and so 235. The
  // clamp keeps a channel within 0 to 255, since a larger value would spill into its neighbours in
  // the packed colour.
  const auto byte = [](float v) { return int(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); };
  return IM_COL32(byte(c.r), byte(c.g), byte(c.b), byte(c.a));
}

// A solid square over every marked object's position and scale.
void DrawMarkedObjects(ImDrawList& draw, const engine::Camera& camera) {
  auto* world = engine::World::CurrentOrNull();
  if (!world) return;
  for (const DebugCellColor* mark : world->FindObjectsOfType<DebugCellColor>()) {
    const engine::Transform& node = mark->GetSceneObject().GetTransform();
    const glm::vec3 p = node.Position();
    // Half the world scale reaches from the centre to each side; rotation is not taken into
    // account. The corners are projected at kPickPlaneZ instead of the object's own depth, so that
    // the squares line up with the cell outlines.
    const glm::vec3 half = node.LossyScale() * 0.5f;
    const auto corner = [&](float dx, float dy) {
      const glm::vec3 s = camera.WorldToScreenPoint({p.x + dx, p.y + dy, kPickPlaneZ});
      return ToLayer({s.x, s.y});
    };
    const ImVec2 quad[4] = {corner(-half.x, -half.y), corner(half.x, -half.y), corner(half.x, half.y),
                            corner(-half.x, half.y)};
    draw.AddConvexPolyFilled(quad, 4, ToImColor(mark->color));
  }
}

// On monsters placed from a picture, the picture's pixel: the tile each shows.
void DrawPictureTiles(ImDrawList& draw, const engine::Camera& camera, const EditorLaunch& editor) {
  const EditorController* grid = editor.Controller();
  // A pixel width of 0 is treated as having no picture, which spares the walk over the monsters.
  if (!grid || grid->PixelSize().x == 0) return;
  for (const MonsterConfig& m : editor.Document().Stage().MonsterConfigs) {
    if (!grid->HasPixel(m.X, m.Y)) continue;
    const GridPosition cell{m.X, m.Y};
    // The tile covers the middle 0.6 of the cell. The first corner has the larger world y because
    // y points up in the world and down in the layer, and AddRectFilled takes the upper left
    // corner first.
    draw.AddRectFilled(CellCorner(camera, cell, -0.3f, 0.3f), CellCorner(camera, cell, 0.3f, -0.3f),
                       ToImColor(grid->GetPixel(m.X, m.Y)));
  }
}

// Later shapes cover earlier ones, so the order matters: marked squares, picture tiles, red
// outlines of broken cells, then the selection with its patrol on top. The background list lies
// behind ImGui's windows, so the panel hides whatever falls beneath it.
void DrawOverlay(EditorLaunch& editor) {
  const engine::Camera* camera = engine::Camera::Main();
  if (!camera) return;
  ImDrawList& draw = *ImGui::GetBackgroundDrawList();
  DrawMarkedObjects(draw, *camera);
  DrawPictureTiles(draw, *camera, editor);
  std::set<std::pair<int, int>> broken;
  for (const StageProblem& p : editor.Problems()) {
    // Several problems may name the same cell. The insert succeeds only for the first of them, so
    // each cell is outlined once; a problem without a cell appears only in the panel's list.
    if (p.cell && broken.insert({p.cell->x, p.cell->y}).second) {
      OutlineCell(draw, *camera, *p.cell, IM_COL32(255, 60, 60, 255), 2.0f);
    }
  }
  if (const auto selected = editor.Selection()) {
    DrawPatrol(draw, *camera, *selected, editor.SelectedProfile());
    OutlineCell(draw, *camera, *selected, IM_COL32(255, 255, 255, 255), 3.0f);
  }
}

bool TextField(EditorTextInput& input, float width = -1.0f) {
  char buffer[512];
  // InputText edits a fixed buffer, so at most 511 bytes are copied and one is kept for the
  // terminator. The string itself is written only when the widget reports a change.
  const std::size_t n = std::min(input.text.size(), sizeof(buffer) - 1);
  std::copy_n(input.text.data(), n, buffer);
  buffer[n] = '\0';
  ImGui::SetNextItemWidth(width);
  const bool changed = ImGui::InputText(input.label.c_str(), buffer, sizeof(buffer));
  if (changed) input.text = buffer;
  return changed;
}

void Button(const EditorButton& button) {
  // Going through Click gives a mouse press the same path as the Ctrl shortcuts for save, load and
  // new.
  if (ImGui::Button(button.label.c_str())) button.Click();
}

void FileSection(EditorLaunch& editor) {
  TextField(editor.FileInput, 250.0f);
  Button(editor.LoadButton);
  ImGui::SameLine();
  Button(editor.SaveButton);
  ImGui::SameLine();
  ImGui::TextDisabled("%s", editor.Document().Modified() ? "(edited)" : "");
  ImGui::Separator();
  TextField(editor.WidthInput, 60.0f);
  ImGui::SameLine();
  TextField(editor.HeightInput, 60.0f);
  ImGui::SameLine();
  Button(editor.NewButton);
  ImGui::Separator();
  TextField(editor.PictureInput, 250.0f);
  TextField(editor.OffsetXInput, 50.0f);
  ImGui::SameLine();
  TextField(editor.OffsetYInput, 50.0f);
  ImGui::SameLine();
  TextField(editor.MipmapInput, 40.0f);
  ImGui::SameLine();
  Button(editor.ImportButton);
}

void InspectorSection(EditorLaunch& editor) {
  const auto selected = editor.Selection();
  if (!selected) {
    ImGui::TextDisabled("Click a cell to select it");
    return;
  }
  ImGui::Text("Cell %d,%d", selected->x, selected->y);
  // The widgets below change this copy, not the stage. The comparison at the end of the section
  // decides whether it is handed back as an edit.
  CellProfile p = editor.SelectedProfile();
  int type = int(p.ActorType);
  ImGui::RadioButton("Nothing", &type, int(eActorTypes::NONE));
  ImGui::SameLine();
  ImGui::RadioButton("Monster", &type, int(eActorTypes::MONSTER));
  ImGui::SameLine();
  ImGui::RadioButton("Obstacle", &type, int(eActorTypes::OBSTACLE));
  // A new kind starts from a default profile, so a monster's patrol does not linger on an
  // obstacle. Only the light carries over, and an empty cell loses that too. SetKind applies the
  // same rule for the keys.
  if (type != int(p.ActorType)) {
    const bool light = p.LightSource;
    p = CellProfile{};
    p.ActorType = eActorTypes(type);
    p.LightSource = light && p.ActorType != eActorTypes::NONE;
  }
  if (p.ActorType != eActorTypes::NONE) ImGui::Checkbox("LightSource", &p.LightSource);
  if (p.ActorType == eActorTypes::MONSTER) {
    int axis = int(p.MoveDirection);
    ImGui::RadioButton("Still", &axis, int(MoveDirections::NONE));
    ImGui::SameLine();
    ImGui::RadioButton("LEFT_RIGHT", &axis, int(MoveDirections::LEFT_RIGHT));
    ImGui::SameLine();
    ImGui::RadioButton("UP_DOWN", &axis, int(MoveDirections::UP_DOWN));
    // Choosing an axis goes through StartPatrol, which fills in missing legs and speed. Still
    // changes the axis alone, so the offsets and speed are there again when the patrol is turned
    // back on.
    if (axis != int(p.MoveDirection)) {
      if (axis == int(MoveDirections::NONE)) {
        p.MoveDirection = MoveDirections::NONE;
      } else {
        StartPatrol(p, MoveDirections(axis));
      }
    }
    ImGui::SetNextItemWidth(140.0f);
    // Typed numbers count once Enter is pressed (one undo step), the - and + buttons at once.
    const ImGuiInputTextFlags typed = ImGuiInputTextFlags_EnterReturnsTrue;
    ImGui::InputFloat("Speed", &p.Speed, 0.25f, 1.0f, "%.2f", typed);
    ImGui::SetNextItemWidth(140.0f);
    ImGui::InputInt("FirstOffset", &p.FirstOffset, 1, 5, typed);
    ImGui::SetNextItemWidth(140.0f);
    ImGui::InputInt("SecondOffset", &p.SecondOffset, 1, 5, typed);
  }
  // This section runs on every frame, so the profile is passed to EditSelected only if a widget
  // changed it.
  if (!(p == editor.SelectedProfile())) editor.EditSelected([&p](CellProfile& q) { q = p; });
}

void PlaySection(EditorLaunch& editor) {
  if (ImGui::Button("Undo")) editor.Undo();
  ImGui::SameLine();
  if (ImGui::Button("Redo")) editor.Redo();
  ImGui::SameLine();
  if (ImGui::Button("Play lit")) editor.PlayTest(false);
  ImGui::SameLine();
  if (ImGui::Button("Play dark")) editor.PlayTest(true);
  // The false asks for the lit level, as it does for PlayTest above; the dark proof is reached
  // with Shift+B.
  if (ImGui::Button(editor.BotRunning() ? "Bot playing..." : "Prove winnable")) editor.ProveWinnable(false);
  if (const auto& r = editor.LastBotResult()) {
    ImGui::SameLine();
    ImGui::TextColored(r->won ? ImVec4(0.4f, 1.0f, 0.4f, 1.0f) : ImVec4(1.0f, 0.4f, 0.4f, 1.0f),
                       "%s: %d attempts, %d swipes, %.1f s", r->won ? "won" : "lost", r->attempts, r->swipes,
                       r->simSeconds);
  }
}

void ProblemSection(EditorLaunch& editor) {
  const auto problems = editor.Problems();
  if (problems.empty()) {
    ImGui::TextColored(ImVec4(0.4f, 1.0f, 0.4f, 1.0f), "The stage keeps every rule");
    return;
  }
  ImGui::TextColored(ImVec4(1.0f, 0.5f, 0.4f, 1.0f), "%d broken rules (saved as a draft):", int(problems.size()));
  // The list stops at 12 rows while the heading gives the full count: with 30 problems it says 30
  // and shows the first 12.
  for (std::size_t i = 0; i < problems.size() && i < 12; ++i) {
    const std::string line = problems[i].ToString();
    // ImGui identifies a row by its label, so the index after ## keeps two problems with the same
    // text apart without being displayed. Clicking a row selects its cell if the problem has one.
    if (ImGui::Selectable(fmt::format("{}##p{}", line, i).c_str()) && problems[i].cell) editor.Select(*problems[i].cell);
  }
}

}  // namespace

EditorLayout EditorLayout::For(int screenWidth, int screenHeight) {
  EditorLayout layout;
  // Without a usable size the default layout stands, with the grid on the whole screen and an
  // empty panel. This also guards the divisions below.
  if (screenWidth <= 0 || screenHeight <= 0) return layout;
  if (screenWidth >= screenHeight) {
    // The panel keeps its fixed width until that would exceed half the screen, which happens below
    // 840 pixels: 1280 wide gives 420 / 1280, about 0.33, and 800 wide gives 0.5.
    const float panel = std::min(kEditorPanelWidth, float(screenWidth) * 0.5f) / float(screenWidth);
    layout.grid = {0.0f, 0.0f, 1.0f - panel, 1.0f};
    layout.panel = {1.0f - panel, 0.0f, panel, 1.0f};
  } else {
    const float panel = 0.45f;
    layout.grid = {0.0f, panel, 1.0f, 1.0f - panel};
    layout.panel = {0.0f, 0.0f, 1.0f, panel};
  }
  return layout;
}

void DrawEditorPanel(EditorLaunch& editor, engine::ImGuiLayer& layer) {
  DrawOverlay(editor);
  const ImVec2 size = ImGui::GetIO().DisplaySize;
  // The rectangle is in shares, so it can be computed from screen pixels and multiplied by the
  // layer's size. On a tall screen y is 0 and the height 0.45, which puts the window's top at 0.55
  // of the layer's height.
  const glm::vec4 panel = EditorLayout::For(engine::Screen::Width(), engine::Screen::Height()).panel;
  // Shares from the lower left to the layer's pixels from the top left.
  ImGui::SetNextWindowPos({panel.x * size.x, (1.0f - panel.y - panel.w) * size.y});
  ImGui::SetNextWindowSize({panel.z * size.x, panel.w * size.y});
  ImGui::PushFont(layer.Font(16.0f));
  const ImGuiWindowFlags flags = ImGuiWindowFlags_NoMove | ImGuiWindowFlags_NoResize | ImGuiWindowFlags_NoCollapse;
  // ImGui takes the window's identity from the part starting at ###, so the title can follow the
  // stage's name and size while the window stays the same one.
  if (ImGui::Begin(fmt::format("Stage {} ({} x {})###stage", editor.Document().Name(), editor.Document().Width(),
                               editor.Document().Height())
                       .c_str(),
                   nullptr, flags)) {
    FileSection(editor);
    ImGui::Separator();
    InspectorSection(editor);
    ImGui::Separator();
    PlaySection(editor);
    ImGui::Separator();
    ProblemSection(editor);
    ImGui::Separator();
    // The status goes through "%s" so that a percent sign in it is printed and not read as a
    // format.
    ImGui::TextWrapped("%s", editor.Status().c_str());
    ImGui::PushStyleColor(ImGuiCol_Text, ImGui::GetStyleColorVec4(ImGuiCol_TextDisabled));
    ImGui::TextWrapped("Keys: arrows select, M/O/N monster/obstacle/nothing, L light, H/V/S patrol, 1-4 legs, "
                       "5/6 speed, Ctrl+Z/Y undo/redo, Ctrl+S save, P play (Shift: dark), B bot");
    ImGui::PopStyleColor();
  }
  // End must be called whatever Begin returned, so it stands outside the if. The font pushed
  // before Begin is popped after it.
  ImGui::End();
  ImGui::PopFont();
}

}  // namespace huebox
