#pragma once
// Unit meshes of the primitive shapes, built once: triangles wound counter-
// clockwise seen from outside, with per-vertex normals for smooth shading.
// Both renderers draw them, and whatever needs a model's true extent (its
// screen bounds, for one) measures them.

#include "platform/engine/FrontEnd.h"

#include <glm/glm.hpp>

#include <vector>

namespace engine {

struct MeshVertex {
    glm::vec3 position;
    glm::vec3 normal;
};

struct UnitMesh {
    std::vector<MeshVertex> vertices;  // three per triangle
};

// What a mesh is made from: the shape's parameters in range, rounded to a
// hundredth, the segments at the shape's default when 0, and the ones the
// shape does not use reset, so two draws of the same mesh have equal keys.
struct ShapeKey {
    PrimitiveShape shape = PrimitiveShape::Box;
    ShapeParams params;

    friend bool operator==(const ShapeKey&, const ShapeKey&) = default;
};
ShapeKey KeyFor(PrimitiveShape shape, const ShapeParams& params);
bool operator<(const ShapeKey& a, const ShapeKey& b);

// The shared unit mesh of a shape (see MeshDraw for the sizes), built on
// first use and kept for every later draw with the same key.
const UnitMesh& MeshFor(const ShapeKey& key);
inline const UnitMesh& MeshFor(PrimitiveShape shape, const ShapeParams& params = {}) {
    return MeshFor(KeyFor(shape, params));
}

}  // namespace engine
