#include "platform/engine/ui/Canvas.h"

#include "platform/engine/Scene.h"

#include <cmath>

namespace engine {

float Canvas::ScaleFactor(glm::vec2 screen) const {
    if (!scaleWithScreenSize || referenceResolution.x <= 0.0f || referenceResolution.y <= 0.0f) {
        return 1.0f;
    }
    const float logWidth = std::log2(screen.x / referenceResolution.x);
    const float logHeight = std::log2(screen.y / referenceResolution.y);
    return std::exp2(logWidth + (logHeight - logWidth) * matchWidthOrHeight);
}

void Canvas::VisitFields(FieldVisitor& v) {
    v.Field("renderMode", renderMode);
    v.Field("referenceResolution", referenceResolution);
    v.Field("matchWidthOrHeight", matchWidthOrHeight);
    v.Field("scaleWithScreenSize", scaleWithScreenSize);
    v.Field("sortingOrder", sortingOrder);
}

void Canvas::EngineEnable() {
    SceneRegistry::Add(GetGameObject().GetScene().Registry().canvases, this);
}
void Canvas::EngineDisable() {
    SceneRegistry::Remove(GetGameObject().GetScene().Registry().canvases, this);
}

}  // namespace engine
