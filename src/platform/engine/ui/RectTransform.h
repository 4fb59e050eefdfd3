#pragma once
// The rectangle of a UI object inside its parent's rectangle, as in the usual
// engine: units are canvas pixels at the reference resolution, y grows
// upwards, anchors and pivot are fractions of the parent's rectangle with
// (0, 0) at its lower-left corner. The layout pass turns it into a screen
// rectangle (pixels, top-left origin, y down) once per frame.

#include "platform/engine/Component.h"
#include "platform/engine/Fields.h"
#include "platform/engine/FrontEnd.h"

#include <glm/glm.hpp>

namespace engine {

struct LocalRect {
    glm::vec2 min{0.0f};
    glm::vec2 size{0.0f};
    glm::vec2 Max() const { return min + size; }
};

class RectTransform final : public Component {
public:
    glm::vec2 anchorMin{0.5f, 0.5f};
    glm::vec2 anchorMax{0.5f, 0.5f};
    glm::vec2 pivot{0.5f, 0.5f};
    glm::vec2 anchoredPosition{0.0f};
    glm::vec2 sizeDelta{100.0f, 100.0f};

    // This rectangle inside `parent` (both in the parent's local units).
    LocalRect ComputeRect(const LocalRect& parent) const;
    // Stretches to fill the parent.
    void Stretch() {
        anchorMin = glm::vec2(0.0f);
        anchorMax = glm::vec2(1.0f);
        anchoredPosition = glm::vec2(0.0f);
        sizeDelta = glm::vec2(0.0f);
    }

    // Results of the last layout pass.
    const ScreenRect& GetScreenRect() const { return m_screenRect; }
    const LocalRect& GetLocalRect() const { return m_localRect; }
    // Screen pixels per canvas unit at this rectangle (both axes).
    glm::vec2 ScreenScale() const { return m_screenScale; }
    bool LaidOut() const { return m_laidOut; }
    void SetLayoutResult(const LocalRect& local, const ScreenRect& screen, glm::vec2 scale) {
        m_localRect = local;
        m_screenRect = screen;
        m_screenScale = scale;
        m_laidOut = true;
    }

    void VisitFields(FieldVisitor& v) override {
        v.Field("anchorMin", anchorMin);
        v.Field("anchorMax", anchorMax);
        v.Field("pivot", pivot);
        v.Field("anchoredPosition", anchoredPosition);
        v.Field("sizeDelta", sizeDelta);
    }

private:
    LocalRect m_localRect;
    ScreenRect m_screenRect;
    glm::vec2 m_screenScale{1.0f};
    bool m_laidOut = false;
};

}  // namespace engine
