/*
 * Renders a list of primitive shapes in two passes: depth as seen from the key light, then the lit
 * picture from the camera. Draw derives the lights from the camera, has DrawShadowMap fill the
 * shadow texture and its matrix, then draws solid shapes and after them the transparent ones. Both
 * passes filter shapes through Drawable and fetch vertex buffers through MeshOf, which keeps them
 * in m_shapes for reuse. Init must have succeeded before Draw, since it makes the programs and the
 * shadow framebuffer.
 */
#include "platform/sdl/GlScenePass.h"

#include "platform/engine/PrimitiveMeshes.h"

#include <spdlog/spdlog.h>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <limits>

namespace engine::sdl {
namespace {

// Positions go to the fragment stage in world space because the lights, the eye and the shadow
// lookup all work there. The normal is normalized per fragment, as interpolation shortens it
// anyway.
constexpr const char* LitVertex = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
uniform mat4 uModel;
uniform mat3 uNormalMatrix;
uniform mat4 uViewProjection;
out vec3 vWorld;
out vec3 vNormal;
void main() {
    vec4 world = uModel * vec4(aPosition, 1.0);
    vWorld = world.xyz;
    vNormal = uNormalMatrix * aNormal;
    gl_Position = uViewProjection * world;
}
)";

// Output alpha is straight, not multiplied into the colour, which the blend function in Draw
// relies on. The four shadow taps sit at (-1,-1), (1,-1), (-1,1) and (1,1) times 1.25 texels, and
// a point outside the map counts as lit. The ambient factor runs from 0.2 for a normal facing down
// to 1.0 for one facing up. An emission of 1 shows the base colour with no lighting at all.
constexpr const char* LitFragment = R"(#version 330 core
in vec3 vWorld;
in vec3 vNormal;
uniform vec3 uBase;  // the shape's colour, linear
uniform float uAlpha;
uniform float uEmission;  // share of the colour shown unlit
uniform vec3 uKeyDirection;
uniform vec3 uFillDirection;
uniform vec3 uAmbient;  // linear
uniform vec3 uEye;
uniform mat4 uLightViewProjection;
uniform bool uShadows;
uniform sampler2DShadow uShadowMap;
uniform float uShadowTexel;
out vec4 fragColor;

const vec3 KeyColor = vec3(1.0, 0.96, 0.9) * 1.05;
const vec3 FillColor = vec3(0.55, 0.65, 0.85) * 0.3;

vec3 ToSrgb(vec3 c) {
    c = clamp(c, 0.0, 1.0);
    return mix(c * 12.92, 1.055 * pow(c, vec3(1.0 / 2.4)) - 0.055, step(0.0031308, c));
}

// Share of the key light reaching this point: four filtered taps of the
// shadow map around it, each itself a 2 x 2 comparison, for a soft edge.
float KeyVisibility(vec3 normal) {
    if (!uShadows) {
        return 1.0;
    }
    // Looking up a little off the surface keeps it from shadowing itself.
    vec4 p = uLightViewProjection * vec4(vWorld + normal * (uShadowTexel * 40.0), 1.0);
    vec3 s = p.xyz / p.w * 0.5 + 0.5;
    if (s.x < 0.0 || s.y < 0.0 || s.x > 1.0 || s.y > 1.0) {
        return 1.0;
    }
    float lit = 0.0;
    for (int i = 0; i < 4; ++i) {
        vec2 offset = vec2(i & 1, i >> 1) * 2.0 - 1.0;
        lit += texture(uShadowMap, vec3(s.xy + offset * (1.25 * uShadowTexel), s.z - 0.0015));
    }
    return lit * 0.25;
}

void main() {
    vec3 n = normalize(vNormal);
    vec3 base = uBase;
    float key = max(dot(n, uKeyDirection), 0.0);
    float visible = key > 0.0 ? KeyVisibility(n) : 1.0;
    vec3 toEye = normalize(uEye - vWorld);
    vec3 halfway = normalize(uKeyDirection + toEye);
    float specular = key > 0.0 ? 0.2 * pow(max(dot(n, halfway), 0.0), 48.0) : 0.0;
    float fill = max(dot(n, uFillDirection), 0.0);
    // More sky from above than bounced from the ground below.
    vec3 ambient = uAmbient * (0.6 + 0.4 * n.y);
    vec3 light = ambient + KeyColor * key * visible + FillColor * fill;
    vec3 color = mix(base * light + KeyColor * specular * visible, base, uEmission);
    fragColor = vec4(ToSrgb(color), uAlpha);
}
)";

