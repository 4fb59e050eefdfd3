#include "platform/engine/ShapeMeshes.h"

#include <glm/gtc/matrix_inverse.hpp>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

namespace engine {
namespace {

constexpr float Pi = std::numbers::pi_v<float>;

// Adds the triangle wound counter-clockwise seen from the side `outward`
// points to, whichever order the corners came in.
void AddFacing(UnitMesh& mesh, const MeshVertex& a, const MeshVertex& b, const MeshVertex& c, glm::vec3 outward) {
    const glm::vec3 face = glm::cross(b.position - a.position, c.position - a.position);
    if (glm::dot(face, face) < 1e-14f) {
        return;  // no area: a pole or a cone's tip
    }
    mesh.vertices.push_back(a);
    if (glm::dot(face, outward) >= 0.0f) {
        mesh.vertices.push_back(b);
        mesh.vertices.push_back(c);
    } else {
        mesh.vertices.push_back(c);
        mesh.vertices.push_back(b);
    }
}

void AddQuadFacing(UnitMesh& mesh, const MeshVertex& a, const MeshVertex& b, const MeshVertex& c, const MeshVertex& d) {
    const glm::vec3 outward = a.normal + b.normal + c.normal + d.normal;
    AddFacing(mesh, a, b, c, outward);
    AddFacing(mesh, a, c, d, outward);
}

// One normal per triangle: the facets of a bevel or a prism stay flat.
void Facet(UnitMesh& mesh) {
    for (std::size_t i = 0; i + 2 < mesh.vertices.size(); i += 3) {
        MeshVertex* v = &mesh.vertices[i];
        const glm::vec3 n = glm::normalize(glm::cross(v[1].position - v[0].position, v[2].position - v[0].position));
        v[0].normal = v[1].normal = v[2].normal = n;
    }
}

// Where the grid lines of a rounded box's face fall along one side, from
// -0.5 to 0.5: spaced so the normal turns by equal angles across the rounded
// band, then straight across the flat middle.
std::vector<float> RoundedSteps(float radius, int steps) {
    std::vector<float> t;
    if (radius <= 0.0f) {
        return {-0.5f, 0.5f};
    }
    for (int k = steps; k >= 1; --k) {
        t.push_back(-0.5f + radius - radius * std::tan(Pi / 4.0f * static_cast<float>(k) / static_cast<float>(steps)));
    }
    t.push_back(-0.5f + radius);
    if (radius < 0.5f) {
        t.push_back(0.5f - radius);
    }
    for (int k = 1; k <= steps; ++k) {
        t.push_back(0.5f - radius + radius * std::tan(Pi / 4.0f * static_cast<float>(k) / static_cast<float>(steps)));
    }
    return t;
}

}  // namespace

UnitMesh BuildRoundedBox(const ShapeParams& params) {
    const float radius = params.roundness;
    const float taper = params.taper;
    const glm::vec3 inner{0.5f - radius};
    // The point of the cube's surface `q` pushed onto the rounded surface,
    // then narrowed towards the top by the taper.
    auto vertexAt = [&](glm::vec3 q, glm::vec3 faceNormal) {
        const glm::vec3 core = glm::clamp(q, -inner, inner);
        const glm::vec3 offset = q - core;
        const glm::vec3 n = glm::dot(offset, offset) > 1e-12f ? glm::normalize(offset) : faceNormal;
        const glm::vec3 p = core + n * radius;
        const float width = 1.0f + (taper - 1.0f) * (p.y + 0.5f);
        const float slope = taper - 1.0f;
        // Normals follow the narrowing through the inverse transpose of its derivative.
        const glm::mat3 derivative{glm::vec3{width, 0.0f, 0.0f}, glm::vec3{p.x * slope, 1.0f, p.z * slope},
                                   glm::vec3{0.0f, 0.0f, width}};
        const glm::vec3 normal = glm::normalize(glm::inverseTranspose(derivative) * n);
        return MeshVertex{{p.x * width, p.y, p.z * width}, normal};
    };
    const std::vector<float> steps = RoundedSteps(radius, params.segments);
    const glm::vec3 faces[6][3] = {
        {{1, 0, 0}, {0, 0, -1}, {0, 1, 0}}, {{-1, 0, 0}, {0, 0, 1}, {0, 1, 0}}, {{0, 1, 0}, {1, 0, 0}, {0, 0, -1}},
        {{0, -1, 0}, {1, 0, 0}, {0, 0, 1}}, {{0, 0, 1}, {1, 0, 0}, {0, 1, 0}},  {{0, 0, -1}, {-1, 0, 0}, {0, 1, 0}},
    };
    UnitMesh mesh;
    for (const auto& face : faces) {
        const glm::vec3 n = face[0];
        auto at = [&](std::size_t i, std::size_t j) {
            return vertexAt(n * 0.5f + face[1] * steps[i] + face[2] * steps[j], n);
        };
        for (std::size_t i = 0; i + 1 < steps.size(); ++i) {
            for (std::size_t j = 0; j + 1 < steps.size(); ++j) {
                AddQuadFacing(mesh, at(i, j), at(i + 1, j), at(i + 1, j + 1), at(i, j + 1));
            }
        }
    }
    if (!params.smooth) {
        Facet(mesh);
    }
    return mesh;
}

UnitMesh BuildCylinder(const ShapeParams& params, bool cone) {
    const int segments = params.segments;
    const float bottom = 0.5f;
    const float top = cone ? 0.0f : 0.5f * params.taper;
    // The side leans in by (bottom - top) over a height of 1.
    const float lean = bottom - top;
    auto around = [&](int s) {
        const float angle = 2.0f * Pi * static_cast<float>(s) / static_cast<float>(segments);
        return glm::vec2{std::cos(angle), -std::sin(angle)};
    };
    auto sideNormal = [&](glm::vec2 d) { return glm::normalize(glm::vec3{d.x, lean, d.y}); };
    UnitMesh mesh;
    const glm::vec3 up{0.0f, 1.0f, 0.0f};
    for (int s = 0; s < segments; ++s) {
        const glm::vec2 d0 = around(s);
        const glm::vec2 d1 = around(s + 1);
        const MeshVertex b0{{bottom * d0.x, -0.5f, bottom * d0.y}, sideNormal(d0)};
        const MeshVertex b1{{bottom * d1.x, -0.5f, bottom * d1.y}, sideNormal(d1)};
        if (top > 0.0f) {
            const MeshVertex t0{{top * d0.x, 0.5f, top * d0.y}, sideNormal(d0)};
            const MeshVertex t1{{top * d1.x, 0.5f, top * d1.y}, sideNormal(d1)};
            AddQuadFacing(mesh, t0, b0, b1, t1);
            AddFacing(mesh, {{0.0f, 0.5f, 0.0f}, up}, {t0.position, up}, {t1.position, up}, up);
        } else {
            // The tip's normal is the one halfway round the segment.
            const MeshVertex tip{{0.0f, 0.5f, 0.0f}, sideNormal(glm::normalize(d0 + d1))};
            AddFacing(mesh, tip, b0, b1, b0.normal + b1.normal);
        }
        AddFacing(mesh, {{0.0f, -0.5f, 0.0f}, -up}, {b0.position, -up}, {b1.position, -up}, -up);
    }
    if (!params.smooth) {
        Facet(mesh);
    }
    return mesh;
}

UnitMesh BuildTorus(const ShapeParams& params) {
    // The tube runs round between the hole and the outer edge, radius 0.5.
    const float hole = 0.5f * params.innerRadius;
    const float tube = (0.5f - hole) * 0.5f;
    const float centre = hole + tube;
    const int around = params.segments;
    const int across = std::max(6, around / 2);
    auto vertexAt = [&](int i, int j) {
        const float u = 2.0f * Pi * static_cast<float>(i) / static_cast<float>(around);
        const float v = 2.0f * Pi * static_cast<float>(j) / static_cast<float>(across);
        const glm::vec3 n{std::cos(v) * std::cos(u), std::sin(v), -std::cos(v) * std::sin(u)};
        const glm::vec3 ring{std::cos(u), 0.0f, -std::sin(u)};
        return MeshVertex{ring * centre + n * tube, n};
    };
    UnitMesh mesh;
    for (int i = 0; i < around; ++i) {
        for (int j = 0; j < across; ++j) {
            AddQuadFacing(mesh, vertexAt(i, j), vertexAt(i + 1, j), vertexAt(i + 1, j + 1), vertexAt(i, j + 1));
        }
    }
    if (!params.smooth) {
        Facet(mesh);
    }
    return mesh;
}

}  // namespace engine
