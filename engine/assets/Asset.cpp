/*
 * Maps between asset kinds, file extensions and asset names. The extension lists are built once,
 * on first use, and handed out by reference; AssetTypeForExtension searches the same lists to go
 * the other way.
 */
#include "engine/assets/Asset.h"

#include <algorithm>

namespace engine {

const char* AssetTypeName(AssetType type) {
  switch (type) {
    case AssetType::Any: return "asset";
    case AssetType::Texture: return "texture";
    case AssetType::AudioClip: return "audio clip";
    case AssetType::Text: return "text";
    case AssetType::Json: return "JSON data";
    case AssetType::Prefab: return "prefab";
    case AssetType::Scene: return "scene";
    case AssetType::Shader: return "shader";
    case AssetType::UIPackage: return "UI package";
    case AssetType::Manifest: return "bundle manifest";
  }
  return "asset";
}

const std::vector<std::string>& AssetExtensions(AssetType type) {
  static const std::vector<std::string> textures{".png", ".jpg", ".jpeg", ".bmp", ".tga", ".gif"};
  static const std::vector<std::string> audio{".wav", ".ogg", ".mp3", ".flac", ".opus"};
  static const std::vector<std::string> text{".txt", ".json", ".csv", ".xml", ".bytes", ".md", ".shader", ".glsl"};
  static const std::vector<std::string> json{".json"};
  static const std::vector<std::string> shader{".shader", ".glsl"};
  // The text extensions are repeated here with .json first, so a new one must go into both lists.
  // The texture and audio lists must be initialised above, since the lambda copies them.
  static const std::vector<std::string> any = [] {
    std::vector<std::string> all{".json", ".txt", ".csv", ".xml", ".bytes", ".md", ".shader", ".glsl"};
    all.insert(all.end(), textures.begin(), textures.end());
    all.insert(all.end(), audio.begin(), audio.end());
    return all;
  }();
  // Five kinds share .json, so the extension cannot tell a prefab from a scene; the kind asked for
  // decides.
  switch (type) {
    case AssetType::Texture: return textures;
    case AssetType::AudioClip: return audio;
    case AssetType::Text: return text;
    case AssetType::Shader: return shader;
    case AssetType::Json:
    case AssetType::Prefab:
    case AssetType::Scene:
    case AssetType::UIPackage:
    case AssetType::Manifest: return json;
    case AssetType::Any: return any;
  }
  return any;
}

AssetType AssetTypeForExtension(std::string_view extension) {
  std::string lower(extension);
  std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
  const auto has = [&](AssetType type) {
    const auto& list = AssetExtensions(type);
    return std::find(list.begin(), list.end(), lower) != list.end();
  };
  // The order matters: .shader, .glsl and .json are in the text list too, so Text is tested last
  // or it would claim them.
  if (has(AssetType::Texture)) return AssetType::Texture;
  if (has(AssetType::AudioClip)) return AssetType::AudioClip;
  if (has(AssetType::Shader)) return AssetType::Shader;
  if (lower == ".json") return AssetType::Json;
  if (has(AssetType::Text)) return AssetType::Text;
  return AssetType::Any;
}

std::string AssetNameOfPath(std::string_view path) {
  const auto slash = path.find_last_of('/');
  std::string_view file = slash == std::string_view::npos ? path : path.substr(slash + 1);
  const auto dot = file.find_last_of('.');
  // The dot > 0 test keeps a name whose only dot comes first: ".config" stays whole instead of
  // becoming empty.
  if (dot != std::string_view::npos && dot > 0) file = file.substr(0, dot);
  return std::string(file);
}

}  // namespace engine
