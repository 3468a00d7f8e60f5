// Assets that are text: plain text files (stage data, tables, any text read
// as a whole) and shader sources.
#pragma once

#include <string>

#include "engine/assets/Asset.h"

namespace engine {

class TextAsset final : public Asset {
 public:
  static constexpr AssetType kAssetType = AssetType::Text;
  TextAsset(std::string name, std::string text) : Asset(std::move(name)), text(std::move(text)) {}
  AssetType Type() const override { return kAssetType; }
  const std::string& Text() const { return text; }

 private:
  std::string text;
};

// A shader's source as written; the renderer compiles it for its backend.
class ShaderAsset final : public Asset {
 public:
  static constexpr AssetType kAssetType = AssetType::Shader;
  ShaderAsset(std::string name, std::string source) : Asset(std::move(name)), source(std::move(source)) {}
  AssetType Type() const override { return kAssetType; }
  const std::string& Source() const { return source; }

 private:
  std::string source;
};

}  // namespace engine
