/*
 * Resolves anchors, pivot and offsets: in a parent 200 wide, anchors 0 to 1 with sizeDelta.x -20
 * give a width of 180.
 */
#include "platform/engine/ui/RectTransform.h"

namespace engine {

LocalRect RectTransform::ComputeRect(const LocalRect& parent) const {
    const glm::vec2 anchorLo = parent.min + anchorMin * parent.size;
    const glm::vec2 anchorHi = parent.min + anchorMax * parent.size;
    const glm::vec2 size = (anchorHi - anchorLo) + sizeDelta;
    const glm::vec2 pivotPos = anchorLo + (anchorHi - anchorLo) * pivot + anchoredPosition;
    return LocalRect{pivotPos - size * pivot, size};
}

}  // namespace engine
