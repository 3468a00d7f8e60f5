// Turns the bytes of one stored file into an asset of the kind asked for.
// Both stores (the local resource folder and asset bundles) read through it,
// so a file means the same thing wherever it is kept.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/assets/Asset.h"

namespace engine {

// Finds another asset of the same store by path without extension (the
// pictures of a UI package).
using AssetLookup = std::function<AssetPtr(const std::string& path, AssetType type)>;

// path is the stored file's path with its extension; source names it in
// warnings ("bundle 'audios.assetbundle': Audios/Sfx/bomb.wav"). Null, with a
// warning, when the bytes are not an asset of that kind.
AssetPtr ReadAsset(AssetType type, const std::string& path, std::vector<std::uint8_t> bytes, const AssetLookup& lookup,
                   const std::string& source);

}  // namespace engine
