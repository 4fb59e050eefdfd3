#include "platform/engine/Paths.h"

#include <cstdlib>
#include <system_error>

namespace engine {

namespace {
std::filesystem::path FromEnvOr(const char* variable, const std::filesystem::path& fallbackUnderHome) {
    if (const char* value = std::getenv(variable); value && *value) {
        return std::filesystem::path(value);
    }
    const char* home = std::getenv("HOME");
    return std::filesystem::path(home && *home ? home : ".") / fallbackUnderHome;
}
}  // namespace

GamePaths ResolveGamePaths(const std::optional<std::filesystem::path>& overrideDir) {
    if (overrideDir) {
        return {*overrideDir, *overrideDir};
    }
    return {FromEnvOr("XDG_DATA_HOME", ".local/share") / "starsquad",
            FromEnvOr("XDG_CONFIG_HOME", ".config") / "starsquad"};
}

std::filesystem::path DataFolder() {
    // STARSQUAD_DATA_FROM_BIN: the data's install folder relative to the
    // programs' (../share/starsquad unless the install folders were changed).
    std::error_code error;
    const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
    if (error) {
        // Without /proc, the current folder stands in for the program's.
        return (std::filesystem::path("bin") / STARSQUAD_DATA_FROM_BIN).lexically_normal();
    }
    return (program.parent_path() / STARSQUAD_DATA_FROM_BIN).lexically_normal();
}

std::filesystem::path DefaultContentRoot() {
    return DataFolder() / "Prefabs";
}

}  // namespace engine
