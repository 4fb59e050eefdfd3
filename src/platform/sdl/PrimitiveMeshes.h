#pragma once
// Unit meshes of the primitive shapes, built once: triangles wound counter-
// clockwise seen from outside, with per-vertex normals for smooth shading.

#include "platform/engine/FrontEnd.h"

#include <glm/glm.hpp>

#include <vector>

namespace engine::sdl {

struct MeshVertex {
    glm::vec3 position;
    glm::vec3 normal;
};

struct UnitMesh {
    std::vector<MeshVertex> vertices;  // three per triangle
};

// The shared unit mesh of `shape` (box of side 1, sphere of diameter 1,
// capsule of height 2 and diameter 1 along y, plane of 10 x 10 in xz).
const UnitMesh& MeshFor(PrimitiveShape shape);

}  // namespace engine::sdl
