/*
 * Keeps one shared queue of deadlines, earliest first: Wait and Note fill it while recording is
 * on, and NextDeadline empties it from the front.
 */
#include "battle/BattleClock.h"

#include "platform/engine/Engine.h"

bool BattleClock::s_recording = false;
std::priority_queue<double, std::vector<double>, std::greater<>> BattleClock::s_deadlines;

double BattleClock::Now() {
    engine::Engine* current = engine::Engine::Current();
    return current != nullptr ? current->GetTime().gameTime : 0.0;
}

engine::WaitForSeconds BattleClock::Wait(float seconds) {
    // The engine's wait ends at the frame time plus the seconds widened to
    // double; record the same sum.
    Note(Now() + static_cast<double>(seconds));
    return engine::WaitForSeconds(seconds);
}

void BattleClock::Note(double deadline) {
    if (s_recording) {
        s_deadlines.push(deadline);
    }
}

void BattleClock::SetRecording(bool recording) {
    s_recording = recording;
    if (!recording) {
        Clear();
    }
}

std::optional<double> BattleClock::NextDeadline(double now) {
    // What is dropped here is gone, so `now` must not run backwards. At 10.0 a deadline of
    // 10.000005 goes too, since Reached already counts it as met.
    while (!s_deadlines.empty() && s_deadlines.top() <= now + Tolerance) {
        s_deadlines.pop();
    }
    if (s_deadlines.empty()) {
        return std::nullopt;
    }
    return s_deadlines.top();
}

void BattleClock::Clear() {
    s_deadlines = {};
}
