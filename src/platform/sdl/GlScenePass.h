#pragma once
// The 3D half of a frame on the GPU: the primitive shapes lit per pixel by a
// key light, a fill light and an ambient taken from the room's sky colour,
// with soft shadows from a shadow map that every solid shape casts. Lighting
// is computed on linear colour and written back as sRGB.

#include "platform/engine/FrontEnd.h"
#include "platform/engine/PrimitiveMeshes.h"
#include "platform/sdl/GlObjects.h"

#include <glm/glm.hpp>

#include <map>
#include <utility>
#include <vector>

namespace engine::sdl {

// How a camera's lights are set up, derived from the camera alone so both
// the shaders and the tests agree on them.
struct SceneLights {
    glm::vec3 keyDirection;   // towards the key light, unit length
    glm::vec3 fillDirection;  // towards the fill light, unit length
    glm::vec3 ambient;        // linear colour, from the sky
};
SceneLights LightsFor(const CameraView& camera);

class GlScenePass {
public:
    // Side of the square shadow map in texels.
    static constexpr int ShadowMapSize = 2048;

    // Uploads the shape meshes and compiles the shaders; false (logged) on failure.
    bool Init();
    // Draws the meshes of `list` into `target`, already cleared, of `viewport` pixels.
    void Draw(const RenderList& list, glm::ivec2 viewport, GLuint target);

private:
    struct ShapeMesh {
        GlName vertexArray;
        GlName buffer;
        GLsizei vertexCount = 0;
    };

    // Fits the key light's view around every shadow caster and renders their
    // depth; false when nothing casts a shadow.
    bool DrawShadowMap(const RenderList& list, const glm::vec3& keyDirection, glm::mat4& lightViewProjection);
    // The buffer of the mesh a draw uses, uploaded the first time it is drawn.
    const ShapeMesh& MeshOf(const MeshDraw& mesh);
    const ShapeMesh& Upload(const ShapeKey& key);

    std::map<ShapeKey, ShapeMesh> m_shapes;
    GlName m_litProgram;
    GlName m_depthProgram;
    GlName m_shadowMap;
    GlName m_shadowFramebuffer;
    // Each shape with its view depth, sorted into drawing order every frame.
    std::vector<std::pair<float, const MeshDraw*>> m_solid;
    std::vector<std::pair<float, const MeshDraw*>> m_transparent;
};

}  // namespace engine::sdl
