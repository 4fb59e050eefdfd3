/*
 * Keeps a 3D scene and the map's flat buttons in step. BuildScene runs when the view is enabled
 * without a scene, links each button to the body of the same name and records the resting values;
 * later openings reuse that scene. PlaceButtons then works every late frame in a fixed order: set
 * the camera's field of view, zoom until the bodies and texts fit between the bars, then project
 * each body again and lay its button over it. It starts from the recorded values each time, so
 * nothing accumulates.
 */
#include "screens/GalaxyMapView.h"

#include "platform/engine/Camera.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Instantiate.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/engine/ui/Selectable.h"

#include <spdlog/spdlog.h>

#include <algorithm>
#include <cmath>

void GalaxyMapView::VisitFields(engine::FieldVisitor& v) {
    v.Field("m_scenePrefab", m_scenePrefab);
    v.Field("m_destinations", m_destinations);
    v.Field("m_header", m_header);
    v.Field("m_footer", m_footer);
    v.Field("m_minAspect", m_minAspect);
    v.Field("m_hoverScale", m_hoverScale);
    v.Field("m_pressScale", m_pressScale);
}

namespace {

constexpr float Pi = 3.1415927f;

// On the screen, in pixels: a body's parts fit in a sphere of diameter 1
// before its own scale.
float BodyRadius(const engine::Camera& camera, const engine::GameObject& body, glm::vec3 restScale, float depth) {
    // Dividing the world scale by the body's own scale leaves the parents' share. The resting
    // scale is then used in place of the current one, so a hovered body grows without its button
    // growing too. The body's local x scale must not be zero. A resting scale of 2 under an
    // unscaled parent, at 50 pixels per unit, gives a radius of 0.5 * 2 * 50 = 50 pixels.
    const float parentScale = body.GetTransform().LossyScale().x / body.GetTransform().LocalScale().x;
    return 0.5f * restScale.x * parentScale * camera.PixelsPerUnitAt(depth);
}

}  // namespace

// The visible width goes with tan(half angle) * aspect, so the tangent grows by minAspect / aspect
// to hold it. An authored 60 degrees at 16:9 becomes about 75.2 on a 4:3 screen: tan(30) * 1.333 =
// 0.770, whose arctangent is 37.6. The early return also covers an aspect of zero, which could not
// be divided by.
float GalaxyMapView::FittedFieldOfView(float authoredDegrees, float minAspect, float aspect) {
    if (aspect <= 0.0f || aspect >= minAspect) {
        return authoredDegrees;
    }
    const float halfTan = std::tan(authoredDegrees * 0.5f * Pi / 180.0f) * minAspect / aspect;
    return 2.0f * std::atan(halfTan) * 180.0f / Pi;
}

// Each body limits the zoom by its lower and its upper edge, and the tightest limit wins; an empty
// list gives 1. Take a height of 1000, top 100, bottom 900, and a body at 800 with radius 100 and
// 50 of texts: below is 400, so the zoom is (900 - 500 - 50) / 400 = 0.875. Its upper edge lies
// under the middle and sets no limit.
float GalaxyMapView::ZoomToFit(const std::vector<Framed>& framed, float top, float bottom, float height) {
    const float middle = 0.5f * height;
    float zoom = 1.0f;
    for (const Framed& f : framed) {
        // Offsets from the middle and radii shrink with the zoom; the texts keep their size.
        const float below = f.centreY - middle + f.radius;
        if (below > 0.0f) {
            zoom = std::min(zoom, (bottom - middle - f.textsBelow) / below);
        }
        const float above = middle - f.centreY + f.radius;
        if (above > 0.0f) {
            zoom = std::min(zoom, (middle - top) / above);
        }
    }
    // Tall texts can make a limit zero or negative. The floor keeps the result positive, because
    // PlaceButtons divides by it, though the texts may then not fit.
    return std::max(zoom, 0.25f);
}

float GalaxyMapView::TextsBelow(const engine::GameObject& button) {
    const auto* rect = button.GetComponent<engine::RectTransform>();
    if (rect == nullptr || !rect->LaidOut()) {
        return 0.0f;
    }
    const float bottom = rect->GetScreenRect().y + rect->GetScreenRect().h;
    // Starting from the button's own bottom keeps the result from going negative when the texts
    // lie inside the button.
    float lowest = bottom;
    for (const auto& child : button.Children()) {
        const auto* text = child->ActiveSelf() ? child->GetComponent<engine::RectTransform>() : nullptr;
        if (text != nullptr && text->LaidOut()) {
            lowest = std::max(lowest, text->GetScreenRect().y + text->GetScreenRect().h);
        }
    }
    return lowest - bottom;
}

engine::GameObject* GalaxyMapView::Scene() const {
    engine::GameObject* scene = m_scene.Get();
    return scene != nullptr && scene->ActiveSelf() ? scene : nullptr;
}

engine::Camera* GalaxyMapView::SceneCamera() const {
    engine::GameObject* scene = Scene();
    return scene != nullptr ? scene->GetComponentInChildren<engine::Camera>() : nullptr;
}

void GalaxyMapView::OnEnable() {
    // If an earlier build produced no scene, the handle is still empty and the next opening tries
    // again.
    if (!m_scene) {
        BuildScene();
    }
    if (engine::GameObject* scene = m_scene.Get()) {
        scene->SetActive(true);
    }
    PlaceButtons();
}

void GalaxyMapView::OnDisable() {
    if (engine::GameObject* scene = m_scene.Get()) {
        scene->SetActive(false);
    }
}