// uLightModel is the light's view-projection already multiplied by the model matrix, so each
// vertex costs a single transform.
constexpr const char* DepthVertex = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
uniform mat4 uLightModel;
void main() {
    gl_Position = uLightModel * vec4(aPosition, 1.0);
}
)";

// Depth is written by the fixed pipeline and the shadow framebuffer has no colour attachment, so
// there is nothing to output.
constexpr const char* DepthFragment = R"(#version 330 core
void main() {
}
)";

// Shapes fainter than this neither cast shadows nor write depth.
constexpr float SolidAlpha = 0.999f;
// Shadow casting has its own, lower threshold: a shape of alpha 0.7 is blended without writing
// scene depth, yet casts a full shadow.
constexpr float CasterAlpha = 0.5f;

// Radius of the sphere around each unit shape's centre that holds it.
float UnitRadius(PrimitiveShape shape) {
    // For a unit box the farthest point is a corner, at half the diagonal: sqrt(3) / 2 = 0.86603,
    // rounded up so the sphere still holds it.
    switch (shape) {
        case PrimitiveShape::Box:
            return 0.8661f;
        case PrimitiveShape::Sphere:
            return 0.5f;
        case PrimitiveShape::Capsule:
            return 1.0f;
        case PrimitiveShape::Plane:
            return 7.0711f;
        case PrimitiveShape::RoundedBox:
        case PrimitiveShape::Cylinder:
        case PrimitiveShape::Cone:
        case PrimitiveShape::Torus:
            return 0.8661f;  // inside the unit box
    }
    return 1.0f;
}

// Each of the first three columns is a local axis after the transform, so its length is the scale
// along that axis. A rotated shape scaled by (1, 3, 2) gives 3, enough for a bounding sphere to
// hold the stretched shape.
float LargestScale(const glm::mat4& model) {
    return std::max(
        {glm::length(glm::vec3(model[0])), glm::length(glm::vec3(model[1])), glm::length(glm::vec3(model[2]))});
}

// A nearly singular model matrix is refused because drawing inverts it for the normals. The limit
// equals a uniform scale of 0.0001, whose determinant is 1e-12; fabs lets mirrored shapes, with a
// negative determinant, through.
bool Drawable(const MeshDraw& mesh) {
    return mesh.color.a > 0.0f && std::fabs(glm::determinant(glm::mat3(mesh.model))) >= 1e-12f;
}

// Planes receive shadows without casting any, which also keeps their extent out of the area the
// shadow map has to cover.
bool CastsShadow(const MeshDraw& mesh) {
    return mesh.shape != PrimitiveShape::Plane && mesh.color.a >= CasterAlpha;
}

// sRGB to linear, per channel; colours are linearised once per shape here
// rather than per pixel in the shader.
float ToLinear(float c) {
    // Clamping keeps the base of pow positive and cuts off colours above 1. An input of 0.5 takes
    // the power branch: (0.555 / 1.055) ^ 2.4 is about 0.214.
    const float clamped = std::clamp(c, 0.0f, 1.0f);
    return clamped <= 0.04045f ? clamped / 12.92f : std::pow((clamped + 0.055f) / 1.055f, 2.4f);
}

}  // namespace

// Uses no GL state, so it can run without a context. A zero light direction falls back to a key
// light straight overhead instead of dividing by zero.
SceneLights LightsFor(const CameraView& camera) {
    SceneLights lights{};
    const float length = glm::length(camera.lightDirection);
    lights.keyDirection = length > 0.0f ? camera.lightDirection / length : glm::vec3{0.0f, 1.0f, 0.0f};
    // The fill comes from the other side, lower, so the key's dark side keeps its shape.
    glm::vec3 fill{-lights.keyDirection.x, 0.35f, -lights.keyDirection.z};
    // With the key overhead, (0, 1, 0), the mirrored fill would be (0, 0.35, 0) and point the same
    // way, so a fixed sideways direction replaces it.
    if (glm::length(glm::vec2(fill.x, fill.z)) < 1e-3f) {
        fill = {0.0f, 0.35f, 1.0f};
    }
    lights.fillDirection = glm::normalize(fill);
    // The sky's colour lights what the key misses: its hue at a floor of
    // brightness, so a night sky still lets the shapes read, and more of it
    // the brighter the sky is.
    const glm::vec3 sky{ToLinear(camera.clearColor.r), ToLinear(camera.clearColor.g), ToLinear(camera.clearColor.b)};
    // The hue is the sky scaled so its largest channel is 1; a black sky has none and counts as
    // white. Black then gives an ambient of 0.16 per channel, and a white sky 0.16 + 0.35 = 0.51.
    const float brightest = std::max({sky.r, sky.g, sky.b});
    const glm::vec3 hue = brightest > 1e-4f ? sky / brightest : glm::vec3{1.0f};
    lights.ambient = 0.16f * glm::mix(glm::vec3{1.0f}, hue, 0.6f) + 0.35f * sky;
    return lights;
}

