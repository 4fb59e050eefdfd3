/*
 * Plays back queued input and records what is presented and played. Poll takes one queued frame
 * per call and remembers it in m_lastInput, which supplies the pointer state once the queue is
 * empty.
 */
#include "platform/engine/NullFrontEnd.h"

#include "platform/engine/ColorUtil.h"
#include "platform/engine/ui/InputField.h"

#include <algorithm>
#include <sstream>

namespace engine {

namespace {
InputFrame Base(glm::vec2 position, bool held) {
    InputFrame f;
    f.pointerPosition = position;
    f.pointerHeld = held;
    return f;
}
}  // namespace

void NullFrontEnd::QueuePointerDown(glm::vec2 position) {
    InputFrame f = Base(position, true);
    f.pointerDown = true;
    QueueInput(f);
}

void NullFrontEnd::QueuePointerUp(glm::vec2 position) {
    InputFrame f = Base(position, false);
    f.pointerUp = true;
    QueueInput(f);
}

void NullFrontEnd::QueuePointerMove(glm::vec2 position) {
    // The held state comes from the newest queued frame, so a move queued after a press is a drag
    // even before Poll has run.
    const bool held = m_queued.empty() ? m_lastInput.pointerHeld : m_queued.back().pointerHeld;
    QueueInput(Base(position, held));
}

InputFrame NullFrontEnd::Poll() {
    InputFrame frame;
    if (!m_queued.empty()) {
        frame = std::move(m_queued.front());
        m_queued.pop_front();
    } else {
        // Built afresh, so a press or release lasts one frame and is not repeated.
        frame = Base(m_lastInput.pointerPosition, m_lastInput.pointerHeld);
    }
    frame.screenSize = m_screenSize;
    m_lastInput = frame;
    return frame;
}

void NullFrontEnd::Present(const RenderList& list) {
    m_last = list;
    ++m_presents;
}

void NullFrontEnd::PlayOneShot(const std::string& clip, float volume) {
    m_oneShots.push_back({clip, volume});
}

// "ab\nabc" at size 10 measures 18 by 24: three characters times 6, two lines times 12. Empty text
// still gets one line's height.
glm::vec2 NullFrontEnd::MeasureText(const std::string& text, int fontSize) const {
    std::stringstream lines(StripColorTags(text));
    std::string line;
    std::size_t widest = 0;
    int count = 0;
    while (std::getline(lines, line)) {
        widest = std::max(widest, Utf8Length(line));
        ++count;
    }
    const float size = static_cast<float>(fontSize);
    return glm::vec2(static_cast<float>(widest) * 0.6f * size, static_cast<float>(std::max(count, 1)) * 1.2f * size);
}

}  // namespace engine
