#pragma once
// What a monkey run tells its tester: the summary at the end (steps,
// screens visited, battles, invariants checked) and, on a failure, the seed,
// the step and the last actions, so the run can be replayed. The last
// actions are also written when the game crashes (a fatal signal).

#include <cstdint>
#include <deque>
#include <filesystem>
#include <fstream>
#include <iosfwd>
#include <set>
#include <string>

namespace app {

class MonkeyReport {
public:
    static constexpr std::size_t ActionsKept = 30;

    // Every action and the screens after it also go to `actionLog`.
    MonkeyReport(std::uint64_t seed, const std::filesystem::path& actionLog);
    ~MonkeyReport();
    MonkeyReport(const MonkeyReport&) = delete;
    MonkeyReport& operator=(const MonkeyReport&) = delete;

    void BeginStep(int step, double gameTime, const std::string& action);
    void ScreenShown(const std::string& screen);
    void BattleEnded() { ++m_battles; }
    void InvariantsChecked(int count) { m_invariants += count; }
    int Step() const { return m_step; }
    std::string LastAction() const { return m_lastActions.empty() ? std::string() : m_lastActions.back(); }

    void PrintSummary(std::ostream& out, const std::string& verdict) const;
    // The failure, the seed and step, the last actions and the replay command.
    void PrintFailure(std::ostream& err, const std::string& what) const;

private:
    std::uint64_t m_seed;
    std::ofstream m_log;
    int m_step = 0;
    std::deque<std::string> m_lastActions;
    std::set<std::string> m_screens;
    int m_battles = 0;
    long m_invariants = 0;
};

}  // namespace app
