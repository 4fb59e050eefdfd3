#pragma once
// Where the game keeps its files: data (the embedded database) and config
// (preferences) folders from XDG, both replaced by --data-dir.

#include <filesystem>
#include <optional>

namespace engine {

struct GamePaths {
    std::filesystem::path dataDir;
    std::filesystem::path configDir;
};

// XDG_DATA_HOME/starsquad and XDG_CONFIG_HOME/starsquad (defaults
// ~/.local/share/starsquad and ~/.config/starsquad); `overrideDir` replaces both.
GamePaths ResolveGamePaths(const std::optional<std::filesystem::path>& overrideDir);

// The shipped content folder (the repository's Prefabs/ in development builds).
std::filesystem::path DefaultContentRoot();

}  // namespace engine
