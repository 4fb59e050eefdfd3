#pragma once
// Runs the real game binary with the scripted player in a data folder of its
// own, the way a player's machine would run it.

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace app_testing {

namespace fs = std::filesystem;

inline fs::path ContentRoot() {
    const char* source = std::getenv("STARSQUAD_SOURCE_DIR");
    return fs::path(source != nullptr ? source : STARSQUAD_SOURCE_DIR) / "Prefabs";
}

struct GameRun {
    int status = -1;
    std::string output;  // standard output and error
};

class GameFolder {
public:
    explicit GameFolder(const std::string& name)
        : m_dir(fs::temp_directory_path() / ("starsquad_" + name + "_" + std::to_string(::getpid()))) {
        fs::remove_all(m_dir);
        fs::create_directories(m_dir);
    }
    ~GameFolder() { fs::remove_all(m_dir); }
    GameFolder(const GameFolder&) = delete;
    GameFolder& operator=(const GameFolder&) = delete;

    const fs::path& Dir() const { return m_dir; }
    fs::path Data() const { return m_dir / "data"; }

    // Plays `script` in this folder's data folder; `window` draws into a
    // real (virtual) display so screenshots can be taken.
    GameRun Play(const std::string& name, const std::string& script, bool window = false,
                 const std::string& environment = "", const std::string& arguments = "") const {
        const std::string command = Command(name, script, window, environment, arguments);
        GameRun run;
        const int raw = std::system(command.c_str());
        run.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
        run.output = Output(name);
        return run;
    }

    // Starts the same run without waiting for it; the game is the returned
    // process itself, so a signal reaches it and not a shell.
    pid_t Start(const std::string& name, const std::string& script, const std::string& environment = "",
                const std::string& arguments = "") const {
        const std::string command = "exec env " + Command(name, script, false, environment, arguments);
        const pid_t pid = ::fork();
        if (pid == 0) {
            ::execl("/bin/sh", "sh", "-c", command.c_str(), static_cast<char*>(nullptr));
            ::_exit(127);
        }
        return pid;
    }

    // What a run printed (standard output and error).
    std::string Output(const std::string& name) const {
        std::stringstream text;
        text << std::ifstream(m_dir / (name + ".out")).rdbuf();
        return text.str();
    }

private:
    std::string Command(const std::string& name, const std::string& script, bool window, const std::string& environment,
                        const std::string& arguments) const {
        const fs::path file = m_dir / (name + ".script");
        std::ofstream(file) << script;
        return environment + " ASAN_OPTIONS=detect_leaks=0 STARSQUAD_SEED=7 " + std::string(STARSQUAD_CLIENT_BINARY) +
               (window ? "" : " --headless") + " --script " + file.string() + " --data-dir " + Data().string() +
               " --content " + ContentRoot().string() + (arguments.empty() ? "" : " " + arguments) + " > " +
               (m_dir / (name + ".out")).string() + " 2>&1";
    }

    fs::path m_dir;
};

// What the device remembers once the tutorial fight has been won on it: the
// next launch starts in the ship hub.
inline void RecordFirstFightDone(const GameFolder& folder) {
    fs::create_directories(folder.Data());
    std::ofstream(folder.Data() / "prefs.json") << R"({"firstFightDone": 1})";
}

// The id the game made for the device of `folder` on its first run.
inline std::string ReadDeviceId(const GameFolder& folder) {
    std::string id;
    std::ifstream(folder.Data() / "device-id") >> id;
    return id;
}

// The script's own lines (not the game's log lines), for failure messages.
inline std::string ScriptLines(const std::string& output) {
    std::stringstream in(output);
    std::string line;
    std::string lines;
    while (std::getline(in, line)) {
        if (!line.starts_with("[")) {
            lines += line + "\n";
        }
    }
    return lines;
}

// What the device remembers once the tutorial fight has been won on it.
inline void RecordTutorialDone(const GameFolder& folder) {
    std::filesystem::create_directories(folder.Data());
    const auto prefs = folder.Data() / "prefs.json";
    nlohmann::json values = nlohmann::json::object();
    if (std::filesystem::exists(prefs)) {
        values = nlohmann::json::parse(std::ifstream(prefs), nullptr, false);
        if (!values.is_object()) {
            values = nlohmann::json::object();
        }
    }
    values["firstFightDone"] = 1;
    std::ofstream(prefs) << values.dump();
}

// Script steps: a new player names themselves on the ship and closes the
// daily rewards.
inline constexpr const char* OnTheShip = R"(
wait-text "CHOOSE YOUR NAME" 30
tap-text "Player"
type Nova
press GameController.SetUserName
wait 0.2
press DailyRewardsScreen.Close
)";

// Script steps: the first fight's opening dialog read and accepted.
inline constexpr const char* SkipTutorialDialog = R"(
wait-text "Commander, your ship is under attack!"
press DialogPopup.SkipAnim
wait 0.1
press DialogPopup.Accept
)";

// Script steps: the first fight won with auto battle at double speed, its
// closing dialog accepted, up to the victory screen.
inline constexpr const char* WinTutorialWithAutoBattle = R"(
press GameController.SwitchAutoBattle
press GameController.SwitchGameSpeed
wait-text "Thank you, commander!" 240
press DialogPopup.SkipAnim
wait 0.1
press DialogPopup.Accept
wait-text "VICTORY"
)";

// Script steps: from the ship, the map table tapped, Mars travelled to and
// its first level started with the squad as it stands, up to the battle.
inline constexpr const char* IntoMarsLevelOne = R"(
tap-component MapTable
wait-text "Choose a destination"
press GameController.TryTravelToMars
wait-text "Mars [LEVEL 1]"
tap-text "TRAVEL"
wait-text "SELECT LEVEL"
tap-text "START"
wait-text "TEAM POWER"
press SquadScreen.ApplySquad
wait-state Battle 20
)";

}  // namespace app_testing
