#pragma once
// Turns the 3D part of a RenderList into screen-space triangles for
// SDL_RenderGeometry. SDL's renderer has no depth buffer, so the triangles
// are transformed on the CPU, shaded, clipped, culled and sorted back to
// front (painter's order).

#include "platform/engine/FrontEnd.h"

#include <SDL.h>
#include <glm/glm.hpp>

#include <vector>

namespace engine::sdl {

class SceneRasterizer {
public:
    // Share of the colour that unlit faces keep.
    static constexpr float Ambient = 0.35f;

    // Fills `out` with three vertices per triangle, in drawing order, for a
    // viewport of `viewport` pixels. Planes (floors, backdrops) are drawn
    // before every other shape; within each group the farthest triangle first.
    void Build(const RenderList& list, glm::ivec2 viewport, std::vector<SDL_Vertex>& out);

private:
    struct ClipVertex {
        glm::vec4 clip;
        glm::vec4 color;
    };
    struct Triangle {
        bool plane;
        float depth;        // distance along the view direction
        std::size_t first;  // index of its three vertices in m_screen
    };

    void AddMesh(const MeshDraw& mesh, const CameraView& camera, glm::ivec2 viewport);
    void AddPolygon(std::vector<ClipVertex>& polygon, bool plane, float depth, glm::ivec2 viewport);

    std::vector<Triangle> m_triangles;
    std::vector<SDL_Vertex> m_screen;
    std::vector<ClipVertex> m_polygon;
    std::vector<ClipVertex> m_scratch;
    std::vector<glm::vec2> m_points;
};

}  // namespace engine::sdl
