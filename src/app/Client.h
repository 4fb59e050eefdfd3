#pragma once
// The game client's run: picks what shows the game (a window, or nothing when
// headless), starts the engine, loads the scene and runs the frame loop.

#include <string>

namespace app {

struct ClientOptions {
    bool headless = false;
    int frames = 0;              // 0: until the player quits (headless: 600)
    std::string dataDir;         // empty: the user's data and config folders
    std::string contentDir;      // empty: the shipped Prefabs/
    std::string screenshotFile;  // non-empty: write frame `frames` as a PNG and exit
};

// Returns the process exit status.
int RunClient(const ClientOptions& options);

}  // namespace app
