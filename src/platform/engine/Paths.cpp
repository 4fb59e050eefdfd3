#include "platform/engine/Paths.h"

#include <cstdlib>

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

std::filesystem::path DefaultContentRoot() {
#ifdef STARSQUAD_SOURCE_DIR
    return std::filesystem::path(STARSQUAD_SOURCE_DIR) / "Prefabs";
#else
    return std::filesystem::path("Prefabs");
#endif
}

}  // namespace engine
