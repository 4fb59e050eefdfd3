#pragma once
// Turns SDL events into the engine's InputFrame. The mouse and the first
// finger on the screen both drive the one primary pointer; further fingers
// are ignored until the first is lifted.

#include "platform/engine/FrontEnd.h"

#include <SDL.h>

#include <optional>

namespace engine::sdl {

class InputTranslator {
public:
    // Starts a new frame: clears what happened in the last one and keeps
    // the pointer's position and held state.
    void BeginFrame(glm::ivec2 screenSize);
    // `screenSize` scales touch coordinates, which SDL gives as 0..1.
    void Handle(const SDL_Event& event);
    const InputFrame& Frame() const { return m_frame; }
    InputFrame& Frame() { return m_frame; }

private:
    void PointerDown(glm::vec2 at);
    void PointerUp(glm::vec2 at);

    InputFrame m_frame;
    std::optional<SDL_FingerID> m_finger;
    bool m_mouseHeld = false;
};

}  // namespace engine::sdl
