/*
 * Keeps a journal of the progress shown while the game ran and checks after a relaunch that it is
 * still there. Record writes one JSON object per line, RecordKill adds the time of a kill, and
 * ReadJournal turns the file back into entries. VerifyRelaunch runs frames until the stored
 * account is loaded and hands its snapshot to JudgeRelaunch, which compares it with the entries
 * from newest to oldest.
 */
#include "app/script/StoredProgress.h"

#include "app/script/ProfileSnapshot.h"
#include "app/script/ShownWidgets.h"
#include "platform/engine/Engine.h"
#include "profile/PlayerProfile.h"

#include <algorithm>
#include <chrono>
#include <ostream>
#include <string>
#include <vector>

namespace app {
namespace {

// A save started this close before a kill may not have completed.
constexpr std::int64_t InFlightMs = 2000;
constexpr float FrameTime = 1.0f / 60.0f;
// How long the relaunch may take to sign in and load the account.
constexpr double LoadTimeoutSeconds = 60.0;

}  // namespace

// A file that cannot be opened gives an empty journal, since the first getline fails;
// VerifyRelaunch then has nothing to compare.
Journal ReadJournal(const std::filesystem::path& file, std::ostream& err) {
    Journal journal;
    std::ifstream in(file);
    std::string line;
    int number = 0;
    while (std::getline(in, line)) {
        ++number;
        if (line.empty()) {
            continue;
        }
        // The last argument turns exceptions off: broken input comes back as a discarded value,
        // which the test below catches.
        const nlohmann::json json = nlohmann::json::parse(line, nullptr, false);
        if (json.is_discarded() || !json.is_object()) {
            // A kill may cut the last line short; the line before stands.
            err << "monkey: journal line " << number << " is not complete JSON; skipped" << std::endl;
            continue;
        }
        // A kill line carries a time and no progress, so it must not become an entry:
        // JudgeRelaunch takes the last entry as the last state shown.
        if (json.contains("killedAtMs")) {
            journal.killedAtMs = json.value("killedAtMs", std::int64_t{0});
            continue;
        }
        journal.entries.push_back({json.value("step", 0), json.value("action", ""), json.value("atMs", std::int64_t{0}),
                                   json.value("final", false), json.value("progress", nlohmann::json())});
    }
    return journal;
}

namespace {

// A relaunch may start a new day of the daily rewards: that is not progress kept or lost.
nlohmann::json Comparable(nlohmann::json progress) {
    // `progress` is a copy, so the journal entry and the snapshot keep their daily rewards.
    if (progress.is_object()) {
        progress.erase("dailyRewards");
    }
    return progress;
}

std::string Differences(const nlohmann::json& shown, const nlohmann::json& relaunched) {
    std::string text;
    for (const std::string& difference : SnapshotDifferences(Comparable(shown), Comparable(relaunched))) {
        text += "\n  " + difference;
    }
    return text;
}

// For each part that differs after the relaunch: the steps that changed it
// after it last had the value the relaunch shows, with their actions.
std::string LostSteps(const Journal& journal, const nlohmann::json& relaunched) {
    // Needs at least one entry. The parts checked are those of the last entry.
    std::string text;
    const nlohmann::json last = Comparable(journal.entries.back().progress);
    for (const auto& [key, value] : last.items()) {
        const nlohmann::json kept = Field(relaunched, key.c_str());
        if (kept == value) {
            continue;
        }
        // Finds the newest entry that has the relaunched value. With the values 5, 5, 7, 9 and a
        // relaunch showing 5, `from` ends at 1 and the changes at entries 2 and 3 are listed. If
        // no entry has the value, `from` stays 0 and every change of that part is listed.
        std::size_t from = 0;
        for (std::size_t i = 0; i < journal.entries.size(); ++i) {
            if (Field(journal.entries[i].progress, key.c_str()) == kept) {
                from = i;
            }
        }
        for (std::size_t i = from + 1; i < journal.entries.size(); ++i) {
            if (Field(journal.entries[i - 1].progress, key.c_str()) !=
                Field(journal.entries[i].progress, key.c_str())) {
                text += "\n  " + key + " changed at " + journal.entries[i].action;
            }
        }
    }
    return text;
}

}  // namespace

// Uses the system clock because the times are stored in a file and compared after a restart. The
// time given to RecordKill has to be on the same scale.
std::int64_t NowMs() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::system_clock::now().time_since_epoch())
        .count();
}

// Opening empties the file, so an earlier journal has to be read before a new one is started at
// the same path.
ProgressJournal::ProgressJournal(const std::filesystem::path& file) : m_out(file, std::ios::trunc) {}

void ProgressJournal::Record(int step, const std::string& action, const nlohmann::json& progress, bool final) {
    // A null snapshot means that no account is loaded; an entry for it would later count as the
    // last progress shown.
    if (progress.is_null()) {
        return;
    }
    const nlohmann::json line = {
        {"step", step}, {"action", action}, {"atMs", NowMs()}, {"final", final}, {"progress", progress}};
    // Flushing each line hands it to the system at once, so it is not lost in the stream's buffer
    // when the process is killed.
    m_out << line.dump() << '\n' << std::flush;
}

