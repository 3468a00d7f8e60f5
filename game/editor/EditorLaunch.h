// The editor's control panel, the component that runs the editor scene: its
// buttons and text inputs (drawn on the renderer's immediate-mode layer), the
// one grid controller at a time, the material per colour of the cell shader,
// and the stage being edited with its file, selection, undo, checks,
// play-tests and bot runs.
#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/WeakRef.h"
#include "engine/render/Color.h"
#include "engine/render/ImGuiLayer.h"
#include "engine/render/Material.h"
#include "engine/render/Shader.h"
#include "framework/core/MonoExtension.h"
#include "game/editor/EditorController.h"
#include "game/level/ColorMaterialCache.h"
#include "game/editor/GameRun.h"
#include "game/editor/StageDocument.h"

namespace huebox {

// A button placed in the editor scene.
struct EditorButton {
  std::string label;
  std::function<void()> onClick;
  void Click() const {
    if (onClick) onClick();
  }
};

// A text input placed in the editor scene.
struct EditorTextInput {
  std::string label;
  std::string text;
};

class EditorLaunch : public TamberGameFramework::MonoExtension {
 public:
  static constexpr int kDefaultSize = 13;
  static constexpr int kMinSize = 3;
  static constexpr int kMaxSize = 64;
  static constexpr float kMaxSpeed = 100.0f;  // cells per second

  EditorButton LoadButton{"Load", {}}, SaveButton{"Save", {}}, NewButton{"New", {}}, ImportButton{"Import", {}};
  EditorTextInput WidthInput{"Width", {}}, HeightInput{"Height", {}}, OffsetXInput{"Offset X", {}},
      OffsetYInput{"Offset Y", {}}, MipmapInput{"Mipmap", {}};
  // The stage file that Load reads and Save writes, and the picture Import reads.
  EditorTextInput FileInput{"Stage file", {}}, PictureInput{"Picture", {}};

  // A stage file the launcher opens at its start instead of a new grid, and
  // the game that play-tests and bot runs start (the app sets them).
  static void OpenOnStart(std::optional<std::filesystem::path> file);
  static void UseGame(std::filesystem::path game);
  static void SelectOnStart(std::optional<GridPosition> cell);
  // A picture imported once the grid is set up (the Import button with that picture).
  static void ImportOnStart(std::optional<std::string> picture);

  // The integer in text, or 13 when it is none; kept within 3 to 64 cells.
  static int SizeFromText(const std::string& text);
  // The integer in text, or fallback when it is none.
  static int IntFromText(const std::string& text, int fallback);
  engine::MaterialPtr MaterialFromColor(const engine::Color& c, bool withLight);
  std::size_t CachedMaterialCount() const { return colorMaterialMap.Size(); }
  EditorController* Controller() const { return controller.Get(); }

  void OnNew();
  void OnLoad();
  void OnSave();
  void OnImport();

  // --- editing ---
  const StageDocument& Document() const { return document; }
  std::optional<GridPosition> Selection() const { return selection; }
  void Select(std::optional<GridPosition> cell);
  void MoveSelection(int dx, int dy);
  CellProfile SelectedProfile() const;
  // Applies change to the selected cell's profile as one undoable edit.
  bool EditSelected(const std::function<void(CellProfile&)>& change);
  void Undo();
  void Redo();
  // Opens a stage file (grid size from its name unless given) / saves to one.
  bool Open(const std::filesystem::path& file, std::optional<glm::ivec2> size = std::nullopt);
  bool SaveTo(const std::filesystem::path& file);
  // Mip level mipmap of the picture onto the grid, at the controller's target starts.
  bool Import(const std::string& texPath, int mipmap);
  std::vector<StageProblem> Problems() const { return document.Problems(); }

  // --- playing ---
  void PlayTest(bool dark);
  void ProveWinnable(bool dark);
  bool BotRunning() const { return botRunning; }
  const std::optional<LevelResult>& LastBotResult() const { return botResult; }
  double LastBotSeconds() const { return botSeconds; }

  const std::string& Status() const { return status; }
  void SetStatus(std::string text);

 protected:
  void OnAwake() override;
  void OnStart() override;
  void OnRelease() override;
  void Update() override;

 private:
  void ReplaceController(int width, int height);
  // New and Load drop unsaved edits only when pressed a second time in a row.
  bool ConfirmDiscard(const char* action);
  void ShowDocument();
  void PollRuns();
  void HandlePointer();
  engine::ImGuiLayer* Layer() const;

  engine::WeakRef<EditorController> controller;
  ColorMaterialCache colorMaterialMap;

  StageDocument document;
  std::optional<GridPosition> selection;
  bool pendingShow = false;
  std::optional<std::string> pendingImport;  // the grid shows the document once the controller is set up
  std::string status;
  std::optional<engine::ImGuiLayer::HookId> hook;
  GameRun playRun, botRun;
  bool playing = false;
  std::string discardAsked;
  glm::ivec2 framedScreen{0, 0};
  bool botRunning = false;
  std::optional<LevelResult> botResult;
  double botSeconds = 0.0;
};

}  // namespace huebox