// Stores the mesh in m_shapes and returns a reference to it. References into a std::map survive
// later insertions, so the result stays good while more shapes are uploaded. The new vertex array
// is left bound.
const GlScenePass::ShapeMesh& GlScenePass::Upload(const ShapeKey& key) {
    const std::vector<MeshVertex>& vertices = MeshFor(key).vertices;
    ShapeMesh& mesh = m_shapes[key];
    mesh.vertexArray = GlName::Make(GlKind::VertexArray);
    mesh.buffer = GlName::Make(GlKind::Buffer);
    mesh.vertexCount = static_cast<GLsizei>(vertices.size());
    // The vertex array must be bound first: it records the attribute setup below, along with the
    // buffer bound when each pointer is set.
    glBindVertexArray(mesh.vertexArray.Id());
    glBindBuffer(GL_ARRAY_BUFFER, mesh.buffer.Id());
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(MeshVertex)), vertices.data(),
                 GL_STATIC_DRAW);
    // GL takes offsets into the bound buffer in pointer form.
    glEnableVertexAttribArray(0);
    // Locations 0 and 1 match the layout qualifiers in the shaders; the depth program reads only
    // location 0.
    glVertexAttribPointer(
        0, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex),
        reinterpret_cast<const void*>(offsetof(MeshVertex, position)));  // NOLINT(performance-no-int-to-ptr)
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(
        1, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex),
        reinterpret_cast<const void*>(offsetof(MeshVertex, normal)));  // NOLINT(performance-no-int-to-ptr)
    return mesh;
}

// Draws whose shape and parameters give the same key share one buffer. An upload may happen in the
// middle of a pass and changes the bound vertex array, so callers bind the returned one
// afterwards.
const GlScenePass::ShapeMesh& GlScenePass::MeshOf(const MeshDraw& mesh) {
    const ShapeKey key = KeyFor(mesh.shape, mesh.params);
    if (auto it = m_shapes.find(key); it != m_shapes.end()) {
        return it->second;
    }
    return Upload(key);
}

// Uploads four shapes ahead of the first frame; other shapes, and these with other parameters,
// wait until MeshOf first meets them.
bool GlScenePass::Init() {
    for (const PrimitiveShape shape :
         {PrimitiveShape::Box, PrimitiveShape::Sphere, PrimitiveShape::Capsule, PrimitiveShape::Plane}) {
        Upload(KeyFor(shape, {}));
    }
    glBindVertexArray(0);

    m_litProgram = CompileProgram("scene", LitVertex, LitFragment);
    m_depthProgram = CompileProgram("shadow", DepthVertex, DepthFragment);
    if (!m_litProgram || !m_depthProgram) {
        return false;
    }

    m_shadowMap = GlName::Make(GlKind::Texture);
    glBindTexture(GL_TEXTURE_2D, m_shadowMap.Id());
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, ShadowMapSize, ShadowMapSize, 0, GL_DEPTH_COMPONENT,
                 GL_UNSIGNED_INT, nullptr);
    // The default minifying filter expects mipmaps, and with only level 0 the texture would be
    // incomplete. Linear filtering also blends the four comparisons within a tap.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    // Makes a lookup return the share of texels whose stored depth is at or beyond the reference,
    // which is what sampler2DShadow needs.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
    glBindTexture(GL_TEXTURE_2D, 0);
    m_shadowFramebuffer = GlName::Make(GlKind::Framebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, m_shadowFramebuffer.Id());
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, m_shadowMap.Id(), 0);
    // With depth as the only attachment, colour drawing and reading must be off for the
    // framebuffer to count as complete.
    glDrawBuffer(GL_NONE);
    glReadBuffer(GL_NONE);
    const bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    if (!complete) {
        spdlog::error("the shadow map cannot be drawn into");
        return false;
    }
    return true;
}

