#pragma once
// The galaxy map as a lit 3D scene: the star, the six destinations on their
// orbits, the player's ship and the stars behind, seen from a camera of the
// scene's own that draws over the ship's while the map is shown (the ship's
// room and its camera stay as they are underneath and come back unchanged).
//
// The map screen's destination buttons stay the tap targets: every frame
// each one is moved and sized to cover the body of the same name, so a tap on
// a planet or on its label does what the button always did, and the name,
// kind and progress texts under the button sit under the body at any window
// size and interface size. A hovered or held button lights its body's halo.

#include "platform/engine/Component.h"
#include "platform/engine/Fields.h"
#include "platform/engine/Handle.h"

#include <glm/glm.hpp>

#include <vector>

namespace engine {
class Camera;
}

class GalaxyMapView final : public engine::Component {
public:
    engine::Handle<engine::GameObject> m_scenePrefab;   // the 3D scene, made the first time the map opens
    engine::Handle<engine::GameObject> m_destinations;  // the buttons, each named after its body
    // The bars over the scene: the destinations and their texts are kept
    // between the header's bottom and the footer's top.
    engine::Handle<engine::GameObject> m_header;
    engine::Handle<engine::GameObject> m_footer;
    // The narrowest window the scene is framed for: narrower ones widen the
    // view so that the outer destinations stay on the screen.
    float m_minAspect = 16.0f / 9.0f;
    float m_hoverScale = 1.06f;
    float m_pressScale = 0.96f;

    void VisitFields(engine::FieldVisitor& v) override;
    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate() override;

    // The shown scene, or null while the map is closed.
    engine::GameObject* Scene() const;
    engine::Camera* SceneCamera() const;
    // The vertical field of view that keeps the authored framing's width on
    // a screen of `aspect` (width over height).
    static float FittedFieldOfView(float authoredDegrees, float minAspect, float aspect);

    // One destination as the camera frames it now, in pixels.
    struct Framed {
        float centreY = 0.0f;
        float radius = 0.0f;
        float textsBelow = 0.0f;  // how far its texts reach under the body
    };
    // The zoom (at most 1) that keeps every destination, with its texts,
    // between `top` and `bottom` of a screen of height `height` when the
    // view narrows round the screen's centre.
    static float ZoomToFit(const std::vector<Framed>& framed, float top, float bottom, float height);

private:
    struct Destination {
        engine::Handle<engine::GameObject> button;
        engine::Handle<engine::GameObject> body;
        engine::Handle<engine::GameObject> halo;  // optional
        glm::vec3 restScale{1.0f};
    };

    void BuildScene();
    void PlaceButtons();
    // How far the texts under `button` reach below it, from the last layout.
    static float TextsBelow(const engine::GameObject& button);

    engine::Handle<engine::GameObject> m_scene;
    std::vector<Destination> m_links;
    float m_authoredFieldOfView = 0.0f;
};
