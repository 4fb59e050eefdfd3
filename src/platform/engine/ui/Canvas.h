#pragma once
// The root of a UI tree. A screen-space canvas covers the screen and scales
// with it from its reference resolution (blending width and height like the
// usual engine's "scale with screen size"), so the UI stays anchored when the
// window changes size. A world-space canvas sits at its object's position
// (health bars over heads): `sizeDelta` of its RectTransform in canvas units,
// one canvas unit = the object's world scale in world units. A fixed-size
// panel that the interface size makes larger than its screen is shrunk to
// fit inside it (see UiSystem).

#include "platform/engine/Component.h"
#include "platform/engine/Fields.h"

#include <glm/glm.hpp>

namespace engine {

class Canvas final : public Component {
public:
    enum class RenderMode { ScreenSpaceOverlay, WorldSpace };

    RenderMode renderMode = RenderMode::ScreenSpaceOverlay;
    glm::vec2 referenceResolution{1280.0f, 720.0f};
    float matchWidthOrHeight = 0.5f;
    bool scaleWithScreenSize = true;
    int sortingOrder = 0;

    // Screen pixels per canvas unit for a screen-space canvas: the screen's
    // scale times the player's interface size when the canvas scales with
    // the screen.
    float ScaleFactor(glm::vec2 screenSize) const;

    // The smallest canvas, in canvas units, that the layouts filling the
    // window are made for: the interface size grows them only as far as
    // the canvas keeps this size (see LayoutScale).
    glm::vec2 minimumLayoutSize{1024.0f, 576.0f};

    // Screen pixels per canvas unit for the canvas's own layout: the scale
    // factor, lowered where the interface size would make the canvas
    // smaller than `minimumLayoutSize` (never below the screen's own scale).
    // Fixed-size panels on it still grow to the full scale factor, as far as
    // they fit the window (see UiSystem).
    float LayoutScale(glm::vec2 screenSize) const;

    // The player's interface size for the running engine (1 = as authored).
    static float UiScale();
    static void SetUiScale(float scale);  // clamped to 0.5..2

    void VisitFields(FieldVisitor& v) override;

protected:
    void EngineEnable() override;
    void EngineDisable() override;
};

template <>
struct EnumTraits<Canvas::RenderMode> {
    static constexpr EnumEntry Entries[] = {{"ScreenSpaceOverlay", 0}, {"WorldSpace", 1}};
};

// Fades and locks a whole UI subtree.
class CanvasGroup final : public Component {
public:
    float alpha = 1.0f;
    bool interactable = true;
    bool blocksRaycasts = true;

    void VisitFields(FieldVisitor& v) override {
        v.Field("alpha", alpha);
        v.Field("interactable", interactable);
        v.Field("blocksRaycasts", blocksRaycasts);
    }
};

// Clips the drawing and the pointer hits of its children to its rectangle.
class RectMask2D final : public Component {};

}  // namespace engine
