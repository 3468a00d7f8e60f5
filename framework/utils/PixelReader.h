// Reads the pixels of a texture, at any mip level: the stage editor turns
// pictures into stages with it. Each reader lives on its own scene object,
// "TOOL_PIXELREADER", which the caller destroys when done.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/render/Color.h"
#include "engine/render/Texture.h"
#include "framework/core/MonoExtension.h"

namespace TamberGameFramework {

class PixelReader : public MonoExtension {
 public:
  static constexpr const char* kObjectName = "TOOL_PIXELREADER";

  // The texture through the asset manager; a reader of no texture when it is missing.
  static PixelReader* Create(const std::string& assetName, const std::string& assetBundleName);
  static PixelReader* Create(std::shared_ptr<engine::Texture2D> tex);
  // The texture straight from the source tree's assets (assetName + ".png"),
  // for development builds; an installed (release) game has no source tree
  // and answers null.
  static PixelReader* CreateFromEditor(const std::string& assetName, const std::string& assetBundleName);

  // The texture's size divided by 2^mipmap (integer division); 0 without a texture.
  int GetWidth(int mipmap = 0) const;
  int GetHeight(int mipmap = 0) const;
  // The colours of mip level mipmap, bottom row first and left to right within
  // a row, as Texture2D::GetPixel counts them. A level is the 2 x 2 average of
  // the one above it, at least 1 x 1. Empty (with a warning) for a level the
  // texture does not have or without a texture.
  std::vector<engine::Color> GetPixels(int mipmap = 0) const;

  const std::shared_ptr<engine::Texture2D>& TargetTex() const { return targetTex; }

 protected:
  void OnRelease() override;

 private:
  std::shared_ptr<engine::Texture2D> targetTex;
};

}  // namespace TamberGameFramework
