#pragma once
// The monkey player: plays the game at random for a while on the scripted
// player's fixed 1/60 s frames and checks after every step that nothing
// crashed, that a way on exists and that progress changes only with what
// accounts for it (MonkeyInvariants.h). It records every progress state
// shown in a journal (StoredProgress.h) for the relaunch check.
//
// A step is one action (MonkeyActions.h) and a quarter of a second of game
// time after it. The run lasts SECONDS of real time: headless, game time
// runs many times faster.

#include "app/script/AnalyticsTap.h"
#include "app/script/MonkeyActions.h"
#include "app/script/MonkeyInvariants.h"
#include "app/script/MonkeyReport.h"
#include "app/script/StoredProgress.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <iosfwd>
#include <string>

namespace engine {
class Engine;
}

namespace app {

class ScriptedFrontEnd;

struct MonkeyHooks {
    std::function<void(bool)> setNetwork;  // the device's reachability
    // Waits until the services have carried out every request made so far;
    // after each frame, so the same seed meets the same screens (null: the
    // services answer when they answer).
    std::function<void()> flushServices;
};

class MonkeyPlayer {
public:
    MonkeyPlayer(engine::Engine& engine, ScriptedFrontEnd& frontEnd, AnalyticsTap& analytics, MonkeyHooks hooks,
                 std::uint64_t seed, const std::filesystem::path& journal);

    // Plays for `seconds` of real time; 0 when every step held, 1 on the
    // first failure (printed on `err` with the seed, the step and the last
    // actions). The summary goes to `out` either way.
    int Run(double seconds, std::ostream& out, std::ostream& err);

private:
    struct Failure {
        std::string what;
    };
    void Perform(const MonkeyAction& action);
    void RunFrames(int frames);
    // Checks what the step changed and whether a way on is left.
    void CheckStep(bool battleAtStart);

    engine::Engine& m_engine;
    ScriptedFrontEnd& m_frontEnd;
    AnalyticsTap& m_analytics;
    MonkeyHooks m_hooks;
    MonkeyActions m_actions;
    MonkeyReport m_report;
    ProgressLedger m_ledger;
    WayOnWatch m_wayOn;
    ProgressJournal m_journal;
    nlohmann::json m_shown;  // the progress shown after the last step
    bool m_networkOn = true;
    int m_step = 0;
    double m_playStart = 0.0;  // game time of the first action
};

}  // namespace app
