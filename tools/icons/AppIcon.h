// The application icon: the title cube of the game scene as the title page
// shows it (its rotation read from the scene), drawn flat with the light on
// its top, in PNG sizes for the desktop's icon theme and as SVG.
// Deterministic: the same scene gives the same bytes.
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include <glm/glm.hpp>

namespace huebox::icons {

inline constexpr const char* kIconName = "org.huebox.Huebox";
inline constexpr std::array<int, 9> kPngSizes{16, 22, 24, 32, 48, 64, 128, 256, 512};

struct Face {
  std::array<glm::vec2, 4> corners;  // in a unit square, y down
  std::array<std::uint8_t, 3> colour;
};

// The title cube's rotation in degrees from the scene file; empty when the
// scene has no object named "Huebox".
std::optional<glm::vec3> TitleCubeRotation(const std::filesystem::path& gameScene);
// The faces the camera sees, back to front, fitted into the unit square with a margin.
std::vector<Face> VisibleFaces(const glm::vec3& rotationDegrees);

struct Image {
  int size = 0;
  std::vector<std::uint8_t> rgba;  // top row first
};
Image Render(const std::vector<Face>& faces, int size);
std::vector<std::uint8_t> EncodePng(const Image& image);
std::string Svg(const std::vector<Face>& faces);

}  // namespace huebox::icons