// Goes over the list twice: first to box in the casters' bounding spheres, then to draw them. A
// lone unit box at (0, 5, 0) gives a fitted radius of about 1.5, a light distance of 2.5 and a far
// plane at 54. On false the matrix is left as the caller set it.
bool GlScenePass::DrawShadowMap(const RenderList& list, const glm::vec3& keyDirection, glm::mat4& lightViewProjection) {
    glm::vec3 low{0.0f};
    glm::vec3 high{0.0f};
    bool any = false;
    for (const MeshDraw& mesh : list.meshes) {
        if (!Drawable(mesh) || !CastsShadow(mesh)) {
            continue;
        }
        const glm::vec3 centre{mesh.model[3]};
        const float radius = UnitRadius(mesh.shape) * LargestScale(mesh.model);
        // The first caster replaces the zero starting values; otherwise the box would stretch to
        // include the world origin.
        low = any ? glm::min(low, centre - radius) : centre - radius;
        high = any ? glm::max(high, centre + radius) : centre + radius;
        any = true;
    }
    if (!any) {
        return false;
    }
    const glm::vec3 centre = (low + high) * 0.5f;
    const float radius = std::max(glm::length(high - low) * 0.5f, 0.01f);
    // lookAt breaks down when up is parallel to the view direction, so a nearly vertical light
    // takes z as up.
    const glm::vec3 up = std::fabs(keyDirection.y) > 0.99f ? glm::vec3{0.0f, 0.0f, 1.0f} : glm::vec3{0.0f, 1.0f, 0.0f};
    // The far plane reaches well past the casters so the floor below them is covered.
    const float distance = radius + 1.0f;
    // The eye stands one unit outside the sphere around the casters, so none of them is cut by the
    // near plane at 0.
    const glm::mat4 view = glm::lookAt(centre + keyDirection * distance, centre, up);
    const glm::mat4 projection = glm::ortho(-radius, radius, -radius, radius, 0.0f, distance + radius + 50.0f);
    lightViewProjection = projection * view;

    glBindFramebuffer(GL_FRAMEBUFFER, m_shadowFramebuffer.Id());
    glViewport(0, 0, ShadowMapSize, ShadowMapSize);
    // glClear skips depth while depth writes are masked off, so the mask has to be set first.
    glDepthMask(GL_TRUE);
    glClear(GL_DEPTH_BUFFER_BIT);
    glUseProgram(m_depthProgram.Id());
    const GLint lightModel = Uniform(m_depthProgram, "uLightModel");
    // Back faces only: the lit front faces then sit well in front of what they are compared with.
    glCullFace(GL_FRONT);
    for (const MeshDraw& mesh : list.meshes) {
        if (!Drawable(mesh) || !CastsShadow(mesh)) {
            continue;
        }
        const glm::mat4 transform = lightViewProjection * mesh.model;
        glUniformMatrix4fv(lightModel, 1, GL_FALSE, glm::value_ptr(transform));
        const ShapeMesh& shape = MeshOf(mesh);
        glBindVertexArray(shape.vertexArray.Id());
        glDrawArrays(GL_TRIANGLES, 0, shape.vertexCount);
    }
    // The lit pass expects back-face culling. The shadow framebuffer, viewport and program stay
    // bound, and Draw replaces them.
    glCullFace(GL_BACK);
    return true;
}

