#include "engine/physics/BoxTouch.h"

#include <cmath>

namespace engine {
namespace {

// Edges that are nearly parallel give a cross product of almost no length;
// the slack keeps such axes from separating boxes that the face axes keep
// together.
constexpr btScalar kEdgeSlack = btScalar(1e-5);

bool Unturned(const btMatrix3x3& basis) {
  for (int row = 0; row < 3; ++row) {
    for (int column = 0; column < 3; ++column) {
      if (basis[row][column] != (row == column ? btScalar(1) : btScalar(0))) return false;
    }
  }
  return true;
}

// Half extents that are finite and not negative.
bool Plain(const btVector3& half) {
  for (int i = 0; i < 3; ++i) {
    if (!(half[i] >= 0 && std::isfinite(half[i]))) return false;
  }
  return true;
}

}  // namespace

bool BoxesTouch(const PhysicsBox& a, const PhysicsBox& b) {
  const btMatrix3x3& ra = a.pose.getBasis();
  const btMatrix3x3& rb = b.pose.getBasis();
  const btVector3 d = b.pose.getOrigin() - a.pose.getOrigin();
  // Two unturned boxes (a level's cells and an upright cube): the face axes
  // of both are the world's, and an edge axis is a face axis or none, its
  // reach at least that face axis's. What the face tests below keep
  // together no other test separates, so theirs is the answer: the same
  // sums, term for term (the terms of 0 add nothing).
  // (Finite values only: an infinite one makes a term of 0 a NaN.)
  if (Unturned(ra) && Unturned(rb) && Plain(a.half) && Plain(b.half) && std::isfinite(d.x()) &&
      std::isfinite(d.y()) && std::isfinite(d.z())) {
    for (int i = 0; i < 3; ++i) {
      if (std::fabs(d[i]) > a.half[i] + b.half[i]) return false;
    }
    return true;
  }
  btVector3 axisA[3], axisB[3];
  for (int i = 0; i < 3; ++i) {
    axisA[i] = ra.getColumn(i);
    axisB[i] = rb.getColumn(i);
  }
  btScalar r[3][3], q[3][3], t[3];
  for (int i = 0; i < 3; ++i) {
    t[i] = axisA[i].dot(d);
    for (int j = 0; j < 3; ++j) {
      r[i][j] = axisA[i].dot(axisB[j]);
      q[i][j] = std::fabs(r[i][j]);
    }
  }
  for (int i = 0; i < 3; ++i) {
    const btScalar reach = a.half[i] + b.half[0] * q[i][0] + b.half[1] * q[i][1] + b.half[2] * q[i][2];
    if (std::fabs(t[i]) > reach) return false;
  }
  for (int j = 0; j < 3; ++j) {
    const btScalar reach = a.half[0] * q[0][j] + a.half[1] * q[1][j] + a.half[2] * q[2][j] + b.half[j];
    if (std::fabs(axisB[j].dot(d)) > reach) return false;
  }
  for (auto& row : q) {
    for (btScalar& v : row) v += kEdgeSlack;
  }
  for (int i = 0; i < 3; ++i) {
    const int i1 = (i + 1) % 3, i2 = (i + 2) % 3;
    for (int j = 0; j < 3; ++j) {
      const int j1 = (j + 1) % 3, j2 = (j + 2) % 3;
      const btScalar distance = t[i2] * r[i1][j] - t[i1] * r[i2][j];
      const btScalar reach =
          a.half[i1] * q[i2][j] + a.half[i2] * q[i1][j] + b.half[j1] * q[i][j2] + b.half[j2] * q[i][j1];
      if (std::fabs(distance) - reach > SIMD_EPSILON) return false;
    }
  }
  return true;
}

btVector3 BoxExtent(const PhysicsBox& box) {
  const btMatrix3x3 abs = box.pose.getBasis().absolute();
  return btVector3(abs[0].dot(box.half), abs[1].dot(box.half), abs[2].dot(box.half));
}

void BoxBounds(const PhysicsBox& box, btVector3& low, btVector3& high) {
  const btVector3 extent = BoxExtent(box);
  low = box.pose.getOrigin() - extent;
  high = box.pose.getOrigin() + extent;
}

}  // namespace engine
