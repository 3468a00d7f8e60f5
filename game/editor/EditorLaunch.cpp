/*
 * Keeps the stage being edited in one document and makes the grid, the status text and the game
 * runs follow it. Edits, undo, redo and imports change the document, and ShowDocument then copies
 * it onto the cells of the current controller. Opening or starting a stage replaces the document
 * first and the controller after it. A new controller has no profiles until its set-up has run, so
 * showing the stage and importing a start picture wait for Update. Update also polls the play-test
 * and the bot, which run as separate games beside the editor.
 */
#include "game/editor/EditorLaunch.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <utility>

#include <fmt/format.h>

#include "engine/core/ContentFiles.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/platform/Screen.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSystem.h"
#include "game/editor/CellPicker.h"
#include "game/editor/EditorCamera.h"
#include "game/editor/EditorPanel.h"
#include "game/editor/EditorShortcuts.h"
#include "game/editor/PictureImport.h"
#include "game/editor/StageFiles.h"
#include "game/level/CellActor.h"
#include "game/level/LevelServices.h"

namespace huebox {

namespace {

// A function static, so the start value can be set before any launcher exists; OnStart reads it.
std::optional<std::filesystem::path>& StartFile() {
  static std::optional<std::filesystem::path> file;
  return file;
}

std::optional<GridPosition>& StartSelection() {
  static std::optional<GridPosition> cell;
  return cell;
}

std::optional<std::string>& StartImport() {
  static std::optional<std::string> picture;
  return picture;
}

std::filesystem::path& GamePath() {
  static std::filesystem::path game = GameRun::GameBesideMe();
  return game;
}

// The part of a stage that the grid can show: actors on interior cells.
std::shared_ptr<const StageConfig> ShownPart(const StageDocument& document) {
  // The document itself is left alone, so actors outside the interior are not shown but are still
  // there when the stage is saved.
  auto shown = std::make_shared<StageConfig>();
  const StageShape shape = StageShape::OfSize(document.Width(), document.Height());
  for (const auto& m : document.Stage().MonsterConfigs) {
    if (InInterior(shape, m.X, m.Y)) shown->MonsterConfigs.push_back(m);
  }
  for (const auto& o : document.Stage().ObstacleConfigs) {
    if (InInterior(shape, o.X, o.Y)) shown->ObstacleConfigs.push_back(o);
  }
  return shown;
}

}  // namespace

void EditorLaunch::OpenOnStart(std::optional<std::filesystem::path> file) { StartFile() = std::move(file); }
void EditorLaunch::UseGame(std::filesystem::path game) { GamePath() = std::move(game); }
void EditorLaunch::SelectOnStart(std::optional<GridPosition> cell) { StartSelection() = cell; }
void EditorLaunch::ImportOnStart(std::optional<std::string> picture) { StartImport() = std::move(picture); }

// Spaces at both ends are dropped and the rest must be a number right to its end: " 7 " gives 7,
// while "12a", "+5", an empty text or a number too large for int give the fallback.
int EditorLaunch::IntFromText(const std::string& text, int fallback) {
  int value = 0;
  const char* first = text.data();
  const char* last = text.data() + text.size();
  while (first < last && *first == ' ') ++first;
  while (last > first && last[-1] == ' ') --last;
  const auto [end, error] = std::from_chars(first, last, value);
  if (error != std::errc() || end != last || first == last) return fallback;
  return value;
}

// So "100" gives 64, "-5" gives 3 and "abc" gives 13.
int EditorLaunch::SizeFromText(const std::string& text) {
  return std::clamp(IntFromText(text, kDefaultSize), kMinSize, kMaxSize);
}

// The light flag is ignored: the colour alone picks the material from the cache.
engine::MaterialPtr EditorLaunch::MaterialFromColor(const engine::Color& c, bool /*withLight*/) {
  return colorMaterialMap.Get(c);
}

// OnStart may call OnNew, which reads the width and height texts, so they are filled in here.
void EditorLaunch::OnAwake() {
  LoadButton.onClick = [this] { OnLoad(); };
  SaveButton.onClick = [this] { OnSave(); };
  NewButton.onClick = [this] { OnNew(); };
  ImportButton.onClick = [this] { OnImport(); };
  // Whole strings moved in: GCC 12 warns falsely about assigning short literals.
  WidthInput.text = std::string("13");
  HeightInput.text = std::string("13");
  OffsetXInput.text = std::string("0");
  OffsetYInput.text = std::string("0");
  MipmapInput.text = std::string("0");
}

void EditorLaunch::OnStart() {
  if (engine::ImGuiLayer* layer = Layer()) {
    // The hook captures this, so OnRelease has to remove it before the launcher goes away.
    hook = layer->AddDrawHook([this](engine::ImGuiLayer& l) { DrawEditorPanel(*this, l); });
  }
  const auto file = StartFile();
  if (!file || !Open(*file)) OnNew();
  if (file) FileInput.text = file->string();
  // Comes after the stage is in place, because ReplaceController clears the selection and Select
  // checks the cell against the stage's size.
  Select(StartSelection());
  // Left for Update, since the new controller may not have its cells yet.
  pendingImport = StartImport();
}

void EditorLaunch::OnRelease() {
  if (hook) {
    if (engine::ImGuiLayer* layer = Layer()) layer->RemoveDrawHook(*hook);
    hook.reset();
  }
  if (EditorController* c = controller.Get()) {
    c->Cleanup();
    engine::SceneObject::Destroy(&c->GetSceneObject());
  }
  colorMaterialMap.Clear();
  MonoExtension::OnRelease();
}

engine::ImGuiLayer* EditorLaunch::Layer() const {
  auto* world = engine::World::CurrentOrNull();
  return world ? &world->GetOrAddSystem<engine::RenderSystem>().GetImGuiLayer() : nullptr;
}

// Callers put the new stage in document first, because its name and the part the grid can show are
// read from it here. The old grid is cleaned up before the new one is made, and the selection is
// dropped since it may lie outside the new size.
void EditorLaunch::ReplaceController(int width, int height) {
  if (EditorController* old = controller.Get()) {
    old->Cleanup();
    engine::SceneObject::Destroy(&old->GetSceneObject());
  }
  engine::SceneObject* holder = GetSceneObject().GetWorld().CreateObject("EditorController");
  auto* next = holder->AddComponent<EditorController>();
  next->SetLauncher(this);
  next->SetDimentions(width, height);
  next->SetExtraId(document.Name());
  next->SetStage(ShownPart(document));
  if (auto* scene = FindLevelServices(GetSceneObject().GetWorld())) next->SetParentScene(scene);
  controller = engine::WeakRef<EditorController>(next);
  pendingShow = true;
  selection.reset();
}

// The refused action is remembered by its name. With unsaved edits, New followed by Load asks both
// times, and Load pressed once more then goes through. A save clears the memory.
bool EditorLaunch::ConfirmDiscard(const char* action) {
  if (!document.Modified() || discardAsked == action) {
    discardAsked.clear();
    return true;
  }
  discardAsked = action;
  SetStatus(fmt::format("The stage has unsaved edits: {} again to drop them, or Save first", action));
  return false;
}

void EditorLaunch::OnNew() {
  if (!ConfirmDiscard("New")) return;
  const int width = SizeFromText(WidthInput.text);
  const int height = SizeFromText(HeightInput.text);
  // Both sizes are padded to two digits, so a 9 x 13 grid is named Stage_0913_New1.
  document = StageDocument(width, height, fmt::format("Stage_{:02}{:02}_New1", width, height));
  ReplaceController(width, height);
  SetStatus(fmt::format("New {} x {} grid", width, height));
}

void EditorLaunch::OnLoad() {
  if (FileInput.text.empty()) {
    SetStatus("Type the stage file to load");
    return;
  }
  if (!ConfirmDiscard("Load")) return;
  Open(FileInput.text, glm::ivec2(SizeFromText(WidthInput.text), SizeFromText(HeightInput.text)));
}

bool EditorLaunch::Open(const std::filesystem::path& file, std::optional<glm::ivec2> size) {
  std::string error;
  // The name's size comes first; the inputs' only for names that say none.
  auto loaded = LoadStageFile(file, std::nullopt, &error);
  if (!loaded && size) loaded = LoadStageFile(file, size, &error);
  if (!loaded) {
    SetStatus(fmt::format("Cannot load: {}", error));
    return false;
  }
  // Nothing is replaced until a load has succeeded, so a bad file leaves the current stage and
  // grid as they were.
  document = std::move(*loaded);
  WidthInput.text = std::to_string(document.Width());
  HeightInput.text = std::to_string(document.Height());
  FileInput.text = file.string();
  ReplaceController(document.Width(), document.Height());
  SetStatus(fmt::format("Loaded {} ({} x {})", file.string(), document.Width(), document.Height()));
  return true;
}

void EditorLaunch::OnSave() {
  if (FileInput.text.empty()) FileInput.text = document.Name() + ".json";
  SaveTo(FileInput.text);
}

bool EditorLaunch::SaveTo(const std::filesystem::path& file) {
  discardAsked.clear();
  // A stage's name gives its grid size when it is read again: the two must agree.
  if (const auto shape = StageShape::FromName(StageNameOf(file));
      shape && (shape->width != document.Width() || shape->height != document.Height())) {
    // A name that states no size never gets here. One that says 13 x 13 for a 9 x 13 grid is
    // refused before the file is written.
    SetStatus(fmt::format("Not saved: the name {} is for a {} x {} grid and this one is {} x {}", StageNameOf(file),
                          shape->width, shape->height, document.Width(), document.Height()));
    return false;
  }
  std::string error;
  if (!SaveStageFile(file, document.Stage(), &error)) {
    SetStatus(fmt::format("Cannot save: {}", error));
    return false;
  }
  document.SetName(StageNameOf(file));
  document.MarkSaved();
  // Broken rules do not stop a save, so unfinished work can be kept; the status just counts them.
  const auto problems = document.Problems();
  SetStatus(problems.empty() ? fmt::format("Saved {}", file.string())
                             : fmt::format("Saved {} as a draft: {} broken rules", file.string(), problems.size()));
  return true;
}

void EditorLaunch::OnImport() {
  EditorController* c = controller.Get();
  if (!c || PictureInput.text.empty()) {
    SetStatus("Type the picture (PNG) to import");
    return;
  }
  // The offsets go in before the import because LoadPixels copies them. An offset of 2 puts the
  // first shown picture column on cell column 2.
  c->SetTargetStarts({IntFromText(OffsetXInput.text, 0), IntFromText(OffsetYInput.text, 0)});
  c->ImportFromTex(PictureInput.text, std::clamp(IntFromText(MipmapInput.text, 0), 0, 16));
}

bool EditorLaunch::Import(const std::string& texPath, int mipmap) {
  EditorController* c = controller.Get();
  if (!c || !c->LoadPixels(texPath, mipmap)) {
    SetStatus(fmt::format("Cannot import: no picture (or no such mip level) at {}", texPath));
    return false;
  }
  // The picture goes into the document, and ShowDocument then brings the cells in line with it.
  const int placed = ImportPicture(*c, document);
  SetStatus(fmt::format("Imported {}: {} monsters", texPath, placed));
  ShowDocument();
  return true;
}

void EditorLaunch::Select(std::optional<GridPosition> cell) {
  // A cell outside the interior clears the selection rather than keeping the old one.
  if (cell && !InInterior(StageShape::OfSize(document.Width(), document.Height()), cell->x, cell->y)) cell.reset();
  selection = cell;
}

void EditorLaunch::MoveSelection(int dx, int dy) {
  // Without a selection the step starts from the middle: (6, 6) on a 13 x 13 grid, so a step of +1
  // in x selects (7, 6). The clamp below keeps the result within 1 to 11 there, and it needs sizes
  // of at least 3 to have a valid range.
  const GridPosition from = selection.value_or(GridPosition{document.Width() / 2, document.Height() / 2});
  const GridPosition to{std::clamp(from.x + dx, 1, document.Width() - 2), std::clamp(from.y + dy, 1, document.Height() - 2)};
  Select(to);
}

CellProfile EditorLaunch::SelectedProfile() const { return selection ? document.ProfileAt(*selection) : CellProfile{}; }

// The change works on a copy, which is brought into range before it reaches the document. The
// result is false without a selection or when the document does not take the profile, and the
// cells are then left as they are.
bool EditorLaunch::EditSelected(const std::function<void(CellProfile&)>& change) {
  if (!selection) return false;
  CellProfile profile = document.ProfileAt(*selection);
  change(profile);
  if (profile.ActorType != eActorTypes::MONSTER) profile.MoveDirection = MoveDirections::NONE;
  // Clamping alone would let NaN through, hence the finite check: 250 becomes 100, while NaN and
  // infinity become 0.
  profile.Speed = std::isfinite(profile.Speed) ? std::clamp(profile.Speed, 0.0f, kMaxSpeed) : 0.0f;
  profile.FirstOffset = std::clamp(profile.FirstOffset, -kMaxSize, kMaxSize);
  profile.SecondOffset = std::clamp(profile.SecondOffset, -kMaxSize, kMaxSize);
  if (!document.SetProfile(*selection, profile)) return false;
  ShowDocument();
  return true;
}

void EditorLaunch::Undo() {
  if (document.Undo()) ShowDocument();
}

void EditorLaunch::Redo() {
  if (document.Redo()) ShowDocument();
}

// Copies the whole document onto the cells, so edits, undo, redo and imports share one path. Until
// the controller has profiles it only sets pendingShow, and Update tries again.
void EditorLaunch::ShowDocument() {
  EditorController* c = controller.Get();
  if (!c || c->Profiles().empty()) {
    pendingShow = true;
    return;
  }
  pendingShow = false;
  for (CellActor* cell : c->Cells()) {
    if (auto* profile = cell->GetSceneObject().GetComponent<EditorProfile>()) {
      profile->SetProfile(document.ProfileAt(cell->GridPosition));
    }
  }
}

void EditorLaunch::SetStatus(std::string text) {
  engine::Debug::Log(fmt::format("#EditorLaunch, {}", text));
  status = std::move(text);
}

void EditorLaunch::PlayTest(bool dark) {
  if (playRun.Running()) {
    SetStatus("A play-test is already running");
    return;
  }
  std::string error;
  // The request takes the stage from the document, not from its file, so unsaved edits are played
  // too.
  const GameRunRequest request{document.Width(), document.Height(), document.Stage(), dark, false, 5,
                               GamePath(),       engine::ContentRoot()};
  if (!playRun.Start(request, &error)) {
    SetStatus(fmt::format("Cannot play-test: {}", error));
    return;
  }
  playing = true;
  SetStatus(fmt::format("Play-testing {} in the game; close its window to come back", dark ? "dark" : "lit"));
}

void EditorLaunch::ProveWinnable(bool dark) {
  if (botRunning) return;
  std::string error;
  const GameRunRequest request{document.Width(), document.Height(), document.Stage(), dark, true, 5,
                               GamePath(),       engine::ContentRoot()};
  if (!botRun.Start(request, &error)) {
    SetStatus(fmt::format("Cannot run the bot: {}", error));
    return;
  }
  botRunning = true;
  // Dropped only once the new run has started, so a failed start keeps the earlier result.
  botResult.reset();
  SetStatus("The bot is playing the stage...");
}

void EditorLaunch::PollRuns() {
  // The flag stays set until a poll sees that the game has ended, so each end is reported once.
  if (playing && !playRun.Running()) {
    playing = false;
    const int code = playRun.ExitCode().value_or(0);
    SetStatus(code == 0 ? std::string("Back from the play-test")
                        : fmt::format("Back from the play-test (the game ended with exit code {})", code));
  }
  // Past this line the bot's game has just ended, and its result and time can be collected.
  if (!botRunning || botRun.Running()) return;
  botRunning = false;
  botResult = botRun.Result();
  botSeconds = botRun.WallSeconds();
  if (!botResult) {
    SetStatus(fmt::format("The bot's game ended (exit {}) without a result", botRun.ExitCode().value_or(-1)));
    return;
  }
  SetStatus(fmt::format("Bot: {} in {} attempts, {} swipes, {:.1f} s of play ({:.2f} s)", botResult->won ? "won" : "lost",
                        botResult->attempts, botResult->swipes, botResult->simSeconds, botSeconds));
}

void EditorLaunch::HandlePointer() {
  const engine::Input& input = engine::Input::Current();
  if (!input.GetMouseButtonDown(0)) return;
  // A click that the panel uses must not also select a cell behind it.
  if (const engine::ImGuiLayer* layer = Layer(); layer && layer->WantsPointer()) return;
  const engine::Camera* camera = engine::Camera::Main();
  if (!camera) return;
  // A click that hits no cell leaves the selection as it is.
  if (const auto cell = PickCell(*camera, input.MousePosition())) Select(*cell);
}

void EditorLaunch::Update() {
  if (pendingShow) ShowDocument();
  const glm::ivec2 screen{engine::Screen::Width(), engine::Screen::Height()};
  // framedScreen starts at 0 x 0, so the first call frames the grid as well.
  if (screen != framedScreen) {
    // A resized window gets the panel and the grid's view laid out again.
    framedScreen = screen;
    if (engine::Camera* camera = engine::Camera::Main()) FrameGridForEditor(*camera, document.Width(), document.Height());
  }
  if (pendingImport && !pendingShow) {
    // The exchange empties pendingImport before the import runs, so a picture that fails is not
    // tried again on the next call.
    PictureInput.text = *std::exchange(pendingImport, std::nullopt);
    OnImport();
  }
  HandlePointer();
  const engine::ImGuiLayer* layer = Layer();
  // Keys typed into a text input must not act as shortcuts.
  if (!layer || !layer->WantsKeyboard()) HandleEditorShortcuts(*this, engine::Input::Current());
  PollRuns();
}

}  // namespace huebox
