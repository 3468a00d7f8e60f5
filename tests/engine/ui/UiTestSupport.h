// Shared helpers of the UI toolkit tests: the sample package on disk, and a
// stage set up like the game's (720 x 1280 design, scale with screen size).
#pragma once

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "engine/core/SceneObject.h"
#include "engine/ui/ContentScaler.h"
#include "engine/ui/ImageCodec.h"
#include "engine/ui/UIPackage.h"
#include "engine/ui/UIStage.h"

namespace ui_test {

inline std::filesystem::path SampleDir() { return std::filesystem::path(HUEBOX_TEST_DATA_DIR) / "ui"; }

inline std::string ReadText(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

inline engine::ui::PictureSource FolderPictures(const std::filesystem::path& dir) {
  return [dir](const std::string& file) { return engine::ui::LoadImageFile(dir / file); };
}

// Loads tests/data/ui/sample.json as the package "Sample" and registers it.
inline std::shared_ptr<engine::ui::UIPackage> LoadSample() {
  auto package =
      engine::ui::UIPackage::LoadFromJson("Sample", ReadText(SampleDir() / "sample.json"), FolderPictures(SampleDir()));
  engine::ui::UIPackage::AddPackage(package);
  return package;
}

inline engine::ui::UIStage& GameStage(int screenWidth = 720, int screenHeight = 1280) {
  auto& stage = *engine::ui::UIStage::Current();
  auto* scaler = stage.GetSceneObject()->GetComponent<engine::ui::ContentScaler>();
  if (!scaler) scaler = stage.GetSceneObject()->AddComponent<engine::ui::ContentScaler>();
  scaler->SetDesignResolution(720, 1280);
  scaler->SetScaleMode(engine::ui::ScaleMode::ScaleWithScreenSize);
  scaler->SetScreenMatchMode(engine::ui::ScreenMatchMode::MatchWidthOrHeight);
  stage.SetScreenSize(screenWidth, screenHeight);
  return stage;
}

}  // namespace ui_test
