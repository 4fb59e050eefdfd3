#pragma once
// A perspective camera looking along its +z. Screen points are pixels from
// the top-left corner.
//
// The main camera is the one the game aims with (rooms place it, taps ray
// cast from it). The frame is drawn from the active camera of the highest
// `drawPriority`, the main one among equals: a view that covers the whole
// screen for a while (the galaxy map) brings its own camera of a higher
// priority and leaves the main camera where the room put it.

#include "platform/engine/BuiltinAssets.h"
#include "platform/engine/Component.h"
#include "platform/engine/Fields.h"
#include "platform/engine/Physics.h"

#include <glm/glm.hpp>

namespace engine {

class Camera final : public Component {
public:
    float fieldOfView = 60.0f;  // vertical, degrees
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000.0f;
    Color backgroundColor{0.05f, 0.06f, 0.1f, 1.0f};  // used when the scene has no sky
    bool isMain = true;
    int drawPriority = 0;
    int cullingMask = AllLayers;  // layers whose shapes and world texts this camera draws
    // Clears with this sky instead of the scene's (and lights with it).
    std::shared_ptr<Material> skybox;
    // Towards the key light, in world space.
    glm::vec3 lightDirection{0.4f, 1.0f, 0.3f};

    // The first active main camera, or null.
    static Camera* Main();
    // The camera the frame is drawn from: the active camera of the highest
    // draw priority, the main camera among equals; null when none is active.
    static Camera* Rendering();
    bool Draws(int layer) const { return (cullingMask & LayerMask(layer)) != 0; }

    // World -> view space (right-handed, camera looking along -z there).
    glm::mat4 ViewMatrix() const;
    // The engine's left-handed world reaches the front end mirrored in x,
    // which keeps every matrix it sees a proper rotation (no flipped winding):
    // meshes as Mirror·model·Mirror, the camera as ViewMatrix()·Mirror.
    static glm::mat4 WorldMirror();
    glm::mat4 ProjectionMatrix(glm::vec2 screenSize) const;
    Ray ScreenPointToRay(glm::vec2 screenPoint) const;
    // x, y in pixels (top-left origin); z is the distance in front of the camera
    // (negative behind it).
    glm::vec3 WorldToScreenPoint(glm::vec3 world) const;
    // Pixels per world unit at a distance `depth` in front of the camera.
    float PixelsPerUnitAt(float depth) const;

    void VisitFields(FieldVisitor& v) override {
        v.Field("fieldOfView", fieldOfView);
        v.Field("nearClipPlane", nearClipPlane);
        v.Field("farClipPlane", farClipPlane);
        v.Field("backgroundColor", backgroundColor);
        v.Field("isMain", isMain);
        v.Field("drawPriority", drawPriority);
        v.Field("cullingMask", cullingMask);
        v.Field("skybox", skybox);
        v.Field("lightDirection", lightDirection);
    }

protected:
    void EngineEnable() override;
    void EngineDisable() override;
};

}  // namespace engine
