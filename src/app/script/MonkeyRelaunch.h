#pragma once
// The processes around a monkey run: the relaunch on the same data folder
// that checks the stored progress, and the run that is killed (SIGKILL) at
// a random moment before that relaunch.

#include <cstdint>
#include <filesystem>

namespace app {

// Starts this game binary headless on `dataDir` to compare what it loads
// with the journal; its exit status.
int RelaunchAndVerify(const std::filesystem::path& dataDir, const std::filesystem::path& journal);

// Starts this game binary as a monkey run of `seconds` on `dataDir`, kills
// it at a moment drawn from the seed (between a fifth of the run and its
// end), then relaunches and verifies. A run that fails before the kill
// gives its own status.
int RunKilledMonkey(double seconds, std::uint64_t seed, bool headless, const std::filesystem::path& dataDir,
                    const std::filesystem::path& journal);

}  // namespace app
