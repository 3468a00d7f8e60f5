// The editor's widgets and overlay on the immediate-mode layer: the file,
// grid and picture controls, the inspector of the selected cell, undo and
// redo, play-test and bot buttons, the list of broken rules, and over the
// grid the selection, the selected monster's patrol and the cells that break
// a rule.
#pragma once

#include "engine/render/ImGuiLayer.h"

namespace Huebox {

class EditorLaunch;

// The panel's width in render pixels; the grid is framed in the rest.
constexpr float kEditorPanelWidth = 420.0f;

void DrawEditorPanel(EditorLaunch& editor, engine::ImGuiLayer& layer);

}  // namespace Huebox
