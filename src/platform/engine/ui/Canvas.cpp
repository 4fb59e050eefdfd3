/*
 * Works out how many screen pixels one canvas unit covers, at the full interface size or held back
 * so the layout keeps a minimum size. The interface size sits in a context slot, not in a canvas.
 * Enabling and disabling keep the scene registry's canvas list in step.
 */
#include "platform/engine/ui/Canvas.h"

#include "platform/engine/Engine.h"
#include "platform/engine/Scene.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {
struct UiScaleState {
    float scale = 1.0f;
};
}  // namespace

float Canvas::UiScale() {
    return ContextSlot<UiScaleState>().scale;
}

void Canvas::SetUiScale(float scale) {
    // The finite test is needed because a clamp does not catch NaN.
    ContextSlot<UiScaleState>().scale = std::isfinite(scale) ? std::clamp(scale, 0.5f, 2.0f) : 1.0f;
}

float Canvas::ScaleFactor(glm::vec2 screen) const {
    if (!scaleWithScreenSize || referenceResolution.x <= 0.0f || referenceResolution.y <= 0.0f) {
        return 1.0f;
    }
    const float logWidth = std::log2(screen.x / referenceResolution.x);
    const float logHeight = std::log2(screen.y / referenceResolution.y);
    // Blending logarithms lets opposite ratios cancel: double width and half height at match 0.5
    // give 2^0 = 1.
    return std::exp2(logWidth + (logHeight - logWidth) * matchWidthOrHeight) * UiScale();
}

float Canvas::LayoutScale(glm::vec2 screen) const {
    const float full = ScaleFactor(screen);
    if (!scaleWithScreenSize || minimumLayoutSize.x <= 0.0f || minimumLayoutSize.y <= 0.0f) {
        return full;
    }
    const float unscaled = full / UiScale();
    const float largest = std::min(screen.x / minimumLayoutSize.x, screen.y / minimumLayoutSize.y);
    // With the default sizes, a 1280x720 screen and interface size 2, full is 2, unscaled 1 and
    // largest 1.25, so the result is 1.25.
    return std::min(full, std::max(unscaled, largest));
}

void Canvas::VisitFields(FieldVisitor& v) {
    v.Field("renderMode", renderMode);
    v.Field("referenceResolution", referenceResolution);
    v.Field("matchWidthOrHeight", matchWidthOrHeight);
    v.Field("scaleWithScreenSize", scaleWithScreenSize);
    v.Field("minimumLayoutSize", minimumLayoutSize);
    v.Field("sortingOrder", sortingOrder);
}

void Canvas::EngineEnable() {
    SceneRegistry::Add(GetGameObject().GetScene().Registry().canvases, this);
}
void Canvas::EngineDisable() {
    SceneRegistry::Remove(GetGameObject().GetScene().Registry().canvases, this);
}

}  // namespace engine
