// The level controller of the editor: it lays out an empty grid of the
// chosen size with the normal set-up, puts the stage being edited on it
// through the usual loading of stage extras, and then turns every cell into
// an editable profile, taking each monster and obstacle wall off the grid
// into the profile of its cell. Its enemies never patrol. It also reads a
// picture's pixels, centred on the grid, for the import.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/WeakRef.h"
#include "engine/render/Color.h"
#include "game/editor/EditorProfile.h"
#include "game/level/LevelController.h"

namespace huebox {

class EditorLaunch;

class EditorController : public LevelController {
 public:
  std::string ExtraId() const override { return stageName; }
  bool AllowMove() const override { return false; }
  void OnInit() override;
  void LoadExtra(const std::string& id) override;
  engine::MaterialPtr MaterialFromColor(const engine::Color& c, bool withLight) override;

  void SetLauncher(EditorLaunch* l);
  void SetExtraId(const std::string& id) { stageName = id; }
  void SetDimentions(std::int32_t w, std::int32_t h);
  // The stage placed on the grid at set-up; none gives an empty grid.
  void SetStage(std::shared_ptr<const StageConfig> stage) { relativeStageConfig = std::move(stage); }

  // The picture's colour for a cell, or the cell grey where the picture has
  // no opaque pixel.
  engine::Color GetPixel(std::int32_t x, std::int32_t y, bool multiplyAlpha = false) const;
  // Whether the picture shows an opaque pixel on the cell.
  bool HasPixel(std::int32_t x, std::int32_t y) const { return PixelIndex(x, y).has_value(); }
  // Reads mip level mipmap of the picture at texPath (a PNG file) through
  // the pixel reader; false when there is no such picture or level.
  bool LoadPixels(const std::string& texPath, std::int32_t mipmap);
  void SetTargetStarts(glm::ivec2 starts) { targetStarts = starts; }
  // The picture's opaque pixels become monsters on the stage being edited;
  // Save writes that stage to the file assetName. Both through the launcher.
  bool ImportFromTex(const std::string& texPath, std::int32_t mip);
  bool Save(const std::string& assetName);
  glm::ivec2 PixelSize() const { return pixelSize; }
  glm::ivec2 PixelStarts() const { return pixelStarts; }
  glm::ivec2 CellStarts() const { return cellStarts; }

  std::int32_t Width() const { return width; }
  std::int32_t Height() const { return height; }
  // The profile of the cell at (x, y), or null off the interior.
  EditorProfile* ProfileAt(int x, int y) const;
  const std::vector<EditorProfile*>& Profiles() const { return profiles; }

 private:
  static constexpr float kStartZoneDepth = 2.0f;
  EditorProfile* AddProfile(engine::SceneObject& object);
  void MarkStartZone();
  void ReturnToPool(engine::SceneObject& object);
  std::optional<std::size_t> PixelIndex(std::int32_t x, std::int32_t y) const;

  std::shared_ptr<const StageConfig> relativeStageConfig;
  std::string stageName;
  std::int32_t width = 13;
  std::int32_t height = 13;
  std::vector<engine::Color> pixelColors;
  glm::ivec2 pixelSize{0, 0};
  glm::ivec2 pixelStarts{0, 0};
  glm::ivec2 cellStarts{0, 0};
  glm::ivec2 targetStarts{0, 0};
  engine::WeakRef<EditorLaunch> launcher;
  std::vector<EditorProfile*> profiles;  // in the controller's cell order
};

}  // namespace huebox
