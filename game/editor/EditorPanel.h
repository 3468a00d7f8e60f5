// The editor's widgets and overlay on the immediate-mode layer: the file,
// grid and picture controls, the inspector of the selected cell, undo and
// redo, play-test and bot buttons, the list of broken rules, and over the
// grid the selection, the selected monster's patrol and the cells that break
// a rule.
#pragma once

#include <glm/glm.hpp>

#include "engine/render/ImGuiLayer.h"

namespace huebox {

class EditorLaunch;

// The panel's width beside the grid on a wide screen, in pixels.
constexpr float kEditorPanelWidth = 420.0f;

// Where the panel and the grid's view go on a screen: beside each other on a
// wide screen (the panel on the right), one above the other on a tall one
// (the panel below). Rects are x, y, width, height as shares of the screen,
// from the lower left.
struct EditorLayout {
  glm::vec4 grid{0.0f, 0.0f, 1.0f, 1.0f};
  glm::vec4 panel{0.0f, 0.0f, 0.0f, 0.0f};
  static EditorLayout For(int screenWidth, int screenHeight);
};

void DrawEditorPanel(EditorLaunch& editor, engine::ImGuiLayer& layer);

}  // namespace huebox
