// The generated shapes: closed, wound outwards, inside the unit box, and
// built once per set of parameters.

#include "platform/engine/PrimitiveMeshes.h"

#include <gtest/gtest.h>

#include <glm/glm.hpp>

#include <cmath>
#include <numbers>
#include <string>

namespace engine {
namespace {

constexpr float Pi = std::numbers::pi_v<float>;

// Fixes the argument order used throughout: roundness, taper, inner radius, segments, smooth.
ShapeParams Params(float roundness, float taper, float innerRadius, int segments, bool smooth) {
    return ShapeParams{roundness, taper, innerRadius, segments, smooth};
}

// One row of the shape table. A volume of 0 means that no exact figure is compared and the mesh
// just has to fill more than 0.8 of the unit cube.
struct ShapeCase {
    std::string name;
    PrimitiveShape shape;
    ShapeParams params;
    glm::vec3 halfExtent;  // reached by the mesh on each axis
    float volume;          // of the ideal shape
    bool faceted;          // one normal per triangle
};

// Volume enclosed by the triangles, positive when they face outwards.
float SignedVolume(const UnitMesh& mesh) {
    float volume = 0.0f;
    // Vertices come as a plain triangle list, three per triangle without indices; the bound skips
    // an incomplete last triple.
    for (std::size_t i = 0; i + 2 < mesh.vertices.size(); i += 3) {
        const glm::vec3& a = mesh.vertices[i].position;
        const glm::vec3& b = mesh.vertices[i + 1].position;
        const glm::vec3& c = mesh.vertices[i + 2].position;
        // Signed volume of the tetrahedron between the origin and the triangle. Over a closed mesh
        // the parts outside the shape cancel, so the sum does not depend on where the origin lies,
        // and reversed winding makes it negative.
        volume += glm::dot(a, glm::cross(b, c)) / 6.0f;
    }
    return volume;
}

TEST(ShapeMeshTest, GeneratedShapesAreClosedOutwardAndInsideTheUnitBox) {
    const float r = 0.1f;
    // Sum of the core cube, six face slabs, twelve quarter cylinders (three whole ones) and eight
    // corner pieces (one sphere). For r = 0.1 that is 0.512 + 0.384 + 0.0754 + 0.0042, about
    // 0.976.
    const float roundedBox = std::pow(1 - 2 * r, 3.0f) + 6 * std::pow(1 - 2 * r, 2.0f) * r +
                             3 * Pi * r * r * (1 - 2 * r) + 4.0f / 3.0f * Pi * r * r * r;
    // Volumes come from the textbook formulas. The tapered box is a pyramid frustum with end areas
    // 1 and 0.25: (1 + 0.5 + 0.25) / 3 = 7/12. The hexagon reaches 0.5 along x but 0.5 x cos 30° =
    // 0.433 along z. The torus has a hole of radius 0.25, half of its outer 0.5, which leaves a
    // tube radius of 0.125 around a ring of radius 0.375.
    const ShapeCase cases[] = {
        {"rounded box", PrimitiveShape::RoundedBox, Params(r, 1, 0, 4, true), glm::vec3{0.5f}, roundedBox, false},
        {"bevelled box", PrimitiveShape::RoundedBox, Params(0.2f, 1, 0, 1, false), glm::vec3{0.5f}, 0.0f, true},
        {"sharp box", PrimitiveShape::RoundedBox, Params(0, 1, 0, 0, true), glm::vec3{0.5f}, 1.0f, false},
        {"tapered box", PrimitiveShape::RoundedBox, Params(0, 0.5f, 0, 0, true), glm::vec3{0.5f}, 7.0f / 12.0f, false},
        {"cylinder", PrimitiveShape::Cylinder, Params(0, 1, 0, 48, true), glm::vec3{0.5f}, Pi / 4, false},
        {"hexagonal prism", PrimitiveShape::Cylinder, Params(0, 1, 0, 6, false), glm::vec3{0.5f, 0.5f, 0.433f},
         6 * std::sqrt(3.0f) / 16, true},
        {"frustum", PrimitiveShape::Cylinder, Params(0, 0.5f, 0, 48, true), glm::vec3{0.5f}, Pi / 3 * 0.4375f, false},
        {"cone", PrimitiveShape::Cone, Params(0, 1, 0, 48, true), glm::vec3{0.5f}, Pi / 12, false},
        {"torus", PrimitiveShape::Torus, Params(0, 1, 0.5f, 48, true), glm::vec3{0.5f, 0.125f, 0.5f},
         2 * Pi * Pi * 0.375f * 0.125f * 0.125f, false},
    };
    for (const ShapeCase& c : cases) {
        SCOPED_TRACE(c.name);
        const UnitMesh& mesh = MeshFor(c.shape, c.params);
        ASSERT_FALSE(mesh.vertices.empty());
        ASSERT_EQ(mesh.vertices.size() % 3, 0u);
        // The bounds start inverted, so the first vertex replaces both.
        glm::vec3 low{1e9f};
        glm::vec3 high{-1e9f};
        for (std::size_t i = 0; i < mesh.vertices.size(); i += 3) {
            const MeshVertex* v = &mesh.vertices[i];
            // The face normal follows from the winding order alone. A triangle without area would
            // give NaN here, and the comparisons below fail on NaN, so degenerate triangles are
            // caught too.
            const glm::vec3 face =
                glm::normalize(glm::cross(v[1].position - v[0].position, v[2].position - v[0].position));
            for (int k = 0; k < 3; ++k) {
                low = glm::min(low, v[k].position);
                high = glm::max(high, v[k].position);
                ASSERT_NEAR(glm::length(v[k].normal), 1.0f, 1e-4f);
                // A vertex normal never points into the triangle's back side.
                ASSERT_GT(glm::dot(v[k].normal, face), 0.0f) << "triangle " << i / 3;
                if (c.faceted) {
                    // A cosine above 0.9999 allows less than one degree between the vertex normal
                    // and the face.
                    ASSERT_GT(glm::dot(v[k].normal, face), 0.9999f) << "triangle " << i / 3;
                }
            }
        }
        EXPECT_LE(glm::max(glm::abs(low), glm::abs(high)).x, 0.5f + 1e-5f);
        EXPECT_LE(glm::max(glm::abs(low), glm::abs(high)).y, 0.5f + 1e-5f);
        EXPECT_LE(glm::max(glm::abs(low), glm::abs(high)).z, 0.5f + 1e-5f);
        for (int axis = 0; axis < 3; ++axis) {
            // Both sides are compared, so a mesh that is the right size but off centre fails.
            EXPECT_NEAR(high[axis], c.halfExtent[axis], 0.01f) << "axis " << axis;
            EXPECT_NEAR(-low[axis], c.halfExtent[axis], 0.01f) << "axis " << axis;
        }
        const float volume = SignedVolume(mesh);
        if (c.volume > 0.0f) {
            // The tolerance covers flat facets standing in for curves: a circle of 48 segments has
            // about 0.3% less area than the ideal one.
            EXPECT_NEAR(volume, c.volume, c.volume * 0.02f);
        } else {
            EXPECT_GT(volume, 0.8f);  // a bevel cuts little off the box
        }
    }
}

TEST(ShapeMeshTest, SmoothShapesBlendNormalsAcrossEdges) {
    // A smooth rounded box's corner turns its normal diagonally; the
    // flat-faced box only ever shows the six axes.
    auto hasDiagonalNormal = [](const UnitMesh& mesh) {
        for (const MeshVertex& v : mesh.vertices) {
            const glm::vec3 n = glm::abs(v.normal);
            // On a cube corner's diagonal each component is about 0.577, while a flat face has two
            // components at 0, so 0.5 separates them.
            if (n.x > 0.5f && n.y > 0.5f && n.z > 0.5f) {
                return true;
            }
        }
        return false;
    };
    EXPECT_TRUE(hasDiagonalNormal(MeshFor(PrimitiveShape::RoundedBox, Params(0.2f, 1, 0, 3, true))));
    // Smoothing is on here as well; with a roundness of 0 there is no curved part to blend over.
    EXPECT_FALSE(hasDiagonalNormal(MeshFor(PrimitiveShape::RoundedBox, Params(0, 1, 0, 3, true))));
}

TEST(ShapeMeshTest, MeshesAreSharedPerParameterSet) {
    // Addresses are compared, not contents: requests that mean the same shape must return the very
    // same mesh.
    const UnitMesh& cylinder = MeshFor(PrimitiveShape::Cylinder, Params(0, 0.8f, 0, 12, true));
    EXPECT_EQ(&cylinder, &MeshFor(PrimitiveShape::Cylinder, Params(0.3f, 0.8f, 0.2f, 12, true)))
        << "a cylinder has no roundness or hole";
    EXPECT_EQ(&cylinder, &MeshFor(PrimitiveShape::Cylinder, Params(0, 0.8001f, 0, 12, true))) << "same hundredth";
    EXPECT_NE(&cylinder, &MeshFor(PrimitiveShape::Cylinder, Params(0, 0.7f, 0, 12, true)));
    EXPECT_NE(&cylinder, &MeshFor(PrimitiveShape::Cylinder, Params(0, 0.8f, 0, 13, true)));
    // A plain box ignores all the parameters, so wildly different sets still share one mesh.
    EXPECT_EQ(&MeshFor(PrimitiveShape::Box, {}), &MeshFor(PrimitiveShape::Box, Params(0.4f, 0.2f, 0.1f, 7, false)));
    // Out of range parameters are brought into range, not built as given.
    EXPECT_EQ(KeyFor(PrimitiveShape::RoundedBox, Params(2.0f, -1.0f, 0, 500, true)),
              KeyFor(PrimitiveShape::RoundedBox, Params(0.5f, 0.05f, 0, 8, true)));
    // Asking a torus for 0 segments gives the same key as asking for 24.
    EXPECT_EQ(KeyFor(PrimitiveShape::Torus, Params(0, 1, 0.5f, 0, true)),
              KeyFor(PrimitiveShape::Torus, Params(0, 1, 0.5f, 24, true)));
}

}  // namespace
}  // namespace engine
