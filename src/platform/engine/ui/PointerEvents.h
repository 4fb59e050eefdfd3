#pragma once
// Interfaces a component implements to receive pointer events from the UI
// event system (the object under the pointer, or the nearest parent that
// implements the interface).

#include <glm/glm.hpp>

namespace engine {

struct PointerEventData {
    glm::vec2 position{0.0f};  // pixels, top-left origin
    glm::vec2 delta{0.0f};     // since the last event, pixels
    glm::vec2 pressPosition{0.0f};
    float wheel = 0.0f;
};

class IPointerDownHandler {
public:
    virtual ~IPointerDownHandler() = default;
    virtual void OnPointerDown(const PointerEventData& data) = 0;
};

class IPointerUpHandler {
public:
    virtual ~IPointerUpHandler() = default;
    virtual void OnPointerUp(const PointerEventData& data) = 0;
};

// Down and up over the same handler, without a drag in between.
class IPointerClickHandler {
public:
    virtual ~IPointerClickHandler() = default;
    virtual void OnPointerClick(const PointerEventData& data) = 0;
};

class IDragHandler {
public:
    virtual ~IDragHandler() = default;
    virtual void OnBeginDrag(const PointerEventData& /*data*/) {}
    virtual void OnDrag(const PointerEventData& data) = 0;
    virtual void OnEndDrag(const PointerEventData& /*data*/) {}
    // False to start dragging at once instead of after a few pixels.
    virtual bool UseDragThreshold() const { return true; }
};

class IScrollHandler {
public:
    virtual ~IScrollHandler() = default;
    virtual void OnScroll(const PointerEventData& data) = 0;
};

}  // namespace engine
