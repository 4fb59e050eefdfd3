/*
 * Reads and adjusts the clock values held by the current engine. Nothing is stored here, and apart
 * from TimeAsDouble and Reached the calls need an engine to exist.
 */
#include "platform/engine/Time.h"

#include "platform/engine/Coroutine.h"
#include "platform/engine/Engine.h"

#include <algorithm>

namespace engine {

namespace {
TimeState& State() {
    return Engine::Current()->GetTime();
}
}  // namespace

float Time::DeltaTime() {
    const TimeState& t = State();
    return t.inFixedStep ? t.fixedDeltaTime : t.deltaTime;
}
float Time::UnscaledDeltaTime() {
    return State().unscaledDeltaTime;
}
float Time::GameTime() {
    return static_cast<float>(State().gameTime);
}
double Time::TimeAsDouble() {
    const Engine* engine = Engine::Current();
    return engine != nullptr ? engine->GetTime().gameTime : 0.0;
}
bool Time::Reached(double deadline) {
    // The tolerance is added to the clock, so a deadline slightly ahead already counts as reached.
    return TimeAsDouble() + WaitTolerance >= deadline;
}
float Time::RealtimeSinceStartup() {
    return static_cast<float>(State().realTime);
}
float Time::TimeScale() {
    return State().timeScale;
}
void Time::SetTimeScale(float scale) {
    State().timeScale = std::max(0.0f, scale);
}
float Time::FixedDeltaTime() {
    return State().fixedDeltaTime;
}
void Time::SetFixedDeltaTime(float step) {
    // The floor keeps the step positive: 0 or a negative value becomes 0.0001.
    State().fixedDeltaTime = std::max(0.0001f, step);
}
std::uint64_t Time::FrameCount() {
    return State().frameCount;
}

}  // namespace engine
