/*
 * Does on the CPU what a GPU would do to the scene's vertices. Build sends each mesh through
 * AddMesh, which lights and projects its triangles, and AddPolygon clips them, drops back faces
 * and converts the rest to pixels. Vertices collect in m_screen in the order they are made, while
 * m_triangles holds the sort keys with indices into it; Build sorts only the latter and then
 * copies the vertices out in that order. The member vectors are working storage kept between calls
 * to save allocations, so one instance cannot run two Builds at once.
 */
#include "platform/sdl/SceneRasterizer.h"

#include "platform/engine/PrimitiveMeshes.h"
#include "platform/sdl/SdlHandles.h"

#include <algorithm>
#include <cmath>

namespace engine::sdl {
namespace {

// Triangles are clipped to the near plane, and to a guard band well outside
// the screen so no vertex reaches the rasteriser with huge coordinates.
constexpr float GuardBand = 4.0f;
constexpr float MinW = 1e-5f;

// Signed distance of a clip-space point to one clipping plane (>= 0 inside).
float PlaneDistance(int plane, const glm::vec4& p) {
    switch (plane) {
        case 0:
            return p.z + p.w;  // near
        case 1:
            // Keeps w above zero for the perspective divide in AddPolygon.
            return p.w - MinW;
        case 2:
            // With w = 2, x may reach 8, which is 4 after the divide where the screen's edge is at
            // 1.
            return GuardBand * p.w - p.x;
        case 3:
            return GuardBand * p.w + p.x;
        case 4:
            return GuardBand * p.w - p.y;
        default:
            return GuardBand * p.w + p.y;
    }
}

}  // namespace

void SceneRasterizer::Build(const RenderList& list, glm::ivec2 viewport, std::vector<SDL_Vertex>& out) {
    // Cleared before the early return, so a missing camera or an empty viewport gives no triangles
    // rather than the last frame's.
    out.clear();
    m_triangles.clear();
    m_screen.clear();
    if (!list.hasCamera || viewport.x <= 0 || viewport.y <= 0) {
        return;
    }
    for (const MeshDraw& mesh : list.meshes) {
        AddMesh(mesh, list.camera, viewport);
    }
    // The stable sort keeps list order for equal depths, so coplanar triangles do not swap places
    // as the list stays the same.
    std::stable_sort(m_triangles.begin(), m_triangles.end(), [](const Triangle& a, const Triangle& b) {
        if (a.plane != b.plane) {
            return a.plane;
        }
        return a.depth > b.depth;
    });
    out.reserve(m_triangles.size() * 3);
    for (const Triangle& t : m_triangles) {
        out.insert(out.end(), m_screen.begin() + static_cast<std::ptrdiff_t>(t.first),
                   m_screen.begin() + static_cast<std::ptrdiff_t>(t.first + 3));
    }
}

void SceneRasterizer::AddMesh(const MeshDraw& mesh, const CameraView& camera, glm::ivec2 viewport) {
    const glm::mat3 linear{mesh.model};
    if (std::fabs(glm::determinant(linear)) < 1e-12f) {
        return;  // scaled to nothing
    }
    // The inverse transpose keeps normals perpendicular to their faces under uneven scaling. It
    // needs an invertible matrix, hence the determinant test above.
    const glm::mat3 normalMatrix = glm::transpose(glm::inverse(linear));
    const glm::mat4 modelView = camera.view * mesh.model;
    const glm::mat4 modelViewProjection = camera.projection * modelView;
    const float lightLength = glm::length(camera.lightDirection);
    // A zero light direction falls back to straight up instead of dividing by zero. The vector
    // points towards the light, since faces whose normals agree with it are brightest.
    const glm::vec3 light = lightLength > 0.0f ? camera.lightDirection / lightLength : glm::vec3{0.0f, 1.0f, 0.0f};
    const glm::vec3 base{mesh.color.r, mesh.color.g, mesh.color.b};
    const bool plane = mesh.shape == PrimitiveShape::Plane;

    const std::vector<MeshVertex>& vertices = MeshFor(mesh.shape, mesh.params).vertices;
    for (std::size_t i = 0; i + 2 < vertices.size(); i += 3) {
        m_polygon.clear();
        float depth = 0.0f;
        for (std::size_t k = 0; k < 3; ++k) {
            const MeshVertex& v = vertices[i + k];
            const glm::vec4 local{v.position, 1.0f};
            // View space looks along negative z, so subtracting gives positive depths in front of
            // the camera.
            depth -= (modelView * local).z;
            const glm::vec3 normal = glm::normalize(normalMatrix * v.normal);
            const float lambert = std::max(0.0f, glm::dot(normal, light));
            // With Ambient 0.35, a lambert of 0.5 gives 0.35 + 0.65 * 0.5 = 0.675. Emission then
            // closes part of the gap to full colour: 0.5 raises it to 0.8375.
            const float lit = Ambient + (1.0f - Ambient) * lambert;
            const float intensity = lit + (1.0f - lit) * mesh.emission;
            m_polygon.push_back({modelViewProjection * local, glm::vec4{base * intensity, mesh.color.a}});
        }
        // The mean depth is taken before clipping, so all pieces of a clipped triangle sort alike.
        AddPolygon(m_polygon, plane, depth / 3.0f, viewport);
    }
}

void SceneRasterizer::AddPolygon(std::vector<ClipVertex>& polygon, bool plane, float depth, glm::ivec2 viewport) {
    // Sutherland-Hodgman against each plane in turn; most triangles are inside all of them.
    for (int p = 0; p < 6 && !polygon.empty(); ++p) {
        if (std::all_of(polygon.begin(), polygon.end(),
                        [p](const ClipVertex& v) { return PlaneDistance(p, v.clip) >= 0.0f; })) {
            continue;
        }
        m_scratch.clear();
        for (std::size_t i = 0; i < polygon.size(); ++i) {
            const ClipVertex& a = polygon[i];
            const ClipVertex& b = polygon[(i + 1) % polygon.size()];
            const float da = PlaneDistance(p, a.clip);
            const float db = PlaneDistance(p, b.clip);
            if (da >= 0.0f) {
                m_scratch.push_back(a);
            }
            if ((da >= 0.0f) != (db >= 0.0f)) {
                // The signs differ, so the divisor is never zero. With da = 3 and db = -1 the cut
                // lies at t = 0.75 of the way from a to b.
                const float t = da / (da - db);
                m_scratch.push_back({a.clip + (b.clip - a.clip) * t, a.color + (b.color - a.color) * t});
            }
        }
        polygon.swap(m_scratch);
    }
    if (polygon.size() < 3) {
        return;
    }
    const glm::vec2 size{viewport};
    std::vector<glm::vec2>& screen = m_points;
    screen.clear();
    for (const ClipVertex& v : polygon) {
        const glm::vec2 ndc{v.clip.x / v.clip.w, v.clip.y / v.clip.w};
        // Maps -1..1 to pixels and flips y: on 800x600 the point (0.5, 0.5) lands at (600, 150).
        screen.push_back({(ndc.x * 0.5f + 0.5f) * size.x, (0.5f - ndc.y * 0.5f) * size.y});
    }
    // Screen y points down, so a front face (counter-clockwise) has negative area here.
    float area = 0.0f;
    // The shoelace sum gives twice the signed area; zero, a triangle seen edge-on, is dropped
    // along with the back faces.
    for (std::size_t i = 0; i < screen.size(); ++i) {
        const glm::vec2& a = screen[i];
        const glm::vec2& b = screen[(i + 1) % screen.size()];
        area += a.x * b.y - b.x * a.y;
    }
    if (area >= 0.0f) {
        return;
    }
    auto vertexAt = [&](std::size_t i) {
        const glm::vec4& c = polygon[i].color;
        return SDL_Vertex{SDL_FPoint{screen[i].x, screen[i].y}, ToSdlColor(c.r, c.g, c.b, c.a), SDL_FPoint{0.0f, 0.0f}};
    };
    // Clipping leaves the polygon convex, so a fan from vertex 0 covers it: four corners give (0,
    // 1, 2) and (0, 2, 3).
    for (std::size_t i = 1; i + 1 < polygon.size(); ++i) {
        // m_screen's size has to be read before the three vertices are added, as it is the index
        // of the first.
        m_triangles.push_back({plane, depth, m_screen.size()});
        m_screen.push_back(vertexAt(0));
        m_screen.push_back(vertexAt(i));
        m_screen.push_back(vertexAt(i + 1));
    }
}

}  // namespace engine::sdl