// Without a camera, meshes or a viewport with area, the target is left untouched. On return the
// target is still bound, with depth testing, culling and blending off.
void GlScenePass::Draw(const RenderList& list, glm::ivec2 viewport, GLuint target) {
    if (!list.hasCamera || list.meshes.empty() || viewport.x <= 0 || viewport.y <= 0) {
        return;
    }
    const CameraView& camera = list.camera;
    const SceneLights lights = LightsFor(camera);

    // Set before the shadow pass, which depends on it: GL writes no depth while the depth test is
    // disabled.
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    glFrontFace(GL_CCW);
    glDisable(GL_BLEND);
    glm::mat4 lightViewProjection{1.0f};
    const bool shadows = DrawShadowMap(list, lights.keyDirection, lightViewProjection);

    glBindFramebuffer(GL_FRAMEBUFFER, target);
    glViewport(0, 0, viewport.x, viewport.y);
    glUseProgram(m_litProgram.Id());
    const glm::mat4 viewProjection = camera.projection * camera.view;
    // The last column of the inverted view matrix is the camera's position in the world, needed
    // for the highlights.
    const glm::vec3 eye{glm::inverse(camera.view)[3]};
    glUniformMatrix4fv(Uniform(m_litProgram, "uViewProjection"), 1, GL_FALSE, glm::value_ptr(viewProjection));
    glUniformMatrix4fv(Uniform(m_litProgram, "uLightViewProjection"), 1, GL_FALSE, glm::value_ptr(lightViewProjection));
    glUniform3fv(Uniform(m_litProgram, "uKeyDirection"), 1, glm::value_ptr(lights.keyDirection));
    glUniform3fv(Uniform(m_litProgram, "uFillDirection"), 1, glm::value_ptr(lights.fillDirection));
    glUniform3fv(Uniform(m_litProgram, "uAmbient"), 1, glm::value_ptr(lights.ambient));
    glUniform3fv(Uniform(m_litProgram, "uEye"), 1, glm::value_ptr(eye));
    glUniform1i(Uniform(m_litProgram, "uShadows"), shadows ? 1 : 0);
    glUniform1f(Uniform(m_litProgram, "uShadowTexel"), 1.0f / static_cast<float>(ShadowMapSize));
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, m_shadowMap.Id());
    glUniform1i(Uniform(m_litProgram, "uShadowMap"), 0);
    const GLint model = Uniform(m_litProgram, "uModel");
    const GLint normalMatrix = Uniform(m_litProgram, "uNormalMatrix");
    const GLint base = Uniform(m_litProgram, "uBase");
    const GLint alpha = Uniform(m_litProgram, "uAlpha");
    const GLint emission = Uniform(m_litProgram, "uEmission");
    auto drawMesh = [&](const MeshDraw& mesh) {
        // The inverse transpose keeps normals perpendicular under uneven scaling: a scale of (2,
        // 1, 1) multiplies them by (0.5, 1, 1). Drawable has already ruled out matrices with no
        // usable inverse.
        const glm::mat3 normals = glm::transpose(glm::inverse(glm::mat3(mesh.model)));
        glUniformMatrix4fv(model, 1, GL_FALSE, glm::value_ptr(mesh.model));
        glUniformMatrix3fv(normalMatrix, 1, GL_FALSE, glm::value_ptr(normals));
        glUniform3f(base, ToLinear(mesh.color.r), ToLinear(mesh.color.g), ToLinear(mesh.color.b));
        glUniform1f(alpha, std::min(mesh.color.a, 1.0f));
        glUniform1f(emission, mesh.emission);
        const ShapeMesh& shape = MeshOf(mesh);
        glBindVertexArray(shape.vertexArray.Id());
        glDrawArrays(GL_TRIANGLES, 0, shape.vertexCount);
    };

    // Solid shapes nearest first and floors and backdrops after them, so the
    // depth test turns away what they hide before it is shaded.
    m_solid.clear();
    // The lists keep their capacity between frames, but their pointers reach into list.meshes and
    // must not be used after this call.
    m_transparent.clear();
    for (const MeshDraw& mesh : list.meshes) {
        if (!Drawable(mesh)) {
            continue;
        }
        // Measured at the shape's origin, so large or overlapping shapes are ordered by their
        // centres and not by their nearest surface.
        const float depth = (camera.view * mesh.model[3]).z;  // more negative is farther
        if (mesh.color.a < SolidAlpha) {
            m_transparent.emplace_back(depth, &mesh);
        } else {
            // Minus infinity puts planes behind every other solid shape: depths of -9 and -2 with
            // a plane are drawn as -2, -9, plane. The stable sort keeps several planes in list
            // order.
            m_solid.emplace_back(mesh.shape == PrimitiveShape::Plane ? -std::numeric_limits<float>::infinity() : depth,
                                 &mesh);
        }
    }
    std::stable_sort(m_solid.begin(), m_solid.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
    glDepthMask(GL_TRUE);
    for (const auto& [depth, mesh] : m_solid) {
        drawMesh(*mesh);
    }
    // The see-through shapes go last, farthest first, tested against the
    // solid ones but not hiding each other.
    if (!m_transparent.empty()) {
        std::stable_sort(m_transparent.begin(), m_transparent.end(),
                         [](const auto& a, const auto& b) { return a.first < b.first; });
        glEnable(GL_BLEND);
        // Alpha has its own factors so that coverage adds up: over an opaque pixel, a + 1 * (1 -
        // a) stays 1.
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        glDepthMask(GL_FALSE);
        for (const auto& [depth, mesh] : m_transparent) {
            drawMesh(*mesh);
        }
        // Depth writes must be back on before the next depth clear, which the mask would otherwise
        // block.
        glDepthMask(GL_TRUE);
        glDisable(GL_BLEND);
    }
    glBindVertexArray(0);
    glBindTexture(GL_TEXTURE_2D, 0);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
}

}  // namespace engine::sdl
