/*
 * Turns key presses into selection moves, profile edits and commands on EditorLaunch.
 * HandleEditorShortcuts reads the modifiers first, and with Ctrl held it passes the input to
 * HandleCommand and stops, which lets S, O and N carry two meanings. Profile changes are given to
 * EditSelected as small functions that alter the profile they receive.
 */
#include "game/editor/EditorShortcuts.h"

#include "game/editor/EditorLaunch.h"

namespace huebox {

using engine::KeyCode;

void StartPatrol(CellProfile& p, MoveDirections axis) {
  p.ActorType = eActorTypes::MONSTER;
  p.MoveDirection = axis;
  // Only a patrol with both legs at 0 gets the default ones: offsets 0 and 3 stay as they are,
  // while 0 and 0 become 2 and -2.
  if (p.FirstOffset == 0 && p.SecondOffset == 0) {
    p.FirstOffset = 2;
    p.SecondOffset = -2;
  }
  if (p.Speed <= 0.0f) p.Speed = 2.0f;
}

namespace {

void SetKind(EditorLaunch& editor, eActorTypes kind) {
  editor.EditSelected([kind](CellProfile& p) {
    // Choosing the kind the cell already has must not fall through to the reset below, or pressing
    // M on a monster would wipe its patrol.
    if (p.ActorType == kind) return;
    const bool light = p.LightSource;
    p = CellProfile{};
    p.ActorType = kind;
    p.LightSource = light && kind != eActorTypes::NONE;
  });
}

void Nudge(EditorLaunch& editor, int first, int second, float speed) {
  // The amounts are signed and added as they are: key 2 turns a FirstOffset of 2 into 3, and key 5
  // turns a speed of 2 into 1.75. Cells without a monster are left alone.
  editor.EditSelected([=](CellProfile& p) {
    if (p.ActorType != eActorTypes::MONSTER) return;
    p.FirstOffset += first;
    p.SecondOffset += second;
    p.Speed += speed;
  });
}

bool HandleCommand(EditorLaunch& editor, const engine::Input& input, bool shift) {
  // The chain runs at most one command per call, with Z tested first. Shift matters only there,
  // where it turns undo into redo.
  if (input.GetKeyDown(KeyCode::Z)) {
    shift ? editor.Redo() : editor.Undo();
  } else if (input.GetKeyDown(KeyCode::Y)) {
    editor.Redo();
  } else if (input.GetKeyDown(KeyCode::S)) {
    editor.SaveButton.Click();
  } else if (input.GetKeyDown(KeyCode::O)) {
    editor.LoadButton.Click();
  } else if (input.GetKeyDown(KeyCode::N)) {
    editor.NewButton.Click();
  } else {
    return false;
  }
  return true;
}

}  // namespace

void HandleEditorShortcuts(EditorLaunch& editor, const engine::Input& input) {
  const bool ctrl = input.GetKey(KeyCode::LeftControl) || input.GetKey(KeyCode::RightControl);
  const bool shift = input.GetKey(KeyCode::LeftShift) || input.GetKey(KeyCode::RightShift);
  if (ctrl) {
    // The return comes whether or not a command matched, so Ctrl+S saves without also stopping the
    // selected monster.
    HandleCommand(editor, input, shift);
    return;
  }
  if (input.GetKeyDown(KeyCode::LeftArrow)) editor.MoveSelection(-1, 0);
  if (input.GetKeyDown(KeyCode::RightArrow)) editor.MoveSelection(1, 0);
  if (input.GetKeyDown(KeyCode::UpArrow)) editor.MoveSelection(0, 1);
  if (input.GetKeyDown(KeyCode::DownArrow)) editor.MoveSelection(0, -1);
  if (input.GetKeyDown(KeyCode::M)) SetKind(editor, eActorTypes::MONSTER);
  if (input.GetKeyDown(KeyCode::O)) SetKind(editor, eActorTypes::OBSTACLE);
  if (input.GetKeyDown(KeyCode::N) || input.GetKeyDown(KeyCode::Delete)) SetKind(editor, eActorTypes::NONE);
  if (input.GetKeyDown(KeyCode::L)) {
    editor.EditSelected([](CellProfile& p) {
      // An empty cell cannot be lit, which matches SetKind dropping the light for NONE.
      if (p.ActorType != eActorTypes::NONE) p.LightSource = !p.LightSource;
    });
  }
  if (input.GetKeyDown(KeyCode::H)) editor.EditSelected([](CellProfile& p) { StartPatrol(p, MoveDirections::LEFT_RIGHT); });
  if (input.GetKeyDown(KeyCode::V)) editor.EditSelected([](CellProfile& p) { StartPatrol(p, MoveDirections::UP_DOWN); });
  // Offsets and speed are kept, so H or V later resumes with the same legs.
  if (input.GetKeyDown(KeyCode::S)) editor.EditSelected([](CellProfile& p) { p.MoveDirection = MoveDirections::NONE; });
  if (input.GetKeyDown(KeyCode::Alpha1)) Nudge(editor, -1, 0, 0.0f);
  if (input.GetKeyDown(KeyCode::Alpha2)) Nudge(editor, 1, 0, 0.0f);
  if (input.GetKeyDown(KeyCode::Alpha3)) Nudge(editor, 0, -1, 0.0f);
  if (input.GetKeyDown(KeyCode::Alpha4)) Nudge(editor, 0, 1, 0.0f);
  if (input.GetKeyDown(KeyCode::Alpha5)) Nudge(editor, 0, 0, -0.25f);
  if (input.GetKeyDown(KeyCode::Alpha6)) Nudge(editor, 0, 0, 0.25f);
  if (input.GetKeyDown(KeyCode::P)) editor.PlayTest(shift);
  if (input.GetKeyDown(KeyCode::B)) editor.ProveWinnable(shift);
}

}  // namespace huebox
