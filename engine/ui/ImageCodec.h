// Decoding pictures (PNG, JPEG, ... through stb_image) from bytes, for the
// UI toolkit; writing one is engine::WritePng.
#pragma once

#include <cstdint>
#include <filesystem>
#include <span>
#include <string>

#include "engine/ui/UiTypes.h"

namespace engine::ui {

// Null (with a warning naming `what`) when the bytes are no picture.
ImagePtr DecodeImage(std::span<const std::uint8_t> bytes, const std::string& what = "picture");
// Reads and decodes a file; null when it is missing or no picture.
ImagePtr LoadImageFile(const std::filesystem::path& path);

}  // namespace engine::ui
