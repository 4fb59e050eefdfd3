#pragma once
// What must hold after every monkey step.
//
// The progress ledger: money, hero levels and experience, owned heroes and
// items, levels won and the challenge change only together with what
// accounts for them in the same step: money by exactly the earn events minus
// the spend events; heroes, items, levels and the challenge with an earn or
// spend event or a battle result (a `level_end` in this step or the few
// before it, since a victory hands out its rewards over the results screen),
// items also with a daily reward claim, the challenge also with the kills
// of a running battle. A change of account starts afresh. While the loading
// screen shows, the profile fills in part by part and nothing is checked;
// after it, the same account must show the progress it showed before (a
// reload that loses progress lost it in the store), unless an event came
// meanwhile; the challenge may have moved on in a battle under the screen.
//
// The way on: within a bounded time some interactable widget is shown, or
// Esc changes the screen, or the game is in a battle that ends.

#include "app/script/AnalyticsTap.h"

#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace app {

class ProgressLedger {
public:
    // Steps after a battle result in which its rewards may still arrive.
    static constexpr int ResultSteps = 8;

    // What the step changed that nothing accounts for; nothing when all is
    // accounted for. `inBattle`: a battle ran at the start or the end of the
    // step; `loading`: the loading screen shows at its end. `checks` counts
    // the invariants looked at.
    std::optional<std::string> Check(const nlohmann::json& before, const nlohmann::json& after,
                                     const std::vector<LoggedEvent>& events, bool inBattle, bool loading, int& checks);

private:
    std::optional<std::string> CheckReload(const nlohmann::json& after, int& checks);

    nlohmann::json m_beforeLoading;  // the progress shown before the loading screen
    bool m_loading = false;
    bool m_battleWhileLoading = false;  // kills may count for the challenge meanwhile
    bool m_tradedWhileLoading = false;  // an earn, spend or battle result came meanwhile
    int m_stepsSinceResult = ResultSteps + 1;
};

class WayOnWatch {
public:
    // No widget for this long (game time and real time both) sends a probing Esc.
    static constexpr double StuckGameSeconds = 30.0;
    static constexpr double StuckRealSeconds = 10.0;
    // A battle longer than this does not end.
    static constexpr double LongestBattleSeconds = 900.0;

    enum class Verdict { Fine, ProbeWithEsc, DeadEnd, EndlessBattle };

    // After each step: is a widget shown, is a battle running, what screens
    // are open, and the game and real clocks.
    Verdict Observe(bool widgetShown, bool inBattle, const std::string& screens, double gameTime, double realTime);
    // After the probing Esc: the screens now open.
    Verdict AfterProbe(const std::string& screens);
    std::string Describe(Verdict verdict) const;

private:
    double m_stuckSinceGame = -1.0;
    double m_stuckSinceReal = 0.0;
    double m_battleSince = -1.0;
    std::string m_stuckScreens;
};

}  // namespace app
