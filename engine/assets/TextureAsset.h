// A picture as an asset: decoded into the renderer's Texture2D, which keeps it
// in CPU memory until it is first drawn. Loads hand out the Texture2D itself:
//
//   std::shared_ptr<engine::Texture2D> t = Resources::Load<engine::Texture2D>("Textures/256/01");
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>

#include "engine/assets/Asset.h"
#include "engine/render/Texture.h"

namespace engine {

class TextureAsset final : public Asset {
 public:
  static constexpr AssetType kAssetType = AssetType::Texture;
  TextureAsset(std::string name, std::shared_ptr<Texture2D> texture)
      : Asset(std::move(name)), texture(std::move(texture)) {}

  // Decodes PNG, JPEG, BMP, TGA or GIF bytes; null (with a warning naming
  // the source) when the bytes are not a picture.
  static std::shared_ptr<const TextureAsset> Decode(std::string name, std::span<const std::uint8_t> bytes,
                                                    const std::string& source);

  AssetType Type() const override { return kAssetType; }
  const std::shared_ptr<Texture2D>& GetTexture() const { return texture; }

 private:
  std::shared_ptr<Texture2D> texture;
};

template <>
struct AssetTraits<Texture2D> {
  using Ptr = std::shared_ptr<Texture2D>;
  static constexpr AssetType kType = AssetType::Texture;
  static Ptr From(const AssetPtr& asset) {
    auto wrapped = std::dynamic_pointer_cast<const TextureAsset>(asset);
    return wrapped ? wrapped->GetTexture() : nullptr;
  }
};

}  // namespace engine
