/*
 * Looks up a picture when its address is set, and fits it into the element's box when painting.
 */
#include "engine/ui/UILoader.h"

#include <algorithm>

#include <fmt/format.h>

#include "engine/core/Log.h"
#include "engine/ui/UIPackage.h"

namespace engine::ui {

void UILoader::SetURL(const std::string& value) {
  url = value;
  picture = nullptr;
  if (url.empty()) return;
  picture = UIPackage::GetPictureByURL(url, defaultPackage);
  if (!picture) Debug::LogWarning(fmt::format("UI loader '{}': no picture at '{}'", Name(), url));
}

void UILoader::Paint(PaintContext& ctx, const Affine& toScreen, float alpha) {
  if (!picture || !picture->image || !picture->image->Valid()) return;
  Color c = color;
  c.a *= alpha;
  const float iw = float(picture->image->width), ih = float(picture->image->height);
  Rect area{0, 0, Width(), Height()};
  if (fill == LoaderFill::None || fill == LoaderFill::Scale) {
    float k = 1.0f;
    // The smaller ratio keeps the whole picture inside, centred: 200 by 100 in a box of 100 by 100
    // gives k = 0.5 and an area of 100 by 50 at (0, 25).
    if (fill == LoaderFill::Scale) k = std::min(Width() / iw, Height() / ih);
    area = {(Width() - iw * k) * 0.5f, (Height() - ih * k) * 0.5f, iw * k, ih * k};
  }
  PaintPicture(ctx, toScreen, picture.get(), area, c);
}

}  // namespace engine::ui
