/*
 * Builds the meshes of the primitive shapes as plain triangle lists and keeps each one for later
 * requests. A shape and its parameters are first reduced to a key, with values clamped, rounded or
 * reset so that requests for the same mesh compare equal. The lookup then builds the mesh on the
 * first use of that key and returns the stored one afterwards. The fixed shapes are built here,
 * the adjustable ones by functions declared elsewhere. The cache is the only shared state, and a
 * mutex guards it.
 */
#include "platform/engine/PrimitiveMeshes.h"

#include "platform/engine/ShapeMeshes.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <mutex>
#include <numbers>
#include <tuple>

namespace engine {
namespace {

constexpr float Pi = std::numbers::pi_v<float>;

// There is no index list: triangles that share a corner each store their own copy of it.
void AddTriangle(UnitMesh& mesh, const MeshVertex& a, const MeshVertex& b, const MeshVertex& c) {
    mesh.vertices.push_back(a);
    mesh.vertices.push_back(b);
    mesh.vertices.push_back(c);
}

// The corners must follow one another around the edge, as the quad is split along a-c. Both halves
// keep the winding of a, b, c, d.
void AddQuad(UnitMesh& mesh, const MeshVertex& a, const MeshVertex& b, const MeshVertex& c, const MeshVertex& d) {
    AddTriangle(mesh, a, b, c);
    AddTriangle(mesh, a, c, d);
}

UnitMesh BuildBox() {
    UnitMesh mesh;
    // Each face: normal, and two axes spanning it so that u x v = normal.
    const glm::vec3 faces[6][3] = {
        {{1, 0, 0}, {0, 0, -1}, {0, 1, 0}}, {{-1, 0, 0}, {0, 0, 1}, {0, 1, 0}}, {{0, 1, 0}, {1, 0, 0}, {0, 0, -1}},
        {{0, -1, 0}, {1, 0, 0}, {0, 0, 1}}, {{0, 0, 1}, {1, 0, 0}, {0, 1, 0}},  {{0, 0, -1}, {-1, 0, 0}, {0, 1, 0}},
    };
    for (const auto& face : faces) {
        const glm::vec3 n = face[0];
        const glm::vec3 u = face[1] * 0.5f;
        const glm::vec3 v = face[2] * 0.5f;
        const glm::vec3 c = n * 0.5f;
        // Because u x v = n, the corners run counter-clockwise seen from outside. The +x face
        // starts at (0.5, -0.5, 0.5), with its centre at (0.5, 0, 0).
        AddQuad(mesh, {c - u - v, n}, {c + u - v, n}, {c + u + v, n}, {c - u + v, n});
    }
    return mesh;
}

// A surface of revolution around y: `ring(i)` gives (radius, height, normal
// angle from the equator) of ring i, rings from the top (i = 0) down.
template <typename RingFn>
UnitMesh BuildRevolved(int rings, int segments, RingFn ring) {
    UnitMesh mesh;
    auto vertexAt = [&](int r, int s) {
        const auto [radius, height, latitude] = ring(r);
        const float angle = 2.0f * Pi * static_cast<float>(s) / static_cast<float>(segments);
        const float cx = std::cos(angle);
        // The minus sign fits the rings running downwards: together they wind the triangles
        // counter-clockwise seen from outside. A plus would turn the surface inside out.
        const float sz = -std::sin(angle);
        const glm::vec3 normal{std::cos(latitude) * cx, std::sin(latitude), std::cos(latitude) * sz};
        return MeshVertex{{radius * cx, height, radius * sz}, normal};
    };
    // `rings` counts the bands between rings, so ring() is called with 0 to `rings` inclusive.
    for (int r = 0; r < rings; ++r) {
        for (int s = 0; s < segments; ++s) {
            const MeshVertex a = vertexAt(r, s);
            const MeshVertex b = vertexAt(r + 1, s);
            // The last segment asks for s = segments, a full turn, which closes the surface onto
            // its start.
            const MeshVertex c = vertexAt(r + 1, s + 1);
            const MeshVertex d = vertexAt(r, s + 1);
            // Skip the degenerate triangles at the poles.
            if (r != 0) {
                AddTriangle(mesh, a, b, d);
            }
            // At the bottom pole b and c coincide, as a and d do at the top, so the end bands give
            // one triangle per segment. A sphere of 12 bands and 18 segments has 432 - 36 = 396
            // triangles.
            if (r != rings - 1) {
                AddTriangle(mesh, b, c, d);
            }
        }
    }
    return mesh;
}

// The latitude is kept apart from the height because along a capsule's straight side the height
// changes while the normal stays level. The field order matters, as BuildRevolved() unpacks by
// position.
struct Ring {
    float radius;
    float height;
    float latitude;
};

UnitMesh BuildSphere() {
    constexpr int Rings = 12;
    return BuildRevolved(Rings, 18, [](int r) {
        // Steps of 15 degrees from the top pole: r = 0 is 90 degrees, r = 6 the equator and r = 12
        // is -90.
        const float latitude = Pi / 2.0f - Pi * static_cast<float>(r) / static_cast<float>(Rings);
        return Ring{0.5f * std::cos(latitude), 0.5f * std::sin(latitude), latitude};
    });
}

UnitMesh BuildCapsule() {
    // Two hemispheres of radius 0.5 with centres at y = +-0.5, joined by a cylinder.
    constexpr int CapRings = 6;
    // Six bands for each cap and one for the side make 13 bands, hence rings 0 to 13.
    return BuildRevolved(2 * CapRings + 1, 18, [](int r) {
        if (r <= CapRings) {
            const float latitude = Pi / 2.0f - (Pi / 2.0f) * static_cast<float>(r) / static_cast<float>(CapRings);
            return Ring{0.5f * std::cos(latitude), 0.5f + 0.5f * std::sin(latitude), latitude};
        }
        // The equator appears twice: ring 6 at height 0.5 and ring 7, where k = 0, at -0.5. Both
        // have radius 0.5 and latitude 0, so the band between them is the straight side.
        const int k = r - CapRings - 1;
        const float latitude = -(Pi / 2.0f) * static_cast<float>(k) / static_cast<float>(CapRings);
        return Ring{0.5f * std::cos(latitude), -0.5f + 0.5f * std::sin(latitude), latitude};
    });
}

UnitMesh BuildPlane() {
    // A grid of unit cells, so per-triangle depth sorting stays local.
    UnitMesh mesh;
    constexpr int Cells = 10;
    const glm::vec3 up{0.0f, 1.0f, 0.0f};
    for (int i = 0; i < Cells; ++i) {
        for (int j = 0; j < Cells; ++j) {
            // Ten cells from -5 make the plane span -5 to 5 in x and z, with 200 triangles in all.
            const float x0 = -5.0f + static_cast<float>(i);
            const float z0 = -5.0f + static_cast<float>(j);
            const float x1 = x0 + 1.0f;
            const float z1 = z0 + 1.0f;
            // Starting on the z1 side makes the corners run counter-clockwise seen from above,
            // which matches the upward normal.
            AddQuad(mesh, {{x0, 0, z1}, up}, {{x1, 0, z1}, up}, {{x1, 0, z0}, up}, {{x0, 0, z0}, up});
        }
    }
    return mesh;
}

// Rounding bounds the number of different keys a parameter can produce: 0.121 and 0.124 both
// become 0.12 and share one mesh.
float Hundredths(float value, float low, float high) {
    return std::round(std::clamp(value, low, high) * 100.0f) / 100.0f;
}

UnitMesh Build(const ShapeKey& key) {
    switch (key.shape) {
        case PrimitiveShape::Box:
            return BuildBox();
        case PrimitiveShape::Sphere:
            return BuildSphere();
        case PrimitiveShape::Capsule:
            return BuildCapsule();
        case PrimitiveShape::Plane:
            return BuildPlane();
        case PrimitiveShape::RoundedBox:
            return BuildRoundedBox(key.params);
        case PrimitiveShape::Cylinder:
            return BuildCylinder(key.params, false);
        case PrimitiveShape::Cone:
            return BuildCylinder(key.params, true);
        case PrimitiveShape::Torus:
            return BuildTorus(key.params);
    }
    // Reached only by a value outside the enumerators handled above, which is drawn as a box.
    return BuildBox();
}

}  // namespace

ShapeKey KeyFor(PrimitiveShape shape, const ShapeParams& params) {
    // Starts from fixed values, and each case copies only what its shape uses. A plain box asked
    // for with taper 0.3 therefore gets the same key as any other box.
    ShapeKey key{shape, ShapeParams{0.0f, 1.0f, 0.0f, 0, true}};
    ShapeParams& p = key.params;
    switch (shape) {
        case PrimitiveShape::RoundedBox:
            p.roundness = Hundredths(params.roundness, 0.0f, 0.5f);
            p.taper = Hundredths(params.taper, 0.05f, 1.0f);
            // Zero or less asks for the default of 3, and larger requests stop at 8.
            p.segments = params.segments <= 0 ? 3 : std::min(params.segments, 8);
            p.smooth = params.smooth;
            break;
        case PrimitiveShape::Cylinder:
        case PrimitiveShape::Cone:
            // A cone ignores the caller's taper. Its key still differs from that of a cylinder
            // with taper 0, since the shape is part of the key.
            p.taper = shape == PrimitiveShape::Cone ? 0.0f : Hundredths(params.taper, 0.0f, 1.0f);
            // 0 gives the default of 24, while 1 or 2 is raised to 3, the fewest sides that
            // enclose an area.
            p.segments = params.segments <= 0 ? 24 : std::clamp(params.segments, 3, 64);
            p.smooth = params.smooth;
            break;
        case PrimitiveShape::Torus:
            p.innerRadius = Hundredths(params.innerRadius, 0.0f, 0.95f);
            p.segments = params.segments <= 0 ? 24 : std::clamp(params.segments, 3, 64);
            p.smooth = params.smooth;
            break;
        default:
            break;  // the fixed shapes take no parameters
    }
    return key;
}

// The map treats keys as equal when neither sorts first. A parameter that changes the mesh must be
// in this tie, or two different shapes would share one entry.
bool operator<(const ShapeKey& a, const ShapeKey& b) {
    const auto tie = [](const ShapeKey& k) {
        return std::tie(k.shape, k.params.roundness, k.params.taper, k.params.innerRadius, k.params.segments,
                        k.params.smooth);
    };
    return tie(a) < tie(b);
}

const UnitMesh& MeshFor(const ShapeKey& key) {
    // Built once per key; the renderers of every window share them.
    static std::mutex lock;
    static std::map<ShapeKey, std::unique_ptr<const UnitMesh>> meshes;
    // Held through the build as well, so a second thread asking for the same key waits and gets
    // the finished mesh.
    const std::scoped_lock guard(lock);
    auto [it, added] = meshes.try_emplace(key);
    if (added) {
        it->second = std::make_unique<const UnitMesh>(Build(key));
    }
    // The reference stays valid after the lock is released: entries are never erased here, and
    // adding others does not move the mesh.
    return *it->second;
}

}  // namespace engine
