#pragma once
// The stored-profile comparison: the monkey run keeps a journal of every
// progress state it was shown (one JSON line per change), and a relaunch on
// the same data folder must show that progress again.
//
//   after a quit: exactly the last state shown before it;
//   after a SIGKILL: the last state shown, or an earlier one when every
//   later state was shown less than `InFlightMs` before the kill (its save
//   may not have completed). A relaunch that matches no state shown, or an
//   older one, has lost progress or mixed two saves.
//
// Journal lines: {"step", "action", "atMs", "final", "progress"} and, from the run
// that killed the game, {"killedAtMs"}. Times are the system clock's.

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace engine {
class Engine;
}

namespace app {

class ProgressJournal {
public:
    explicit ProgressJournal(const std::filesystem::path& file);
    // `action`: what the step did; `final`: the last screen before a quit.
    void Record(int step, const std::string& action, const nlohmann::json& progress, bool final);

private:
    std::ofstream m_out;
};

std::int64_t NowMs();

struct Journal {
    struct Entry {
        int step = 0;
        std::string action;
        std::int64_t atMs = 0;
        bool final = false;
        nlohmann::json progress;
    };
    std::vector<Entry> entries;
    std::optional<std::int64_t> killedAtMs;
};

// Lines that are not complete JSON (a kill may cut the last one) are
// skipped with a note on `err`.
Journal ReadJournal(const std::filesystem::path& file, std::ostream& err);

struct RelaunchVerdict {
    bool kept = false;
    std::string message;  // which step the relaunch shows; or what it lost, with the steps that made it
};
// Whether `relaunched` (a profile snapshot of the same account) keeps the
// progress of a journal with at least one entry.
RelaunchVerdict JudgeRelaunch(const Journal& journal, const nlohmann::json& relaunched);

// Appends the moment of the kill to the journal.
void RecordKill(const std::filesystem::path& journal, std::int64_t killedAtMs);

// Runs the relaunched game until the stored account is loaded and compares
// it with the journal. 0 when it matches, 1 with the differences on `err`.
int VerifyRelaunch(engine::Engine& engine, const std::filesystem::path& journal, std::ostream& out, std::ostream& err);

}  // namespace app
