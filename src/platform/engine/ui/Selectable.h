#pragma once
// Interactive widgets: buttons and sliders. A widget that is not interactable
// (or sits under a non-interactable CanvasGroup) ignores the pointer but
// still blocks it, and its graphic takes the disabled tint; a button tapped
// then reports the refused tap.

#include "platform/engine/Component.h"
#include "platform/engine/Fields.h"
#include "platform/engine/ui/Event.h"
#include "platform/engine/ui/Graphic.h"
#include "platform/engine/ui/PointerEvents.h"
#include "platform/engine/ui/RectTransform.h"

namespace engine {

class Selectable : public Component {
public:
    bool interactable = true;
    Handle<Graphic> targetGraphic;  // defaults to the graphic on the same object
    Color normalColor{1.0f, 1.0f, 1.0f, 1.0f};
    Color highlightedColor{1.18f, 1.18f, 1.18f, 1.0f};  // under a hovering mouse
    Color pressedColor{0.78f, 0.78f, 0.78f, 1.0f};
    Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};

    // Interactable, and not locked by a CanvasGroup above it.
    bool IsInteractable() const;
    bool IsPressed() const { return m_pressed; }
    void SetPressed(bool pressed) { m_pressed = pressed; }
    bool IsHovered() const { return m_hovered; }
    void SetHovered(bool hovered) { m_hovered = hovered; }
    // Sets the tint of the target graphic for the current state.
    void ApplyStateTint();

    void VisitFields(FieldVisitor& v) override;
    void Awake() override;

private:
    bool m_pressed = false;
    bool m_hovered = false;
};

class Button final : public Selectable, public IPointerClickHandler {
public:
    Event<> onClick;
    // A tap on the button while it is not interactable: the game says why
    // it cannot act now (a dimmed button is never silent).
    Event<> onRefused;

    void OnPointerClick(const PointerEventData& data) override;
    // Clicks the button from code, as a tap would (ignored when not interactable).
    void Press();
};

class Slider final : public Selectable, public IPointerDownHandler, public IDragHandler {
public:
    float minValue = 0.0f;
    float maxValue = 1.0f;
    bool wholeNumbers = false;
    Handle<RectTransform> fillRect;
    Handle<RectTransform> handleRect;
    Event<float> onValueChanged;

    float Value() const { return m_value; }
    void SetValue(float value);  // clamps, rounds when wholeNumbers, fires onValueChanged on change
    void SetValueWithoutNotify(float value);
    float NormalizedValue() const;
    // Where the pointer sets the value on the screen: the area the handle
    // rides (the handle's parent), else the fill's parent, else the slider.
    ScreenRect TrackRect() const;

    void OnPointerDown(const PointerEventData& data) override;
    void OnDrag(const PointerEventData& data) override;
    bool UseDragThreshold() const override { return false; }
    // Moves the fill and handle rectangles to the value (run before layout).
    void UpdateVisuals();

    void VisitFields(FieldVisitor& v) override;

private:
    void SetFromPointer(glm::vec2 position);
    float Clamp(float value) const;
    float m_value = 0.0f;
};

}  // namespace engine
