/*
 * Implements widget state, button presses and the slider's value. Pointer positions become values
 * through SetFromPointer, Clamp and SetValue, and values become anchors through NormalizedValue
 * and UpdateVisuals, which the layout then turns into rectangles. IsInteractable gates presses and
 * pointer moves, while setting a slider's value from code does not consult it.
 */
#include "platform/engine/ui/Selectable.h"

#include "platform/engine/ColorUtil.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/ui/Canvas.h"

#include <algorithm>
#include <cmath>

namespace engine {

void Selectable::VisitFields(FieldVisitor& v) {
    v.Field("interactable", interactable);
    v.Field("targetGraphic", targetGraphic);
    v.Field("normalColor", normalColor);
    v.Field("highlightedColor", highlightedColor);
    v.Field("pressedColor", pressedColor);
    v.Field("disabledColor", disabledColor);
}

void Selectable::Awake() {
    if (!targetGraphic) {
        targetGraphic = GetComponent<Graphic>();
    }
}

bool Selectable::IsInteractable() const {
    if (!interactable) {
        return false;
    }
    // Starts at the widget's own object and goes up to the root. One locked group is enough, and
    // an interactable group further down cannot undo it.
    for (const GameObject* o = &GetGameObject(); o; o = o->Parent()) {
        if (const CanvasGroup* group = o->GetComponent<CanvasGroup>(); group && !group->interactable) {
            return false;
        }
    }
    return true;
}

void Selectable::ApplyStateTint() {
    if (!targetGraphic) {
        return;
    }
    const bool usable = IsInteractable();
    // The order sets the priority: disabled beats pressed, and pressed beats hovered.
    const Color& state = !usable     ? disabledColor
                         : m_pressed ? pressedColor
                         : m_hovered ? highlightedColor
                                     : normalColor;
    targetGraphic->SetStateTint(state);
}

void Button::OnPointerClick(const PointerEventData&) {
    Press();
}

void Button::Press() {
    if (IsActiveAndEnabled() && IsInteractable()) {
        onClick.Invoke();
    }
}

void Slider::VisitFields(FieldVisitor& v) {
    Selectable::VisitFields(v);
    v.Field("minValue", minValue);
    v.Field("maxValue", maxValue);
    v.Field("wholeNumbers", wholeNumbers);
    v.Field("value", m_value);
    v.Field("fillRect", fillRect);
    v.Field("handleRect", handleRect);
}

float Slider::Clamp(float value) const {
    // Ordering the bounds allows a reversed range, such as minValue 10 and maxValue 0; std::clamp
    // requires lo <= hi.
    const float lo = std::min(minValue, maxValue);
    const float hi = std::max(minValue, maxValue);
    value = std::clamp(value, lo, hi);
    return wholeNumbers ? std::round(value) : value;
}

void Slider::SetValue(float value) {
    const float clamped = Clamp(value);
    if (clamped == m_value) {
        return;
    }
    // Stored before the event, so a listener that calls Value() sees the new number, and one that
    // sets the same value again stops at the check above.
    m_value = clamped;
    onValueChanged.Invoke(m_value);
}

void Slider::SetValueWithoutNotify(float value) {
    m_value = Clamp(value);
}

float Slider::NormalizedValue() const {
    if (maxValue == minValue) {
        return 0.0f;
    }
    // Also works for a reversed range: from 10 to 0, the value 2.5 gives -7.5 / -10 = 0.75. The
    // clamp covers a value left outside after the limits changed.
    return std::clamp((m_value - minValue) / (maxValue - minValue), 0.0f, 1.0f);
}

void Slider::SetFromPointer(glm::vec2 position) {
    if (!IsInteractable()) {
        return;
    }
    const ScreenRect r = TrackRect();
    if (r.w <= 0.0f) {
        return;
    }
    const float t = std::clamp((position.x - r.x) / r.w, 0.0f, 1.0f);
    // On a track at x = 100 and 200 wide, a pointer at 156 gives t = 0.28; in a range of 0 to 10
    // that is 2.8, or 3 with wholeNumbers.
    SetValue(minValue + (maxValue - minValue) * t);
}

ScreenRect Slider::TrackRect() const {
    for (const RectTransform* part : {handleRect.Get(), fillRect.Get()}) {
        // A part directly under the slider has no separate track area, and the slider's own
        // rectangle is the fallback below.
        if (part == nullptr || part->GetGameObject().Parent() == &GetGameObject()) {
            continue;
        }
        if (const GameObject* area = part->GetGameObject().Parent()) {
            if (const auto* rt = area->GetComponent<RectTransform>(); rt && rt->GetScreenRect().w > 0.0f) {
                return rt->GetScreenRect();
            }
        }
    }
    const RectTransform* own = GetComponent<RectTransform>();
    return own ? own->GetScreenRect() : ScreenRect{};
}

void Slider::OnPointerDown(const PointerEventData& data) {
    SetFromPointer(data.position);
}
void Slider::OnDrag(const PointerEventData& data) {
    SetFromPointer(data.position);
}

void Slider::UpdateVisuals() {
    const float t = NormalizedValue();
    if (fillRect) {
        // Only the x anchors change: the fill spans from 0 to t, while the handle's two anchors
        // meet at t, so its width is its sizeDelta.x.
        fillRect->anchorMin.x = 0.0f;
        fillRect->anchorMax.x = t;
    }
    if (handleRect) {
        handleRect->anchorMin.x = t;
        handleRect->anchorMax.x = t;
    }
}

}  // namespace engine
