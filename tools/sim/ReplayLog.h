#pragma once
// `starsquad-sim --replay-log FILE`: prints the battle of one arena fight's
// input log (as the game sends it to be refereed) turn by turn, in the same
// form as --replay, with the result the services would settle it by.

#include <filesystem>
#include <string>

namespace sim {

// 0 when printed; 1 when the file cannot be read, is no fight log, or the
// log does not replay on this content (the reason goes to standard error).
int PrintReplayLog(const std::filesystem::path& contentRoot, const std::string& file);

}  // namespace sim
