#pragma once
// A scroll view: drags, the wheel and Page Up / Page Down move `content`
// inside `viewport` (the scroll view's own rectangle when none is set), kept
// so that the content covers the viewport. The viewport clips its children.

#include "platform/engine/Fields.h"
#include "platform/engine/ui/PointerEvents.h"
#include "platform/engine/ui/RectTransform.h"

namespace engine {

class ScrollRect final : public Component, public IDragHandler, public IScrollHandler {
public:
    Handle<RectTransform> content;
    Handle<RectTransform> viewport;
    bool horizontal = false;
    bool vertical = true;
    float scrollSensitivity = 40.0f;  // screen pixels per wheel step

    // Moves the content by a screen-space offset (pixels, y down), then clamps.
    void ScrollBy(glm::vec2 screenDelta);
    // Moves by whole pages: positive pages go down (or right in a list that
    // only scrolls sideways). A page is most of the viewport, so the last
    // row of one page is still in sight on the next.
    void ScrollPages(int pages);
    static constexpr float PageFraction = 0.9f;
    // Back to the top-left of the content.
    void ResetPosition();
    RectTransform* ViewportRect() const;

    void OnDrag(const PointerEventData& data) override;
    void OnScroll(const PointerEventData& data) override;
    void VisitFields(FieldVisitor& v) override;
};

}  // namespace engine
