#pragma once
// The game client's run: picks what shows the game (a window, or nothing when
// headless), starts the engine and the online services, loads the game scene
// and runs the frame loop (or the scripted player).

#include <cstdint>
#include <string>

namespace app {

struct ClientOptions {
    bool headless = false;
    int frames = 0;               // 0: until the player quits
    std::string dataDir;          // empty: the user's data and config folders
    std::string contentDir;       // empty: the shipped Prefabs/
    std::string screenshotFile;   // non-empty: write frame `frames` as a PNG and exit
    std::string scriptFile;       // non-empty: play this script, then exit
    std::string serverUrl;        // ws:// or wss:// of a starsquad-server; empty: the embedded services
    std::string renderer = "gl";  // "gl", or "software": SDL's renderer (also what gl falls back to)
    // The monkey player (src/app/script/MonkeyPlayer.h): seconds of real
    // time to play at random; 0: no monkey run. Then a relaunch on the same
    // data folder checks the stored progress, unless `monkeyNoRelaunch`.
    double monkeySeconds = 0.0;
    std::uint64_t monkeySeed = 1;
    bool monkeyKill = false;        // kill the run by SIGKILL at a random moment instead of quitting
    bool monkeyNoRelaunch = false;  // the killed run itself: its parent relaunches
    std::string monkeyVerifyFile;   // non-empty: the relaunch, comparing the stored progress with this journal
};

// Returns the process exit status.
int RunClient(const ClientOptions& options);

}  // namespace app
