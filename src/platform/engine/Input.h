#pragma once
// The primary pointer (mouse or first touch) and typed text of this frame.
// Positions are pixels from the top-left corner of the screen.

#include <glm/glm.hpp>

#include "platform/engine/FrontEnd.h"

#include <string>
#include <vector>

namespace engine {

class Input {
public:
    static bool GetPointerDown();  // went down this frame
    static bool GetPointerUp();    // went up this frame
    static bool GetPointer();      // is held
    static glm::vec2 PointerPosition();
    static glm::vec2 PointerDelta();
    static float WheelDelta();
    static const std::string& TypedText();
    // Esc (or a phone's back button) was pressed this frame.
    static bool GetBackDown();
    // The keys pressed this frame, in order.
    static const std::vector<KeyPress>& KeysDown();
};

}  // namespace engine
