#pragma once
// Game-time deadlines of the battle's timed sequences.
//
// Every wait whose end changes the course of a battle (turn advances, runs,
// strikes, volleys, projectile flights, delayed turn ends, removals of the
// dead) goes through `Wait` / `Note`. While recording is on, the deadlines are
// kept, so a headless run can step its frames straight onto them: each wait
// then ends at its own game time whatever the frame step, and a battle plays
// out the same at any step. The game itself never records.

#include <cstddef>
#include <optional>
#include <queue>
#include <vector>

#include "platform/engine/Coroutine.h"

class BattleClock {
public:
    // Game time of the current frame, in double precision.
    static double Now();
    // A wait of `seconds` of game time, its end recorded.
    static engine::WaitForSeconds Wait(float seconds);
    // Records a deadline that something other than a wait keeps (a delayed
    // destruction, a run that checks its end every frame).
    static void Note(double deadline);

    static void SetRecording(bool recording);
    static bool Recording() { return s_recording; }
    // The earliest recorded deadline after `now`; earlier ones are dropped.
    static std::optional<double> NextDeadline(double now);
    static void Clear();

    // Waits end this close before their deadline, as the engine's own do.
    static constexpr double Tolerance = 1e-5;
    static bool Reached(double deadline) { return Now() + Tolerance >= deadline; }

private:
    static bool s_recording;
    static std::priority_queue<double, std::vector<double>, std::greater<>> s_deadlines;
};
