/*
 * Starts the game's own binary as child processes and turns the way they end into one exit status.
 * RunKilledMonkey starts a monkey run, kills it at a moment drawn from the seed, notes the kill in
 * the journal and then hands over to RelaunchAndVerify, whose child works on the same data folder
 * and journal. The kill has to be recorded before that second child starts, as it is given the
 * journal to check.
 */
#include "app/script/MonkeyRelaunch.h"

#include "app/script/StoredProgress.h"

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <iostream>
#include <random>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace app {
namespace {

pid_t SpawnSelf(const std::vector<std::string>& arguments) {
    std::vector<std::string> words = {"starsquad"};
    words.insert(words.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    // argv holds pointers into the strings of `words`, so `words` must stay alive and unchanged
    // until the spawn returns. The closing null ends the list for posix_spawn.
    argv.reserve(words.size() + 1);
    for (std::string& word : words) {
        argv.push_back(word.data());
    }
    argv.push_back(nullptr);
    pid_t child = -1;
    const int error = ::posix_spawn(&child, "/proc/self/exe", nullptr, nullptr, argv.data(), environ);
    if (error != 0) {
        std::cerr << "monkey: cannot start the game again: " << std::strerror(error) << std::endl;
        return -1;
    }
    return child;
}

int ExitStatus(pid_t child) {
    int raw = 0;
    // A signal may interrupt the wait, which is then simply repeated; another error counts as a
    // failed run.
    while (::waitpid(child, &raw, 0) < 0) {
        if (errno != EINTR) {
            return 1;
        }
    }
    if (WIFSIGNALED(raw)) {
        std::cerr << "monkey: the game ended by signal " << WTERMSIG(raw) << " (" << strsignal(WTERMSIG(raw)) << ")"
                  << std::endl;
        return 1;
    }
    return WIFEXITED(raw) ? WEXITSTATUS(raw) : 1;
}

}  // namespace

int RelaunchAndVerify(const std::filesystem::path& dataDir, const std::filesystem::path& journal) {
    const pid_t child = SpawnSelf({"--headless", "--data-dir", dataDir.string(), "--monkey-verify", journal.string()});
    return child < 0 ? 1 : ExitStatus(child);
}

int RunKilledMonkey(double seconds, std::uint64_t seed, bool headless, const std::filesystem::path& dataDir,
                    const std::filesystem::path& journal) {
    std::mt19937_64 rng(seed ^ 0x6b696c6cULL);  // not the actions' draws
    // With `seconds` 50 the kill falls between 10 and 50 s, while the child is told to play 110 s,
    // so it should still be running.
    const double killAfter = std::uniform_real_distribution<double>(seconds / 5.0, seconds)(rng);
    std::vector<std::string> arguments = {
        "--monkey",       std::to_string(seconds + 60.0), "--seed", std::to_string(seed), "--data-dir",
        dataDir.string(), "--monkey-no-relaunch"};
    if (headless) {
        arguments.insert(arguments.begin(), "--headless");
    }
    const pid_t child = SpawnSelf(arguments);
    if (child < 0) {
        return 1;
    }
    const auto killAt = std::chrono::steady_clock::now() + std::chrono::duration<double>(killAfter);
    while (std::chrono::steady_clock::now() < killAt) {
        int raw = 0;
        // WNOHANG gives 0 while the child runs. Its own id means it has ended and is already
        // reaped, so it must be neither killed nor waited for again.
        if (::waitpid(child, &raw, WNOHANG) == child) {
            std::cerr << "monkey: the run ended before the kill" << std::endl;
            // Even a clean exit gives 1 here, because the kill never took place.
            return WIFEXITED(raw) && WEXITSTATUS(raw) != 0 ? WEXITSTATUS(raw) : 1;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    ::kill(child, SIGKILL);
    // Taken before the wait, so the time needed to reap the child is not counted.
    const std::int64_t killedAt = NowMs();
    int raw = 0;
    ::waitpid(child, &raw, 0);
    std::cout << "monkey: killed the run after " << killAfter << " s" << std::endl;
    RecordKill(journal, killedAt);
    return RelaunchAndVerify(dataDir, journal);
}

}  // namespace app
