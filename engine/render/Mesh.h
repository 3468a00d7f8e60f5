// Triangle meshes kept on the CPU: positions, normals, texture coordinates and
// indices, with their bounds. The GL backend uploads a mesh on first use and
// again whenever its version changes; a mesh never holds GL objects itself, so
// it can be made, changed and destroyed with no context.
//
// Built-in meshes (left-handed, front faces wind clockwise as seen from outside):
//   Cube  - 1 x 1 x 1, centred on the origin
//   Quad  - 1 x 1 in the xy plane, facing -z (towards a camera looking along +z)
//   Plane - 10 x 10 in the xz plane, facing +y, 10 x 10 squares
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>

namespace engine {

struct Bounds {
  glm::vec3 min{0.0f};
  glm::vec3 max{0.0f};
  glm::vec3 Center() const { return (min + max) * 0.5f; }
  glm::vec3 Size() const { return max - min; }
  // The bounds of these bounds moved by matrix (all eight corners).
  Bounds Transformed(const glm::mat4& matrix) const;
  void Encapsulate(const Bounds& other);
};

struct Vertex {
  glm::vec3 position;
  glm::vec3 normal;
  glm::vec2 uv;
};

class Mesh : public std::enable_shared_from_this<Mesh> {
 public:
  explicit Mesh(std::string name = "Mesh");

  static std::shared_ptr<Mesh> Cube();
  static std::shared_ptr<Mesh> Quad();
  static std::shared_ptr<Mesh> Plane();
  // "Cube", "Quad" or "Plane"; null with a warning for other names.
  static std::shared_ptr<Mesh> BuiltIn(const std::string& name);

  const std::string& Name() const { return name; }
  std::uint64_t Id() const { return id; }
  std::uint64_t Version() const { return version; }

  const std::vector<Vertex>& Vertices() const { return vertices; }
  const std::vector<std::uint32_t>& Indices() const { return indices; }
  const Bounds& GetBounds() const { return bounds; }
  // Replaces the geometry; indices that point past the vertices are refused.
  bool SetGeometry(std::vector<Vertex> vertices, std::vector<std::uint32_t> indices);

 private:
  std::string name;
  std::uint64_t id;
  std::uint64_t version = 0;
  std::vector<Vertex> vertices;
  std::vector<std::uint32_t> indices;
  Bounds bounds;
};

using MeshPtr = std::shared_ptr<Mesh>;

}  // namespace engine
