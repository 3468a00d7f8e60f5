// huebox-editor: the stage editor (a window with the editor scene), and the
// stage checks of the command line.
#include <SDL.h>

#include <cstdio>
#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

#include "apps/editor/EditorOptions.h"
#include "engine/core/Application.h"
#include "engine/core/ContentFiles.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/render/RenderSystem.h"
#include "engine/runtime/Runner.h"
#include "engine/storage/PlayerPrefs.h"
#include "game/app/GameComponents.h"
#include "game/editor/EditorLaunch.h"
#include "game/editor/GameRun.h"
#include "game/editor/StageCommands.h"

namespace {

// SDL hands over a string that the caller must release with SDL_free, so it is copied into the
// path first. When SDL has no preference folder to offer, a folder under the working directory
// takes its place.
std::filesystem::path DefaultDataDir() {
  char* pref = SDL_GetPrefPath("", "huebox-editor");
  if (!pref) return std::filesystem::current_path() / "huebox-editor-data";
  std::filesystem::path path(pref);
  SDL_free(pref);
  return path;
}

// Copies the parsed options into the form the stage commands take; what the command returns
// becomes the exit code of the process.
int RunTask(const huebox::EditorOptions& options) {
  huebox::StageCommandOptions command;
  for (const auto& f : options.files) command.files.emplace_back(f);
  command.size = options.size;
  command.dark = options.dark;
  command.attempts = options.attempts;
  command.game = options.game ? std::filesystem::path(*options.game) : huebox::GameRun::GameBesideMe();
  // main has already applied --assets to the content root, so this picks up the override.
  command.assets = engine::ContentRoot();
  switch (options.task) {
    case huebox::EditorOptions::Task::Check: return huebox::CheckStageFiles(command, std::cout, std::cerr);
    case huebox::EditorOptions::Task::Resave: return huebox::ResaveStageFiles(command, std::cout, std::cerr);
    case huebox::EditorOptions::Task::Winnable: return huebox::ProveStageFilesWinnable(command, std::cout, std::cerr);
    // Edit does not get here, as main sends it to RunEditor; the value matches the exit code for a
    // bad command line.
    default: return 2;
  }
}

// The order matters: the data folder has to exist before the preferences open in it, and the
// launch requests are stored before Run, because the scene is loaded from onStart.
int RunEditor(const huebox::EditorOptions& options) {
  const std::filesystem::path data = options.dataDir ? std::filesystem::path(*options.dataDir) : DefaultDataDir();
  std::error_code error;
  // The error_code overload reports a failure instead of throwing, and a folder that already
  // exists is no error.
  std::filesystem::create_directories(data, error);
  if (error) {
    std::fprintf(stderr, "huebox-editor: cannot use the data folder '%s': %s\n", data.c_str(), error.message().c_str());
    return 1;
  }
  engine::Application::SetPersistentDataPath(data);
  engine::PlayerPrefs::Open(data);
  huebox::RegisterGameComponents();
  if (!options.files.empty()) huebox::EditorLaunch::OpenOnStart(std::filesystem::path(options.files.front()));
  if (options.game) huebox::EditorLaunch::UseGame(*options.game);
  if (options.picture) huebox::EditorLaunch::ImportOnStart(*options.picture);
  if (options.select) huebox::EditorLaunch::SelectOnStart(huebox::GridPosition{options.select->x, options.select->y});

  engine::World world;
  engine::RunOptions run;
  run.windowTitle = "Huebox stage editor";
  run.windowSize = {1280, 900};
  run.headless = options.headless;
  run.frames = options.frames;
  run.onStart = [](engine::World& w, engine::Window*) {
    if (!w.LoadSceneNow("EditorScene")) engine::Debug::LogError("The editor scene is missing");
  };
  bool screenshotFailed = false;
  if (options.screenshot) {
    // With a fixed step the picture depends on the number of frames, not on the speed of the
    // machine: 30 frames stand for half a second.
    run.fixedFrameTime = 1.0f / 60.0f;
    // Captures by reference, so options and screenshotFailed have to outlive the Run call; the
    // flag is read only after it returns.
    run.onLastFrame = [&](engine::World& w, engine::Window*) {
      screenshotFailed = !w.GetOrAddSystem<engine::RenderSystem>().SaveScreenshot(*options.screenshot);
    };
  }
  const auto ran = engine::Runner(run).Run(world);
  if (!ran) std::fprintf(stderr, "huebox-editor: no display is available (%s).\n", ran.error().c_str());
  SDL_Quit();
  // Reads as (!ran || screenshotFailed) ? 1 : 0, so a picture that could not be saved fails the
  // whole run.
  return !ran || screenshotFailed ? 1 : 0;
}

}  // namespace

int main(int argc, char** argv) {
  const auto parse = huebox::ParseEditorOptions(std::vector<std::string>(argv + 1, argv + argc));
  if (!parse.error.empty()) {
    std::fprintf(stderr, "huebox-editor: %s\nTry 'huebox-editor --help'.\n", parse.error.c_str());
    return 2;
  }
  const auto& options = parse.options;
  if (options.help) {
    std::fputs(huebox::EditorUsage().c_str(), stdout);
    return 0;
  }
  // Has to come before both branches, since RunTask reads the content root.
  if (options.assets) engine::SetContentRoot(*options.assets);
  if (options.task != huebox::EditorOptions::Task::Edit) return RunTask(options);
  return RunEditor(options);
}
