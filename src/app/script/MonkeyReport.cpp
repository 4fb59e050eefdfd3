/*
 * Keeps the record of a monkey run in three places: an action log on disk, a short list of the
 * last actions, and a crash text in a global buffer. BeginStep feeds all three, and the signal
 * handler writes the buffer out as it stands. The handlers and the buffer belong to the whole
 * process, so the newest report owns them until it is destroyed.
 */
#include "app/script/MonkeyReport.h"

#include <unistd.h>

#include <array>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <ostream>

namespace app {
namespace {

// The crash report: the last actions, already formatted, for the fatal
// signal handler, which may only write(). Updated at the start of each step.
constexpr std::size_t CrashTextSize = 8192;
std::array<char, CrashTextSize> g_crashText{};
MonkeyReport* g_activeReport = nullptr;

constexpr std::array FatalSignals = {SIGSEGV, SIGABRT, SIGBUS, SIGFPE, SIGILL};

extern "C" void WriteCrashReport(int signal) {
    const char* text = g_crashText.data();
    ssize_t ignored = ::write(STDERR_FILENO, text, std::strlen(text));
    (void)ignored;
    // Back to the default action and raised again, so the process still ends by this signal and a
    // waiting parent sees it.
    std::signal(signal, SIG_DFL);
    std::raise(signal);
}

}  // namespace

MonkeyReport::MonkeyReport(std::uint64_t seed, const std::filesystem::path& actionLog)
    : m_seed(seed), m_log(actionLog, std::ios::trunc) {
    g_activeReport = this;
    for (const int signal : FatalSignals) {
        std::signal(signal, WriteCrashReport);
    }
}

MonkeyReport::~MonkeyReport() {
    // An older report leaves the handlers alone when a newer one has taken them over.
    if (g_activeReport == this) {
        for (const int signal : FatalSignals) {
            std::signal(signal, SIG_DFL);
        }
        g_activeReport = nullptr;
    }
}

void MonkeyReport::BeginStep(int step, double gameTime, const std::string& action) {
    m_step = step;
    char prefix[64];
    std::snprintf(prefix, sizeof prefix, "step %d (%.2f s): ", step, gameTime);
    m_lastActions.push_back(prefix + action);
    m_log << m_lastActions.back() << '\n';
    // The new action is added first, so the 31st pushes out the first and 30 remain.
    if (m_lastActions.size() > ActionsKept) {
        m_lastActions.pop_front();
    }
    std::string crash = "monkey: the game crashed at step " + std::to_string(step) + " of seed " +
                        std::to_string(m_seed) + "; the last actions:\n";
    for (const std::string& line : m_lastActions) {
        // Cut to 200 characters, 30 lines take at most 30 * 203 = 6090 bytes, which leaves room
        // for the heading in the 8192.
        crash += "  " + line.substr(0, 200) + "\n";
    }
    // One byte is kept for the terminator, which the handler's strlen needs.
    crash.resize(std::min(crash.size(), CrashTextSize - 1));
    std::memcpy(g_crashText.data(), crash.c_str(), crash.size() + 1);
}

void MonkeyReport::ScreenShown(const std::string& screen) {
    m_screens.insert(screen);
    // The flush also writes out the action line before it, so the log survives a sudden end up to
    // this screen.
    m_log << "    " << screen << '\n' << std::flush;
}

void MonkeyReport::PrintSummary(std::ostream& out, const std::string& verdict) const {
    out << "monkey: seed " << m_seed << ", " << m_step << " steps, " << m_screens.size() << " screens visited, "
        << m_battles << " battles, " << m_invariants << " invariants checked: " << verdict << std::endl;
}

void MonkeyReport::PrintFailure(std::ostream& err, const std::string& what) const {
    err << "monkey: FAILED at step " << m_step << " of seed " << m_seed << ": " << what << "\n"
        << "monkey: the last " << m_lastActions.size() << " actions:\n";
    for (const std::string& line : m_lastActions) {
        err << "  " << line << "\n";
    }
    err << "monkey: replay with: starsquad --headless --monkey SECONDS --seed " << m_seed
        << " (a fresh data folder; the same seed takes the same actions)" << std::endl;
}

}  // namespace app
