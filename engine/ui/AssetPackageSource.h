// Lets the UI toolkit build from the packages the asset system has added
// ("AssetBundles/UIs/AllInOne" answers the package "AllInOne"): the package's
// JSON and the pictures loaded beside it become a toolkit package on first use.
#pragma once

#include <memory>
#include <string>

namespace engine::ui {

class UIPackage;

// The toolkit package made from the added asset package whose path ends in
// "/" + name (or is name); null when none is added.
std::shared_ptr<UIPackage> LoadPackageFromAssets(const std::string& name);
// Makes LoadPackageFromAssets the toolkit's package source again (it is the default).
void InstallAssetPackageSource();

}  // namespace engine::ui
