// An element that shows a picture named by address ("ui://Package/name", or
// a bare name in the package it was built from), fitted into its rectangle,
// with a tint colour. Icons of buttons are loaders.
#pragma once

#include <string>

#include "engine/ui/Picture.h"

namespace engine::ui {

enum class LoaderFill { None, Scale, ScaleFree };

class UILoader : public UIElement {
 public:
  const std::string& URL() const { return url; }
  // Resolves the address now; an unknown one is logged and shows nothing.
  void SetURL(const std::string& value);
  // Sets an address already resolved by the caller.
  void Assign(std::string value, PicturePtr resolved) {
    url = std::move(value);
    picture = std::move(resolved);
  }
  const PicturePtr& GetPicture() const { return picture; }
  LoaderFill Fill() const { return fill; }
  void SetFill(LoaderFill value) { fill = value; }
  // The package a bare name is looked up in.
  void SetDefaultPackage(std::string name) { defaultPackage = std::move(name); }

  void SetColor(const Color& value) override { color = value; }
  Color GetColor() const override { return color; }

  void Paint(PaintContext& ctx, const Affine& toScreen, float alpha) override;

 private:
  std::string url;
  std::string defaultPackage;
  PicturePtr picture;
  LoaderFill fill = LoaderFill::Scale;
  Color color = Color::White();
};

}  // namespace engine::ui
