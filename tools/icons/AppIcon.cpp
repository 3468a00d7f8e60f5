/*
 * Draws a rotated cube as a flat icon. TitleCubeRotation finds the angles in the scene JSON,
 * VisibleFaces turns them into shaded quads in a unit square, and Render with EncodePng or Svg
 * turns those quads into a picture. The face list is the shared contract: corners run round the
 * quad with y down, and faces are ordered back to front, so both outputs let later faces cover
 * earlier ones.
 */
#include "tools/icons/AppIcon.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <sstream>

#include <fmt/format.h>
#include <glm/gtc/quaternion.hpp>
#include <nlohmann/json.hpp>
#include <stb_image_write.h>

namespace huebox::icons {
namespace {

// Free space on each side as a share of the icon, so the drawing spans 0.88 along its longer
// direction.
constexpr float kMargin = 0.06f;
constexpr int kSamples = 4;  // per axis, per pixel

// The engine's Euler order: about z, then x, then y.
glm::quat EulerToQuat(const glm::vec3& degrees) {
  // Quaternion products apply from right to left, so the z rotation written last acts first.
  const glm::vec3 r = glm::radians(degrees);
  return glm::angleAxis(r.y, glm::vec3(0, 1, 0)) * glm::angleAxis(r.x, glm::vec3(1, 0, 0)) *
         glm::angleAxis(r.z, glm::vec3(0, 0, 1));
}

// The game's warm cube colours, lit from above: the lighter the more a face looks up.
std::array<std::uint8_t, 3> Shade(float up) {
  const glm::vec3 dark(230, 70, 90), light(255, 190, 70);
  // Maps up from -1..1 to 0..1. A face looking sideways, with up 0, gets the midpoint, (243, 130,
  // 80) after rounding.
  const glm::vec3 c = glm::mix(dark, light, std::clamp(0.5f + 0.5f * up, 0.0f, 1.0f));
  return {std::uint8_t(std::lround(c.r)), std::uint8_t(std::lround(c.g)), std::uint8_t(std::lround(c.b))};
}

// Tests on which side of each edge the point lies; in a convex quad an inside point has the same
// side throughout. Either winding works, and a point on an edge counts as inside.
bool Inside(const std::array<glm::vec2, 4>& q, glm::vec2 p) {
  bool positive = false, negative = false;
  for (std::size_t i = 0; i < 4; ++i) {
    const glm::vec2 a = q[i], b = q[(i + 1) % 4];
    const float cross = (b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x);
    positive |= cross > 0.0f;
    negative |= cross < 0.0f;
  }
  return !(positive && negative);
}

}  // namespace

std::optional<glm::vec3> TitleCubeRotation(const std::filesystem::path& gameScene) {
  std::ifstream in(gameScene);
  const auto scene = nlohmann::json::parse(in, nullptr, false);
  if (scene.is_discarded()) return std::nullopt;
  std::optional<glm::vec3> found;
  // Depth-first search that stops at the first match. The lambda receives itself as self, because
  // it cannot call itself by name. A matching name without a three-item rotation is no match, and
  // the search goes on into its children.
  auto visit = [&](const auto& self, const nlohmann::json& node) -> void {
    if (found) return;
    if (node.is_object()) {
      if (node.value("name", "") == "Huebox" && node.contains("rotation") && node["rotation"].size() == 3) {
        const auto& r = node["rotation"];
        found = glm::vec3(r[0].get<float>(), r[1].get<float>(), r[2].get<float>());
        return;
      }
      for (const auto& [key, value] : node.items()) self(self, value);
    } else if (node.is_array()) {
      for (const auto& value : node) self(self, value);
    }
  };
  visit(visit, scene);
  return found;
}

std::vector<Face> VisibleFaces(const glm::vec3& rotationDegrees) {
  const glm::quat q = EulerToQuat(rotationDegrees);
  struct Projected {
    std::array<glm::vec2, 4> corners;
    float depth;
    float up;
  };
  std::vector<Projected> faces;
  for (int axis = 0; axis < 3; ++axis) {
    for (float sign : {-1.0f, 1.0f}) {
      glm::vec3 normal(0.0f);
      normal[axis] = sign;
      const glm::vec3 n = q * normal;
      // Drops faces turned away and those seen edge-on, where the small tolerance absorbs
      // rounding. At most three faces of a cube remain.
      if (n.z >= -1e-4f) continue;  // the camera looks along +z
      // The two axes that span the face; for axis 1 they are 2 and 0.
      const int u = (axis + 1) % 3, v = (axis + 2) % 3;
      // Visits the corners in order round the square. A crossing order would break both Inside and
      // the SVG polygon.
      const float us[4] = {-1, 1, 1, -1}, vs[4] = {-1, -1, 1, 1};
      Projected face{{}, 0.0f, n.y};
      for (int i = 0; i < 4; ++i) {
        glm::vec3 corner = normal;
        corner[u] = us[i];
        corner[v] = vs[i];
        const glm::vec3 p = q * corner;
        face.corners[std::size_t(i)] = {p.x, -p.y};  // image rows grow downwards
        // The sum over four corners is four times the depth of the face's centre, which is enough
        // for sorting.
        face.depth += p.z;
      }
      faces.push_back(face);
    }
  }
  // Larger z is farther away, so descending order puts the nearest face last.
  std::sort(faces.begin(), faces.end(), [](const Projected& a, const Projected& b) { return a.depth > b.depth; });
  glm::vec2 lo(1e9f), hi(-1e9f);
  for (const auto& f : faces) {
    for (const auto& c : f.corners) {
      lo = glm::min(lo, c);
      hi = glm::max(hi, c);
    }
  }
  const glm::vec2 extent = hi - lo;
  // One scale for both directions keeps the proportions. With no rotation a single face spans -1
  // to 1, so the scale is 0.88 / 2 = 0.44 and the corners land at 0.06 and 0.94.
  const float scale = (1.0f - 2.0f * kMargin) / std::max(extent.x, extent.y);
  const glm::vec2 offset = glm::vec2(0.5f) - (lo + extent * 0.5f) * scale;
  std::vector<Face> out;
  for (const auto& f : faces) {
    Face face;
    for (std::size_t i = 0; i < 4; ++i) face.corners[i] = f.corners[i] * scale + offset;
    face.colour = Shade(f.up);
    out.push_back(face);
  }
  return out;
}

Image Render(const std::vector<Face>& faces, int size) {
  // Zero-filled, so pixels that no face touches stay fully transparent.
  Image image{size, std::vector<std::uint8_t>(std::size_t(size) * std::size_t(size) * 4, 0)};
  for (int y = 0; y < size; ++y) {
    for (int x = 0; x < size; ++x) {
      glm::vec3 sum(0.0f);
      int covered = 0;
      for (int sy = 0; sy < kSamples; ++sy) {
        for (int sx = 0; sx < kSamples; ++sx) {
          // Samples sit at the centres of a 4 by 4 grid within the pixel, at 0.125, 0.375, 0.625
          // and 0.875 of its width.
          const glm::vec2 p((float(x) + (float(sx) + 0.5f) / kSamples) / float(size),
                            (float(y) + (float(sy) + 0.5f) / kSamples) / float(size));
          const Face* hit = nullptr;
          for (const auto& f : faces) {
            if (Inside(f.corners, p)) hit = &f;  // later faces are nearer
          }
          if (!hit) continue;
          sum += glm::vec3(hit->colour[0], hit->colour[1], hit->colour[2]);
          ++covered;
        }
      }
      std::uint8_t* px = &image.rgba[(std::size_t(y) * std::size_t(size) + std::size_t(x)) * 4];
      if (covered == 0) continue;
      // Averages over the covered samples alone, so edge pixels keep the face colour and do not
      // darken; coverage goes into alpha. With 8 of 16 samples hit, alpha is 127.5, rounded to
      // 128.
      const glm::vec3 c = sum / float(covered);
      px[0] = std::uint8_t(std::lround(c.r));
      px[1] = std::uint8_t(std::lround(c.g));
      px[2] = std::uint8_t(std::lround(c.b));
      px[3] = std::uint8_t(std::lround(255.0f * float(covered) / float(kSamples * kSamples)));
    }
  }
  return image;
}

// Returns an empty vector for an empty image or a failed encode, which Write in main.cpp reports
// as an error.
std::vector<std::uint8_t> EncodePng(const Image& image) {
  std::vector<std::uint8_t> bytes;
  if (image.size <= 0) return bytes;
  auto append = [](void* context, void* data, int size) {
    auto* out = static_cast<std::vector<std::uint8_t>*>(context);
    const auto* begin = static_cast<const std::uint8_t*>(data);
    out->insert(out->end(), begin, begin + size);
  };
  if (!stbi_write_png_to_func(append, &bytes, image.size, image.size, 4, image.rgba.data(), image.size * 4)) {
    bytes.clear();
  }
  return bytes;
}

std::string Svg(const std::vector<Face>& faces) {
  constexpr float kBox = 512.0f;
  std::ostringstream svg;
  svg << fmt::format("<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"{0}\" height=\"{0}\" viewBox=\"0 0 {0} {0}\">\n",
                     int(kBox));
  for (const auto& f : faces) {
    std::string points;
    // The unit square already has y down like SVG, so scaling is enough: 0.06 becomes 30.72 and
    // 0.94 becomes 481.28.
    for (const auto& c : f.corners) points += fmt::format("{:.2f},{:.2f} ", c.x * kBox, c.y * kBox);
    points.pop_back();
    svg << fmt::format("  <polygon points=\"{}\" fill=\"#{:02x}{:02x}{:02x}\"/>\n", points, f.colour[0], f.colour[1],
                       f.colour[2]);
  }
  svg << "</svg>\n";
  return svg.str();
}

}  // namespace huebox::icons
