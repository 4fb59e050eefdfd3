/*
 * Answers every query from the input state held by the current engine, so an engine must be
 * current before any of these is called.
 */
#include "platform/engine/Input.h"

#include "platform/engine/Engine.h"

namespace engine {

bool Input::GetPointerDown() {
    return Engine::Current()->GetInput().pointerDown;
}
bool Input::GetPointerUp() {
    return Engine::Current()->GetInput().pointerUp;
}
bool Input::GetPointer() {
    return Engine::Current()->GetInput().pointerHeld;
}
glm::vec2 Input::PointerPosition() {
    return Engine::Current()->GetInput().pointerPosition;
}
// Moving from (100, 50) to (110, 45) gives (10, -5); y counts down from the top, so a negative y
// means upward.
glm::vec2 Input::PointerDelta() {
    const Engine& e = *Engine::Current();
    return e.GetInput().pointerPosition - e.GetPreviousInput().pointerPosition;
}
float Input::WheelDelta() {
    return Engine::Current()->GetInput().wheel;
}
bool Input::GetBackDown() {
    return Engine::Current()->GetInput().back;
}

const std::vector<KeyPress>& Input::KeysDown() {
    return Engine::Current()->GetInput().keys;
}

const std::string& Input::TypedText() {
    return Engine::Current()->GetInput().typedText;
}

}  // namespace engine
