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

// The game's shipped data (content, seed data, sounds): <prefix>/share/starsquad
// for a program in <prefix>/bin, found from the running program's own path so
// an installed game needs nothing of the folder it was built from. The build
// tree has the same layout (build/share/starsquad links to the repository's
// folders), so programs run from build/bin find it the same way.
std::filesystem::path DataFolder();

// The shipped content folder: DataFolder()/Prefabs.
std::filesystem::path DefaultContentRoot();

}  // namespace engine
