#include "platform/engine/ui/ScrollRect.h"

#include "platform/engine/GameObject.h"

#include <algorithm>

namespace engine {

void ScrollRect::VisitFields(FieldVisitor& v) {
    v.Field("content", content);
    v.Field("viewport", viewport);
    v.Field("horizontal", horizontal);
    v.Field("vertical", vertical);
    v.Field("scrollSensitivity", scrollSensitivity);
}

RectTransform* ScrollRect::ViewportRect() const {
    return viewport ? viewport.Get() : GetComponent<RectTransform>();
}

namespace {
// How far `delta` may move an edge pair [lo, lo+size] so that it keeps covering
// [viewLo, viewLo+viewSize] (content shorter than the view stays at the start).
float ClampAxis(float lo, float size, float viewLo, float viewSize, float delta) {
    const float moved = lo + delta;
    if (size <= viewSize) {
        return viewLo - lo;  // pinned to the start
    }
    const float minLo = viewLo + viewSize - size;
    return std::clamp(moved, minLo, viewLo) - lo;
}
}  // namespace

void ScrollRect::ScrollBy(glm::vec2 screenDelta) {
    RectTransform* view = ViewportRect();
    if (!content || !view || !content->LaidOut() || !view->LaidOut()) {
        return;
    }
    const ScreenRect& c = content->GetScreenRect();
    const ScreenRect& r = view->GetScreenRect();
    glm::vec2 applied(0.0f);
    if (horizontal) {
        applied.x = ClampAxis(c.x, c.w, r.x, r.w, screenDelta.x);
    }
    if (vertical) {
        applied.y = ClampAxis(c.y, c.h, r.y, r.h, screenDelta.y);
    }
    // Screen pixels to the content's canvas units (y up).
    const glm::vec2 scale = content->ScreenScale();
    content->anchoredPosition.x += scale.x > 0.0f ? applied.x / scale.x : 0.0f;
    content->anchoredPosition.y -= scale.y > 0.0f ? applied.y / scale.y : 0.0f;
    // Keep the cached rectangle in step so that several moves in one frame add up.
    ScreenRect moved = c;
    moved.x += applied.x;
    moved.y += applied.y;
    content->SetLayoutResult(content->GetLocalRect(), moved, scale);
}

void ScrollRect::ScrollPages(int pages) {
    const RectTransform* view = ViewportRect();
    if (view == nullptr || !view->LaidOut() || pages == 0) {
        return;
    }
    const ScreenRect& r = view->GetScreenRect();
    const float step = -static_cast<float>(pages) * PageFraction;
    ScrollBy(vertical ? glm::vec2(0.0f, step * r.h) : glm::vec2(step * r.w, 0.0f));
}

void ScrollRect::ResetPosition() {
    if (content) {
        content->anchoredPosition = glm::vec2(0.0f);
    }
}

void ScrollRect::OnDrag(const PointerEventData& data) {
    ScrollBy(data.delta);
}

void ScrollRect::OnScroll(const PointerEventData& data) {
    const float amount = data.wheel * scrollSensitivity;
    ScrollBy(vertical ? glm::vec2(0.0f, amount) : glm::vec2(amount, 0.0f));
}

}  // namespace engine