void GalaxyMapView::BuildScene() {
    const engine::GameObject* prefab = m_scenePrefab.Get();
    if (prefab == nullptr) {
        spdlog::error("galaxy map: no scene to show");
        return;
    }
    m_scene = engine::Instantiate(prefab);
    engine::GameObject* scene = m_scene.Get();
    if (scene == nullptr) {
        return;
    }
    if (const engine::Camera* camera = scene->GetComponentInChildren<engine::Camera>()) {
        // Must be read before PlaceButtons first runs, since that overwrites the camera's value
        // every frame.
        m_authoredFieldOfView = camera->fieldOfView;
    }
    m_links.clear();
    const engine::GameObject* bodies = scene->FindChild("Bodies");
    const engine::GameObject* buttons = m_destinations.Get();
    if (bodies == nullptr || buttons == nullptr) {
        return;
    }
    for (const auto& button : buttons->Children()) {
        engine::GameObject* body = bodies->FindChild(button->Name());
        if (body == nullptr) {
            spdlog::error("galaxy map: no body for the destination {}", button->Name());
            continue;
        }
        // The scale is taken here, before hover or press has changed it, and serves as the base
        // for both.
        m_links.push_back({button.get(), body, body->FindChild("Halo"), body->GetTransform().LocalScale()});
    }
}

void GalaxyMapView::LateUpdate() {
    PlaceButtons();
}

void GalaxyMapView::PlaceButtons() {
    engine::Camera* camera = SceneCamera();
    engine::Engine* engine = engine::Engine::Current();
    if (camera == nullptr || engine == nullptr) {
        return;
    }
    const glm::vec2 screen(engine->ScreenSize());
    if (screen.x <= 0.0f || screen.y <= 0.0f) {
        return;
    }
    // Wide enough for the window's shape, then narrowed round the middle
    // until every destination and its texts clear the header and footer.
    camera->fieldOfView = FittedFieldOfView(m_authoredFieldOfView, m_minAspect, screen.x / screen.y);
    const auto* header = m_header ? m_header->GetComponent<engine::RectTransform>() : nullptr;
    const auto* footer = m_footer ? m_footer->GetComponent<engine::RectTransform>() : nullptr;
    if (header != nullptr && footer != nullptr && header->LaidOut() && footer->LaidOut()) {
        std::vector<Framed> framed;
        for (const Destination& link : m_links) {
            if (const engine::GameObject* body = link.body.Get(); body != nullptr && link.button) {
                const glm::vec3 centre = camera->WorldToScreenPoint(body->GetTransform().Position());
                // A body at or before the near plane has no usable place on the screen and must
                // not affect the zoom.
                if (centre.z > camera->nearClipPlane) {
                    framed.push_back(
                        {centre.y, BodyRadius(*camera, *body, link.restScale, centre.z), TextsBelow(*link.button)});
                }
            }
        }
        const float top = header->GetScreenRect().y + header->GetScreenRect().h;
        const float zoom = ZoomToFit(framed, top, footer->GetScreenRect().y, screen.y);
        // A zoom of 0.8 at 60 degrees gives tan(30) / 0.8 = 0.722, a field of view of about 71.6
        // degrees: a wider angle draws everything smaller.
        const float halfTan = std::tan(camera->fieldOfView * 0.5f * Pi / 180.0f) / zoom;
        camera->fieldOfView = 2.0f * std::atan(halfTan) * 180.0f / Pi;
    }
    // Pixels per canvas unit of the buttons' parent, from the last layout
    // (before the first one the sizes are a frame late, under the fade-in).
    glm::vec2 unit(1.0f);
    if (const auto* parent = m_destinations ? m_destinations->GetComponent<engine::RectTransform>() : nullptr;
        parent != nullptr && parent->LaidOut()) {
        unit = parent->ScreenScale();
    }
    for (const Destination& link : m_links) {
        engine::GameObject* button = link.button.Get();
        engine::GameObject* body = link.body.Get();
        auto* rect = button != nullptr ? button->GetComponent<engine::RectTransform>() : nullptr;
        if (rect == nullptr || body == nullptr) {
            continue;
        }
        const auto* selectable = button->GetComponent<engine::Selectable>();
        const bool pressed = selectable != nullptr && selectable->IsPressed();
        const bool hovered = selectable != nullptr && selectable->IsHovered();
        // A press takes precedence over a hover, and the factor applies to the resting scale, so
        // holding the button does not shrink the body further each frame.
        body->GetTransform().SetLocalScale(link.restScale * (pressed ? m_pressScale : hovered ? m_hoverScale : 1.0f));
        if (engine::GameObject* halo = link.halo.Get()) {
            halo->SetActive(pressed || hovered);
        }

        // Projected again because the zoom has changed the camera since the first pass.
        const glm::vec3 centre = camera->WorldToScreenPoint(body->GetTransform().Position());
        if (centre.z <= camera->nearClipPlane) {
            continue;
        }
        const float radius = BodyRadius(*camera, *body, link.restScale, centre.z);
        // The parent covers the screen, so its fractions are the screen's.
        const glm::vec2 anchor(centre.x / screen.x, 1.0f - centre.y / screen.y);
        rect->anchorMin = anchor;
        rect->anchorMax = anchor;
        rect->pivot = glm::vec2(0.5f);
        rect->anchoredPosition = glm::vec2(0.0f);
        // Pixels become canvas units here: a radius of 60 pixels at 1.5 pixels per unit makes a
        // button 80 units wide.
        rect->sizeDelta = glm::vec2(2.0f * radius) / unit;
    }
}
