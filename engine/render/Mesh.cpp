// Mesh data and the built-in shapes.
#include "engine/render/Mesh.h"

#include <algorithm>
#include <atomic>

#include <fmt/format.h>

#include "engine/core/Log.h"

namespace engine {
namespace {

// Builds the cube, quad and plane and keeps every mesh's geometry, bounds and version in step. The
// Make functions lay out corners, AddQuad turns each four into two triangles, and SetGeometry
// checks the result before storing it. Each built-in shape is made on first request and then
// shared by all callers. This atomic counter gives each mesh its own id, starting at 1.
std::atomic<std::uint64_t> nextMeshId{1};

// Adds one flat quad (a, b, c, d in order around it) with normal n, ordering
// the triangles so that they wind clockwise as seen from the side n points to.
void AddQuad(std::vector<Vertex>& v, std::vector<std::uint32_t>& idx, const glm::vec3 corners[4],
             const glm::vec2 uvs[4], const glm::vec3& n) {
  // Indices count from the start of the whole mesh, so those of this quad are shifted past the
  // vertices already there.
  const auto base = std::uint32_t(v.size());
  for (int i = 0; i < 4; ++i) v.push_back({corners[i], n, uvs[i]});
  // In left-handed space this cross product points to the side from which the corners run
  // clockwise. For MakeQuad the edges are (0, 1, 0) and (1, 1, 0), the product is (0, 0, -1) and
  // its dot with n is 1, so the given order is kept; otherwise the second row's mirror order is
  // used.
  const bool clockwise = glm::dot(glm::cross(corners[1] - corners[0], corners[2] - corners[0]), n) > 0.0f;
  const std::uint32_t order[2][6] = {{0, 2, 1, 0, 3, 2}, {0, 1, 2, 0, 2, 3}};
  for (std::uint32_t k : order[clockwise ? 1 : 0]) idx.push_back(base + k);
}

std::shared_ptr<Mesh> MakeCube() {
  std::vector<Vertex> v;
  std::vector<std::uint32_t> idx;
  const glm::vec2 uvs[4] = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
  // For each face: its normal and two in-plane axes (right and up as seen from outside).
  struct Face {
    glm::vec3 n, right, up;
  };
  const Face faces[6] = {
      {{0, 0, -1}, {1, 0, 0}, {0, 1, 0}}, {{0, 0, 1}, {-1, 0, 0}, {0, 1, 0}}, {{-1, 0, 0}, {0, 0, -1}, {0, 1, 0}},
      {{1, 0, 0}, {0, 0, 1}, {0, 1, 0}},  {{0, 1, 0}, {1, 0, 0}, {0, 0, 1}},  {{0, -1, 0}, {1, 0, 0}, {0, 0, -1}},
  };
  // Faces share no vertices, since each corner needs a separate normal per face: 6 faces give 24
  // vertices and 36 indices.
  for (const Face& f : faces) {
    const glm::vec3 c = f.n * 0.5f;
    const glm::vec3 corners[4] = {c - f.right * 0.5f - f.up * 0.5f, c - f.right * 0.5f + f.up * 0.5f,
                                  c + f.right * 0.5f + f.up * 0.5f, c + f.right * 0.5f - f.up * 0.5f};
    AddQuad(v, idx, corners, uvs, f.n);
  }
  auto mesh = std::make_shared<Mesh>("Cube");
  mesh->SetGeometry(std::move(v), std::move(idx));
  return mesh;
}

std::shared_ptr<Mesh> MakeQuad() {
  std::vector<Vertex> v;
  std::vector<std::uint32_t> idx;
  const glm::vec3 corners[4] = {{-0.5f, -0.5f, 0}, {-0.5f, 0.5f, 0}, {0.5f, 0.5f, 0}, {0.5f, -0.5f, 0}};
  const glm::vec2 uvs[4] = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
  AddQuad(v, idx, corners, uvs, {0, 0, -1});
  auto mesh = std::make_shared<Mesh>("Quad");
  mesh->SetGeometry(std::move(v), std::move(idx));
  return mesh;
}

std::shared_ptr<Mesh> MakePlane() {
  std::vector<Vertex> v;
  std::vector<std::uint32_t> idx;
  constexpr int kSquares = 10;
  for (int z = 0; z < kSquares; ++z) {
    for (int x = 0; x < kSquares; ++x) {
      // Squares run from -5 to 5 on both axes, and the uvs span 0 to 1 over the whole plane.
      // Square x = 3, z = 7 starts at (-2, 0, 2) with uv (0.3, 0.7).
      const float x0 = -5.0f + float(x), z0 = -5.0f + float(z);
      const glm::vec3 corners[4] = {{x0, 0, z0}, {x0, 0, z0 + 1}, {x0 + 1, 0, z0 + 1}, {x0 + 1, 0, z0}};
      const float u0 = float(x) / kSquares, v0 = float(z) / kSquares, d = 1.0f / kSquares;
      const glm::vec2 uvs[4] = {{u0, v0}, {u0, v0 + d}, {u0 + d, v0 + d}, {u0 + d, v0}};
      AddQuad(v, idx, corners, uvs, {0, 1, 0});
    }
  }
  auto mesh = std::make_shared<Mesh>("Plane");
  mesh->SetGeometry(std::move(v), std::move(idx));
  return mesh;
}

}  // namespace

Bounds Bounds::Transformed(const glm::mat4& matrix) const {
  Bounds out;
  for (int i = 0; i < 8; ++i) {
    // The three low bits of i pick min or max for each axis: i = 5 takes max.x, min.y and max.z.
    const glm::vec3 corner((i & 1) ? max.x : min.x, (i & 2) ? max.y : min.y, (i & 4) ? max.z : min.z);
    // w is dropped without a divide, so the matrix must be affine, not a projection.
    const glm::vec3 p = glm::vec3(matrix * glm::vec4(corner, 1.0f));
    if (i == 0) {
      // The first corner seeds both ends; starting from the default zeros would always pull the
      // origin into the box.
      out.min = out.max = p;
    } else {
      out.min = glm::min(out.min, p);
      out.max = glm::max(out.max, p);
    }
  }
  return out;
}

void Bounds::Encapsulate(const Bounds& other) {
  min = glm::min(min, other.min);
  max = glm::max(max, other.max);
}

Mesh::Mesh(std::string name) : name(std::move(name)), id(nextMeshId++) {}

std::shared_ptr<Mesh> Mesh::Cube() {
  // Every caller gets this one object, so calling SetGeometry on it changes the shape for all of
  // its users.
  static const auto mesh = MakeCube();
  return mesh;
}

std::shared_ptr<Mesh> Mesh::Quad() {
  static const auto mesh = MakeQuad();
  return mesh;
}

std::shared_ptr<Mesh> Mesh::Plane() {
  static const auto mesh = MakePlane();
  return mesh;
}

std::shared_ptr<Mesh> Mesh::BuiltIn(const std::string& meshName) {
  if (meshName == "Cube") return Cube();
  if (meshName == "Quad") return Quad();
  if (meshName == "Plane") return Plane();
  Debug::LogWarning(fmt::format("There is no built-in mesh named '{}' (Cube, Quad and Plane exist)", meshName));
  return nullptr;
}

bool Mesh::SetGeometry(std::vector<Vertex> newVertices, std::vector<std::uint32_t> newIndices) {
  // Checked before anything is stored, so a refused call leaves the old geometry, bounds and
  // version intact. With 4 vertices an index of 4 is refused, as is a list of 4 indices; empty
  // lists pass.
  if (newIndices.size() % 3 != 0 ||
      std::any_of(newIndices.begin(), newIndices.end(), [&](std::uint32_t i) { return i >= newVertices.size(); })) {
    Debug::LogError(fmt::format("Mesh '{}': the indices do not describe triangles of its vertices", name));
    return false;
  }
  vertices = std::move(newVertices);
  indices = std::move(newIndices);
  // With no vertices the bounds stay a zero-size box at the origin.
  bounds = {};
  for (std::size_t i = 0; i < vertices.size(); ++i) {
    if (i == 0) {
      bounds.min = bounds.max = vertices[i].position;
    } else {
      bounds.min = glm::min(bounds.min, vertices[i].position);
      bounds.max = glm::max(bounds.max, vertices[i].position);
    }
  }
  ++version;
  return true;
}

}  // namespace engine
