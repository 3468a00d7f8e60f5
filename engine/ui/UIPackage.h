// UI packages: JSON descriptions of components, their children, controllers
// and transitions, plus the pictures they use, loaded from text (the asset
// system supplies the text and the picture files: engine/assets/UIPackageAsset.h
// and AssetPackageSource.h), kept in a registry by package name, and turned
// into live element trees on request.
//
// Format (documented in full in docs/ui-package-format.md):
//
//   {
//     "pictures": {                         // name -> file, or {file, slice}
//       "panel": { "file": "panel.png", "slice": [24, 24, 24, 24] },
//       "icon_gear": "icon_gear.png"
//     },
//     "components": {
//       "GameView": {
//         "kind": "component",                // or "button", "progressBar"
//         "width": 720, "height": 1280,
//         "controllers": [ { "name": "states", "pages": ["title", "game", "over"], "selected": 0 } ],
//         "children": [                       // in paint order; index = position here
//           { "type": "image", "name": "bg", "picture": "panel", "color": "#ffffffff",
//             "x": 0, "y": 0, "width": 720, "height": 1280,
//             "visibleOn": { "controller": "states", "pages": ["title", "over"] } },
//           { "type": "text", "name": "label", "text": "Hello", "size": 40, "color": "#202030",
//             "align": "center", "valign": "middle", "outline": { "width": 2, "color": "#000000" } },
//           { "type": "loader", "name": "icon", "url": "icon_gear", "color": "#ffffff", "fill": "scale" },
//           { "type": "component", "name": "ok", "src": "OkButton", "title": "OK" },
//           { "type": "list", "name": "colors", "item": "Swatch", "columns": 4, "columnGap": 12, "lineGap": 12 }
//         ],
//         "transitions": [
//           { "name": "tap", "labels": { "completed": 0.35 },
//             "trigger": { "controller": "states", "page": "game" },   // optional
//             "tracks": [ { "target": "icon", "property": "scale",
//                           "keys": [ { "time": 0, "value": [1, 1] },
//                                     { "time": 0.15, "value": [0.9, 0.9], "ease": "quadOut" } ] } ] }
//         ]
//       }
//     }
//   }
//
// Anything wrong in a package (bad JSON, a missing picture, a child, item,
// controller or transition target that does not exist) is logged as a
// warning and skipped: the result is always a usable, possibly empty, tree.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>

#include <nlohmann/json_fwd.hpp>

#include "engine/ui/Picture.h"
#include "engine/ui/UIComponent.h"

namespace engine::ui {

// Supplies a decoded picture for a file named in a package; null when missing.
using PictureSource = std::function<ImagePtr(const std::string& file)>;
// Loads a package by name on demand (the asset system installs one).
using PackageSource = std::function<std::shared_ptr<class UIPackage>(const std::string& name)>;
// Makes the element class that a package item is built as (package bindings).
using ElementCreator = std::function<UIComponentPtr()>;

class UIPackage : public std::enable_shared_from_this<UIPackage> {
 public:
  // The most elements one CreateObject builds, packages it reaches included; a
  // tree that would grow past it is cut off with a warning.
  static constexpr int kMaxElementsPerObject = 4096;

  // Never null: a package that cannot be read is empty, with a warning.
  static std::shared_ptr<UIPackage> LoadFromJson(const std::string& name, const std::string& jsonText,
                                                 const PictureSource& pictures);

  const std::string& Name() const { return name; }
  bool HasComponent(const std::string& item) const;
  std::vector<std::string> ComponentNames() const;
  PicturePtr GetPicture(const std::string& pictureName) const;
  // "ui://<package>/<item>".
  std::string ItemURL(const std::string& item) const { return "ui://" + name + "/" + item; }
  // A new instance of a component; an empty component (with a warning) when
  // the package has none of that name.
  UIComponentPtr CreateObject(const std::string& item);

  // --- the registry of loaded packages ---
  static void AddPackage(std::shared_ptr<UIPackage> package);
  static void RemovePackage(const std::string& packageName);
  static void RemoveAllPackages();
  // The loaded package, or one loaded now through the package source; null otherwise.
  static std::shared_ptr<UIPackage> GetByName(const std::string& packageName);
  static void SetPackageSource(PackageSource source);
  // The URL of an item of a loaded package; empty when there is none.
  static std::string GetItemURL(const std::string& packageName, const std::string& item);
  static UIComponentPtr CreateObject(const std::string& packageName, const std::string& item);
  // url is "ui://Package/Item" or a bare item name looked up in defaultPackage.
  static UIComponentPtr CreateObjectFromURL(const std::string& url, const std::string& defaultPackage = {});
  static PicturePtr GetPictureByURL(const std::string& url, const std::string& defaultPackage = {});
  // Splits "ui://Package/Item"; false for anything else.
  static bool ParseURL(const std::string& url, std::string& packageName, std::string& item);

  // --- extension classes of package items ---
  static void SetPackageItemExtension(const std::string& url, ElementCreator creator);
  static void RemoveAllExtensions();

  ~UIPackage();

 private:
  class Builder;
  explicit UIPackage(std::string name);

  std::string name;
  std::unique_ptr<nlohmann::json> components;
  std::map<std::string, PicturePtr> pictures;
};

}  // namespace engine::ui
