/*
 * Hands out the size and colours of one texture through a component that holds a share of it. Each
 * factory ends in the overload that takes a texture, whether that came from the asset manager or
 * was decoded from a PNG. GetPixels copies level 0 and halves it in memory until it reaches the
 * wanted level. Nothing is kept between calls, so a caller that needs the colours repeatedly
 * should hold on to the result.
 */
#include "framework/utils/PixelReader.h"

#include <algorithm>
#include <filesystem>

#include <fmt/format.h>

#include "engine/assets/TextureAsset.h"
#include "engine/core/ContentFiles.h"
#include "engine/core/Log.h"
#include "engine/render/Image.h"
#include "framework/assets/AssetManager.h"

namespace TamberGameFramework {

PixelReader* PixelReader::Create(const std::string& assetName, const std::string& assetBundleName) {
  return Create(AssetManager::Get()->LoadAsset<engine::Texture2D>(assetName, assetBundleName));
}

// A null tex still gives a reader; its sizes are then 0 and its pixel list empty.
PixelReader* PixelReader::Create(std::shared_ptr<engine::Texture2D> tex) {
  auto* reader = engine::SceneObject::Create(kObjectName)->AddComponent<PixelReader>();
  reader->targetTex = std::move(tex);
  return reader;
}

PixelReader* PixelReader::CreateFromEditor(const std::string& assetName, const std::string& /*assetBundleName*/) {
#ifdef NDEBUG
  (void)assetName;
  return nullptr;
#else
  const std::filesystem::path project(HUEBOX_SOURCE_ASSETS_DIR);
  // The name is checked before the join, because an absolute path on the right of operator/ would
  // replace project altogether.
  if (!engine::IsSafeRelativeName(assetName)) {
    engine::Debug::LogWarning(fmt::format("#PixelReader::CreateFromEditor, refused name '{}'", assetName));
    return nullptr;
  }
  std::filesystem::path file = project / assetName;
  // Any extension counts: "a.v2" stays as it is, while "a" becomes "a.png".
  if (!file.has_extension()) file += ".png";
  auto image = engine::LoadPng(file);
  if (!image) {
    engine::Debug::LogWarning(fmt::format("#PixelReader::CreateFromEditor, cannot read {}", file.string()));
    return nullptr;
  }
  auto tex = std::make_shared<engine::Texture2D>(std::move(*image));
  tex->SetName(assetName);
  return Create(std::move(tex));
#endif
}

int PixelReader::GetWidth(int mipmap) const {
  // Shifting 1 by 31 would overflow a 32-bit int, so such levels answer 0.
  if (!targetTex || mipmap < 0 || mipmap >= 31) return 0;
  return targetTex->Width() / (1 << mipmap);
}

int PixelReader::GetHeight(int mipmap) const {
  if (!targetTex || mipmap < 0 || mipmap >= 31) return 0;
  return targetTex->Height() / (1 << mipmap);
}

std::vector<engine::Color> PixelReader::GetPixels(int mipmap) const {
  if (!targetTex) {
    engine::Debug::LogWarning("#PixelReader::GetPixels, no texture");
    return {};
  }
  int w = targetTex->Width();
  int h = targetTex->Height();
  // Levels go on until both sides have shifted to 0: an 8 x 2 texture has four (8 x 2, 4 x 1, 2 x
  // 1, 1 x 1).
  int levels = 1;
  while ((w >> levels) > 0 || (h >> levels) > 0) ++levels;
  if (mipmap < 0 || mipmap >= levels) {
    engine::Debug::LogWarning(
        fmt::format("#PixelReader::GetPixels, no mip level {} in a {} x {} texture", mipmap, w, h));
    return {};
  }
  std::vector<engine::Color> pixels(std::size_t(w) * std::size_t(h));
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) pixels[std::size_t(y) * std::size_t(w) + std::size_t(x)] = targetTex->GetPixel(x, y);
  }
  for (int level = 0; level < mipmap; ++level) {
    // An odd side rounds down and its last column or row is not read: width 5 gives 2, made from
    // columns 0-1 and 2-3.
    const int nw = std::max(1, w / 2);
    const int nh = std::max(1, h / 2);
    std::vector<engine::Color> next(std::size_t(nw) * std::size_t(nh));
    for (int y = 0; y < nh; ++y) {
      for (int x = 0; x < nw; ++x) {
        // A side of 1 has nothing to average along it.
        const int x0 = std::min(2 * x, w - 1), x1 = std::min(2 * x + 1, w - 1);
        const int y0 = std::min(2 * y, h - 1), y1 = std::min(2 * y + 1, h - 1);
        const auto& a = pixels[std::size_t(y0) * std::size_t(w) + std::size_t(x0)];
        const auto& b = pixels[std::size_t(y0) * std::size_t(w) + std::size_t(x1)];
        const auto& c = pixels[std::size_t(y1) * std::size_t(w) + std::size_t(x0)];
        const auto& d = pixels[std::size_t(y1) * std::size_t(w) + std::size_t(x1)];
        next[std::size_t(y) * std::size_t(nw) + std::size_t(x)] = {
            (a.r + b.r + c.r + d.r) * 0.25f, (a.g + b.g + c.g + d.g) * 0.25f, (a.b + b.b + c.b + d.b) * 0.25f,
            (a.a + b.a + c.a + d.a) * 0.25f};
      }
    }
    pixels = std::move(next);
    // The sizes change only after the pass, since w is the row stride of the larger level while it
    // is being read.
    w = nw;
    h = nh;
  }
  return pixels;
}

void PixelReader::OnRelease() {
  targetTex.reset();
  MonoExtension::OnRelease();
}

}  // namespace TamberGameFramework
