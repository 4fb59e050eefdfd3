#pragma once
// The frame clock of the running engine. Game time is scaled by the time
// scale (0 stops it, 2 runs it twice as fast); real time is not.

#include <cstdint>

namespace engine {

class Time {
public:
    // Game seconds of this frame (the fixed step inside FixedUpdate).
    static float DeltaTime();
    static float UnscaledDeltaTime();
    static float GameTime();
    // Game time of this frame in double precision, as waits and deadlines
    // keep it (0 when no engine runs).
    static double TimeAsDouble();
    // Game time has reached `deadline`, within the tolerance timed waits use.
    static bool Reached(double deadline);
    static float RealtimeSinceStartup();
    static float TimeScale();
    static void SetTimeScale(float scale);
    static float FixedDeltaTime();
    static void SetFixedDeltaTime(float step);
    static std::uint64_t FrameCount();
};

}  // namespace engine
