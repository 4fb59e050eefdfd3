/*
 * Turns scripted taps, drags, typing and back presses into a queue of one-frame input entries and
 * merges them into what the wrapped front end reports. The Queue calls only append; Poll takes one
 * entry off the front per call, so later input waits until the earlier entries have played. The
 * position of the entry taken becomes the pointer, and it stays there once the queue is empty.
 */
#include "app/script/ScriptedFrontEnd.h"

namespace app {

void ScriptedFrontEnd::QueueTap(glm::vec2 position) {
    Scripted down;
    // Press and release are separate entries, so the game sees them in two successive polls.
    down.down = true;
    down.position = position;
    Scripted up;
    up.up = true;
    up.position = position;
    m_queued.push_back(down);
    m_queued.push_back(up);
}

void ScriptedFrontEnd::QueueDrag(glm::vec2 from, glm::vec2 to) {
    constexpr int Steps = 6;
    Scripted down;
    down.down = true;
    down.position = from;
    m_queued.push_back(down);
    for (int step = 1; step <= Steps; ++step) {
        Scripted move;
        move.held = true;
        // From x 0 to x 60 the moves land at 10, 20 and so on up to 60, so the pointer has reached
        // `to` before the release.
        move.position = from + (to - from) * (static_cast<float>(step) / static_cast<float>(Steps));
        m_queued.push_back(move);
    }
    Scripted up;
    up.up = true;
    up.position = to;
    m_queued.push_back(up);
}

void ScriptedFrontEnd::QueueTyping(std::string text, bool submit) {
    Scripted typing;
    // Poll moves the pointer to the position of each entry, so without this copy typing would send
    // it to (0, 0).
    typing.position = m_pointer;
    typing.typed = std::move(text);
    typing.submit = submit;
    m_queued.push_back(std::move(typing));
}

void ScriptedFrontEnd::QueueBackspaces(int count) {
    Scripted erase;
    erase.position = m_pointer;
    erase.backspaces = count;
    m_queued.push_back(std::move(erase));
}

void ScriptedFrontEnd::QueueBack() {
    Scripted back;
    back.position = m_pointer;
    back.back = true;
    m_queued.push_back(back);
}

engine::InputFrame ScriptedFrontEnd::Poll() {
    // The window's own events still count (closing it, resizing, the keys
    // the script sends through it), but the pointer belongs to the script.
    engine::InputFrame frame = m_inner->Poll();
    frame.pointerDown = false;
    frame.pointerUp = false;
    frame.pointerHeld = false;
    frame.wheel = 0.0f;
    if (!m_queued.empty()) {
        const Scripted next = std::move(m_queued.front());
        m_queued.pop_front();
        m_pointer = next.position;
        frame.pointerDown = next.down;
        frame.pointerUp = next.up;
        frame.pointerHeld = next.down || next.held;
        frame.typedText += next.typed;
        frame.backspaces += next.backspaces;
        frame.submit = frame.submit || next.submit;
        frame.back = frame.back || next.back;
    }
    frame.pointerPosition = m_pointer;
    return frame;
}

}  // namespace app
