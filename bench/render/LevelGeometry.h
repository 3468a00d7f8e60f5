// The geometry of the largest level (17 x 25 cells), shared by the renderer
// benchmark and its hand-written baseline so both draw exactly the same:
// 80 walls, 345 cells in three colours, the player, 20 enemies, the
// background plane, and a full-screen overlay sprite for a second camera.
#pragma once

#include <cstdlib>
#include <string>
#include <vector>

#include <glm/glm.hpp>

namespace bench {

constexpr int kWidth = 17;
constexpr int kHeight = 25;

struct Box {
  glm::vec3 position;
  float scale;
  int material;  // index into kColors
};

// Wall, three cell colours, player, enemy, background.
inline const glm::vec4 kColors[] = {{0.26f, 0.28f, 0.34f, 1}, {0.16f, 0.66f, 0.72f, 1}, {0.55f, 0.85f, 0.88f, 1},
                                    {0.62f, 0.64f, 0.68f, 1}, {1.0f, 0.55f, 0.12f, 1},  {0.86f, 0.18f, 0.22f, 1},
                                    {0.86f, 0.87f, 0.89f, 1}};
constexpr int kWall = 0, kPlayer = 4, kEnemy = 5, kBackground = 6;

inline std::vector<Box> LevelBoxes() {
  std::vector<Box> boxes;
  for (int y = 0; y < kHeight; ++y) {
    for (int x = 0; x < kWidth; ++x) {
      const bool wall = x == 0 || y == 0 || x == kWidth - 1 || y == kHeight - 1;
      if (wall) {
        boxes.push_back({{float(x), float(y), 0.0f}, 0.94f, kWall});
      } else {
        const int colour = 1 + (x * 7 + y * 3) % 3;
        boxes.push_back({{float(x), float(y), 0.0f}, colour == 3 ? 0.45f : 0.9f, colour});
      }
    }
  }
  boxes.push_back({{8.0f, 6.0f, -0.6f}, 0.8f, kPlayer});
  for (int i = 0; i < 20; ++i) {
    boxes.push_back({{float(1 + (i * 5) % 15), float(2 + (i * 7) % 21), -0.6f}, 0.7f, kEnemy});
  }
  return boxes;
}

// The camera of a 17 x 25 level: (8, -22, -100) looking at (8, 12, 0).
inline glm::vec3 CameraPosition() { return {8.0f, -22.0f, -100.0f}; }
inline glm::vec3 CameraTarget() { return {8.0f, 12.0f, 0.0f}; }
constexpr float kFieldOfView = 17.0f;
constexpr float kBackgroundZ = 0.75f;

struct Options {
  int width = 540;
  int height = 960;
  int frames = 400;
};

inline Options ParseOptions(int argc, char** argv) {
  Options o;
  for (int i = 1; i + 1 < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--size") {
      const std::string value = argv[++i];
      const auto x = value.find('x');
      if (x != std::string::npos) {
        o.width = std::max(16, std::atoi(value.substr(0, x).c_str()));
        o.height = std::max(16, std::atoi(value.substr(x + 1).c_str()));
      }
    } else if (arg == "--frames") {
      o.frames = std::max(300, std::atoi(argv[++i]));
    }
  }
  return o;
}

// An overlay picture: opaque dark with a round transparent hole in the middle.
inline std::vector<unsigned char> OverlayPixels(int size) {
  std::vector<unsigned char> pixels(std::size_t(size) * std::size_t(size) * 4);
  for (int y = 0; y < size; ++y) {
    for (int x = 0; x < size; ++x) {
      const float dx = (float(x) + 0.5f) / float(size) - 0.5f, dy = (float(y) + 0.5f) / float(size) - 0.5f;
      const bool hole = dx * dx + dy * dy < 0.09f;
      unsigned char* p = &pixels[(std::size_t(y) * std::size_t(size) + std::size_t(x)) * 4];
      p[0] = 10;
      p[1] = 12;
      p[2] = 20;
      p[3] = hole ? 0 : 200;
    }
  }
  return pixels;
}

}  // namespace bench