void RecordKill(const std::filesystem::path& journal, std::int64_t killedAtMs) {
    std::ofstream out(journal, std::ios::app);
    // The leading newline ends a line that the kill may have cut short, so this record stays
    // readable on its own. If nothing was cut, it leaves an empty line, which ReadJournal skips.
    out << '\n' << nlohmann::json{{"killedAtMs", killedAtMs}}.dump() << '\n';
}

int VerifyRelaunch(engine::Engine& engine, const std::filesystem::path& journalFile, std::ostream& out,
                   std::ostream& err) {
    const Journal journal = ReadJournal(journalFile, err);
    if (journal.entries.empty()) {
        out << "monkey: relaunch: no account was shown before, nothing to compare" << std::endl;
        return 0;
    }
    const Journal::Entry& last = journal.entries.back();
    const std::string user = last.progress.value("user", "");

    // Until the stored account is signed in and loaded, then a second more
    // for what loads after it (the balance, the squad's heroes).
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(LoadTimeoutSeconds);
    // -1 means not loaded. The first loaded frame makes it 0, and a snapshot that turns null again
    // resets it, so the wait ends after an unbroken run of loaded frames.
    int framesAfterLoad = -1;
    for (int frame = 0; framesAfterLoad < 60; ++frame) {
        if (engine.QuitRequested()) {
            err << "monkey: relaunch: the game closed itself" << ShownTextsSummary(engine) << std::endl;
            return 1;
        }
        engine.RunFrame(FrameTime);
        const bool loaded = !TakeProfileSnapshot(PlayerProfile::instance.Get()).is_null();
        framesAfterLoad = loaded ? framesAfterLoad + 1 : -1;
        // Both limits must have passed: 3600 frames are 60 s of game time, but they may run much
        // faster than that, and signing in takes real time.
        if (framesAfterLoad < 0 && frame > 3600 && std::chrono::steady_clock::now() > deadline) {
            err << "monkey: relaunch: the account " << user << " was not loaded after " << LoadTimeoutSeconds << " s"
                << ShownTextsSummary(engine) << std::endl;
            return 1;
        }
    }
    // Taken anew after the extra second, so it includes what loaded after the account itself.
    const nlohmann::json relaunched = TakeProfileSnapshot(PlayerProfile::instance.Get());
    if (relaunched.value("user", "") != user) {
        err << "monkey: relaunch: the account " << user << " was shown last, the relaunch signed in "
            << relaunched.value("user", "") << std::endl;
        return 1;
    }

    const RelaunchVerdict verdict = JudgeRelaunch(journal, relaunched);
    (verdict.kept ? out : err) << verdict.message << std::endl;
    return verdict.kept ? 0 : 1;
}

// Needs at least one entry. Progress counts as kept when the relaunch shows the last state, or an
// earlier one whose successors came too close to a kill to have been saved.
RelaunchVerdict JudgeRelaunch(const Journal& journal, const nlohmann::json& relaunched) {
    const Journal::Entry& last = journal.entries.back();
    // The newest state shown that the relaunch shows again.
    int matched = -1;
    // Searches backwards, so a state that occurred several times matches its latest step and the
    // fewest later steps count as missing.
    for (int i = static_cast<int>(journal.entries.size()) - 1; i >= 0 && matched < 0; --i) {
        if (Comparable(journal.entries[static_cast<std::size_t>(i)].progress) == Comparable(relaunched)) {
            matched = i;
        }
    }
    const auto entry = [&](int index) -> const Journal::Entry& {
        return journal.entries[static_cast<std::size_t>(index)];
    };
    // Has to come before the next test: once the last entry is ruled out, `matched + 1` is a valid
    // index there.
    if (matched == static_cast<int>(journal.entries.size()) - 1) {
        return {true, "monkey: relaunch shows the progress of step " + std::to_string(last.step) + " again"};
    }
    // The first entry not kept decides. With a kill at 10000 the limit is 8000: a next entry at
    // 8500 is excused, one at 7900 is a failure. Without a recorded kill there is no such
    // allowance.
    if (journal.killedAtMs && matched >= 0 && entry(matched + 1).atMs >= *journal.killedAtMs - InFlightMs) {
        return {true, "monkey: relaunch shows the progress of step " + std::to_string(entry(matched).step) +
                          "; the later steps came less than " + std::to_string(InFlightMs) + " ms before the kill"};
    }
    return {false, "monkey: relaunch FAILED: the relaunch does not show the progress of step " +
                       std::to_string(last.step) + " (" +
                       (journal.killedAtMs ? "the last shown before the kill" : "the last screen before the quit") +
                       ")" +
                       (matched >= 0 ? "; it shows that of step " + std::to_string(entry(matched).step)
                                     : std::string("; it matches no state shown")) +
                       ":" + Differences(last.progress, relaunched) +
                       "\nmonkey: the changes not kept came with:" + LostSteps(journal, relaunched)};
}

}  // namespace app
