/*
 * Registers five editor component types, each under a string equal to its class name. Scene data
 * refers to the string, so a renamed class has to keep its old string here.
 */
#include "game/editor/EditorComponents.h"

#include "engine/core/ComponentRegistry.h"
#include "game/editor/DebugCellColor.h"
#include "game/editor/EditorController.h"
#include "game/editor/EditorLaunch.h"
#include "game/editor/EditorProfile.h"
#include "game/editor/TestBG.h"

namespace huebox {

void RegisterEditorComponents() {
  using engine::ComponentRegistry;
  ComponentRegistry::Register<EditorLaunch>("EditorLaunch");
  ComponentRegistry::Register<EditorController>("EditorController");
  ComponentRegistry::Register<EditorProfile>("EditorProfile");
  ComponentRegistry::Register<DebugCellColor>("DebugCellColor");
  ComponentRegistry::Register<TestBG>("TestBG");
}

}  // namespace huebox
