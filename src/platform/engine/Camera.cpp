/*
 * Chooses the camera to aim with or draw from, and converts between world positions and screen
 * pixels. Cameras add themselves to the scene's registry while enabled, and Main and Rendering
 * search that list. The conversions share ViewMatrix and ProjectionMatrix, so picking a point and
 * projecting it agree with each other, and the mirroring in x stays inside the view matrix.
 */
#include "platform/engine/Camera.h"

#include "platform/engine/Engine.h"
#include "platform/engine/Scene.h"

#include <glm/gtc/matrix_transform.hpp>

#include <cmath>

namespace engine {

// The engine's world is left-handed (+x right as seen looking along +z); the
// maths below is right-handed GLM. The view matrix therefore mirrors x, so
// that +x appears on the right of the screen as the content expects.
namespace {
const glm::mat4 MirrorX = glm::scale(glm::mat4(1.0f), glm::vec3(-1.0f, 1.0f, 1.0f));
glm::vec2 Screen() {
    return glm::vec2(Engine::Current()->ScreenSize());
}
}  // namespace

glm::mat4 Camera::WorldMirror() {
    return MirrorX;
}

void Camera::EngineEnable() {
    SceneRegistry::Add(GetGameObject().GetScene().Registry().cameras, this);
}
void Camera::EngineDisable() {
    SceneRegistry::Remove(GetGameObject().GetScene().Registry().cameras, this);
}

Camera* Camera::Main() {
    Engine* engine = Engine::Current();
    if (!engine) {
        return nullptr;
    }
    for (Camera* c : engine->GetScene().Registry().cameras) {
        if (c->isMain) {
            return c;
        }
    }
    return nullptr;
}

Camera* Camera::Rendering() {
    Engine* engine = Engine::Current();
    if (!engine) {
        return nullptr;
    }
    Camera* best = Main();
    for (Camera* c : engine->GetScene().Registry().cameras) {
        // The strict comparison keeps the main camera among equals: a main camera at 0 loses to
        // one at 10 but not to another at 0. With no main camera, the first in the list is the
        // starting point.
        if (best == nullptr || c->drawPriority > best->drawPriority) {
            best = c;
        }
    }
    return best;
}

glm::mat4 Camera::ViewMatrix() const {
    const Transform& t = GetTransform();
    // w is 1 for the position and 0 for the directions.
    const glm::vec3 eye = MirrorX * glm::vec4(t.Position(), 1.0f);
    const glm::vec3 forward = MirrorX * glm::vec4(t.Forward(), 0.0f);
    const glm::vec3 up = MirrorX * glm::vec4(t.Up(), 0.0f);
    // The trailing mirror lets callers pass unmirrored world points. For a camera at the origin
    // looking along +z, (1, 0, 5) is first mirrored to (-1, 0, 5) and ends up at (1, 0, -5) in
    // view space, on the right.
    return glm::lookAt(eye, eye + forward, up) * MirrorX;
}

glm::mat4 Camera::ProjectionMatrix(glm::vec2 screenSize) const {
    const float aspect = screenSize.y > 0.0f ? screenSize.x / screenSize.y : 1.0f;
    return glm::perspective(glm::radians(fieldOfView), aspect, nearClipPlane, farClipPlane);
}

Ray Camera::ScreenPointToRay(glm::vec2 p) const {
    const glm::vec2 size = Screen();
    // Pixels count down from the top while ndc y points up, hence the flip: on an 800 by 600
    // screen (0, 0) becomes (-1, 1) and (400, 300) becomes (0, 0).
    const glm::vec2 ndc(2.0f * p.x / size.x - 1.0f, 1.0f - 2.0f * p.y / size.y);
    const glm::mat4 inverse = glm::inverse(ProjectionMatrix(size) * ViewMatrix());
    glm::vec4 nearPoint = inverse * glm::vec4(ndc, -1.0f, 1.0f);
    glm::vec4 farPoint = inverse * glm::vec4(ndc, 1.0f, 1.0f);
    nearPoint /= nearPoint.w;
    farPoint /= farPoint.w;
    Ray ray;
    // The ray starts at the camera itself, not on the near plane.
    ray.origin = GetTransform().Position();
    ray.direction = glm::normalize(glm::vec3(farPoint) - glm::vec3(nearPoint));
    return ray;
}

glm::vec3 Camera::WorldToScreenPoint(glm::vec3 world) const {
    const glm::vec2 size = Screen();
    const glm::vec4 clip = ProjectionMatrix(size) * ViewMatrix() * glm::vec4(world, 1.0f);
    const float depth = glm::dot(world - GetTransform().Position(), GetTransform().Forward());
    // In the plane through the camera w is 0 and the division below would have no finite result.
    if (std::abs(clip.w) < 1e-6f) {
        return glm::vec3(0.0f, 0.0f, depth);
    }
    // Behind the camera w is negative, which flips x and y about the screen's centre; the sign of
    // the returned depth tells such points apart.
    const glm::vec3 ndc = glm::vec3(clip) / clip.w;
    return glm::vec3((ndc.x + 1.0f) * 0.5f * size.x, (1.0f - ndc.y) * 0.5f * size.y, depth);
}

float Camera::PixelsPerUnitAt(float depth) const {
    if (depth <= 0.0f) {
        return 0.0f;
    }
    // With a 60 degree field of view at depth 10, half the height is about 5.77 units, so a screen
    // 1080 pixels high gives about 93.5 pixels per unit.
    const float halfHeight = std::tan(glm::radians(fieldOfView) * 0.5f) * depth;
    return Screen().y / (2.0f * halfHeight);
}

}  // namespace engine
