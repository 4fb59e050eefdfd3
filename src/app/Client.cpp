#include "app/Client.h"

#include "app/GameScene.h"
#include "app/script/ScriptPlayer.h"
#include "app/script/ScriptedFrontEnd.h"
#include "flow/GameController.h"
#include "platform/device/DeviceCredentials.h"
#include "platform/device/DeviceId.h"
#include "platform/device/DeviceKey.h"
#include "platform/device/Reachability.h"
#include "platform/engine/GameEngine.h"
#include "platform/engine/Log.h"
#include "platform/engine/NullFrontEnd.h"
#include "platform/engine/Paths.h"
#include "platform/online/StartEmbeddedBackend.h"
#include "platform/online/network/NetworkBackend.h"
#include "platform/sdl/KeyEvents.h"
#include "platform/sdl/SdlFrontEnd.h"
#include "platform/sdl/SoundPlayer.h"
#include "profile/PlayerProfile.h"

#include <spdlog/spdlog.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <iostream>
#include <memory>
#include <optional>

namespace app {
namespace {

// Fixed steps keep headless runs, scripts and screenshots reproducible.
constexpr float FixedFrameTime = 1.0f / 60.0f;
// A stall (debugger, dragged window) must not become one huge game step.
constexpr float MaxFrameTime = 0.1f;

struct FrontEndChoice {
    std::unique_ptr<engine::FrontEnd> frontEnd;
    engine::sdl::SdlFrontEnd* window = nullptr;  // owned by frontEnd; null when headless
};

FrontEndChoice CreateFrontEnd(const ClientOptions& options) {
    FrontEndChoice choice;
    if (!options.headless) {
        engine::sdl::SdlFrontEndOptions windowOptions;
        const bool screenshot = !options.screenshotFile.empty();
        // Screenshots draw with the software renderer so their pixels do not
        // depend on the machine's graphics driver.
        windowOptions.softwareRenderer = screenshot || !options.scriptFile.empty();
        windowOptions.hidden = screenshot;
        windowOptions.offscreenFallback = screenshot;
        windowOptions.soundsFolder = engine::sdl::DefaultSoundsFolder();
        if (auto window = engine::sdl::SdlFrontEnd::Create(windowOptions)) {
            choice.window = window.get();
            choice.frontEnd = std::move(window);
            return choice;
        }
        return choice;  // no window
    }
    choice.frontEnd = std::make_unique<engine::NullFrontEnd>();
    return choice;
}

// The embedded services on one SQLite file in the data folder, created and
// seeded on first start; or a starsquad-server's, with --server. Returns what
// the player must be told about a damaged database that was set aside (empty
// when nothing was).
std::string StartBackend(const engine::GamePaths& paths, const ClientOptions& options) {
    const std::string deviceId = device::LoadOrCreateDeviceId(paths.dataDir);
    const std::string deviceKey = device::LoadOrCreateDeviceKey(*device::OpenCredentialStore(paths.dataDir));
    std::shared_ptr<online::Backend> backend;
    std::string notice;
    if (options.serverUrl.empty()) {
        online::EmbeddedStart started = online::StartEmbeddedBackend(paths.dataDir, deviceId, deviceKey);
        backend = std::move(started.backend);
        notice = std::move(started.recoveryNotice);
    } else {
        backend = online::network::StartNetworkBackend(options.serverUrl, deviceId, deviceKey);
    }
    if (!backend) {
        spdlog::error("the online services could not be started");
    }
    return notice;
}

void ShowRecoveryNotice(const std::string& notice) {
    if (!notice.empty() && GameController::instance != nullptr) {
        GameController::instance->ShowNotice(notice);
    }
}

std::string StateLine() {
    const PlayerProfile* profile = PlayerProfile::instance.Get();
    std::string line = std::string("state=") + GameStateName();
    line += " user=" + (profile != nullptr && !profile->UserId().empty() ? profile->UserId() : std::string("-"));
    line += " money=" + std::to_string(profile != nullptr ? profile->Money() : 0);
    return line;
}

int RunScript(engine::Engine& engine, ScriptedFrontEnd& frontEnd, engine::sdl::SdlFrontEnd* window,
              const std::string& file) {
    std::ifstream script(file);
    if (!script) {
        std::cerr << "starsquad: cannot read the script " << file << std::endl;
        return 2;
    }
    ScriptHooks hooks;
    hooks.stateName = [] { return std::string(GameStateName()); };
    hooks.stateLine = StateLine;
    hooks.setNetwork = [](bool on) {
        device::OverrideReachability(on ? device::NetworkReachability::ReachableViaLocalAreaNetwork
                                        : device::NetworkReachability::NotReachable);
    };
    if (window != nullptr) {
        hooks.screenshot = [window](const std::string& path) { return window->SaveScreenshot(path); };
        hooks.pressKey = engine::sdl::PushKeyPress;
        hooks.typeKeys = engine::sdl::PushTyping;
    }
    ScriptPlayer player(engine, frontEnd, std::move(hooks));
    return player.Run(script, std::cout, std::cerr);
}

void RunFrames(engine::Engine& engine, int frames, bool fixedStep) {
    auto last = std::chrono::steady_clock::now();
    for (int frame = 0; (frames <= 0 || frame < frames) && !engine.QuitRequested(); ++frame) {
        float delta = FixedFrameTime;
        if (!fixedStep) {
            const auto now = std::chrono::steady_clock::now();
            delta = std::min(std::chrono::duration<float>(now - last).count(), MaxFrameTime);
            last = now;
        }
        engine.RunFrame(delta);
    }
}

}  // namespace

int RunClient(const ClientOptions& options) {
    const std::optional<std::filesystem::path> dataOverride =
        options.dataDir.empty() ? std::nullopt : std::optional<std::filesystem::path>(options.dataDir);
    const engine::GamePaths paths = engine::ResolveGamePaths(dataOverride);
    engine::SetupLogging(paths.dataDir / "starsquad.log");

    if (!options.screenshotFile.empty() && options.headless) {
        std::cerr << "starsquad: --screenshot needs drawing; it cannot be combined with --headless" << std::endl;
        return 2;
    }

    FrontEndChoice choice = CreateFrontEnd(options);
    engine::sdl::SdlFrontEnd* window = choice.window;
    if (!choice.frontEnd) {
        // Without a display the game would run unseen for ever: only a run
        // that ends by itself may go on headless.
        if (options.scriptFile.empty() && options.frames <= 0) {
            std::cerr << "starsquad: the game needs a display and none could be opened.\n"
                         "Run it on a desktop, or headless with --headless --frames N or --script FILE."
                      << std::endl;
            return 1;
        }
        if (!options.screenshotFile.empty()) {
            std::cerr << "starsquad: a screenshot needs a window and none could be opened" << std::endl;
            return 1;
        }
        spdlog::info("no window can be opened; running headless");
        choice.frontEnd = std::make_unique<engine::NullFrontEnd>();
    }
    ScriptedFrontEnd* scripted = nullptr;
    if (!options.scriptFile.empty()) {
        auto wrapper = std::make_unique<ScriptedFrontEnd>(std::move(choice.frontEnd));
        scripted = wrapper.get();
        choice.frontEnd = std::move(wrapper);
    }

    engine::EngineConfig config;
    config.contentRoot =
        options.contentDir.empty() ? engine::DefaultContentRoot() : std::filesystem::path(options.contentDir);
    config.dataDir = paths.dataDir;
    config.configDir = paths.configDir;
    engine::Engine engine(std::move(choice.frontEnd), config);

    const std::string recoveryNotice = StartBackend(paths, options);
    if (!LoadGameScene()) {
        std::cerr << "starsquad: the game scene could not be loaded from " << config.contentRoot.string() << " (see "
                  << (paths.dataDir / "starsquad.log").string() << ")" << std::endl;
        return 1;
    }
    ShowRecoveryNotice(recoveryNotice);
    if (GameController* game = GameController::instance) {
        // A retry after a failed start-up opens the services again.
        game->SetBackendRestarter([paths, options] {
            if (!online::Backend::Default()) {
                ShowRecoveryNotice(StartBackend(paths, options));
            }
        });
    }

    int status = 0;
    if (scripted != nullptr) {
        status = RunScript(engine, *scripted, window, options.scriptFile);
    } else {
        int frames = options.frames;
        if (frames <= 0 && !options.screenshotFile.empty()) {
            frames = 1;
        }
        RunFrames(engine, frames, window == nullptr || !options.screenshotFile.empty());
        if (!options.screenshotFile.empty() && !window->SaveScreenshot(options.screenshotFile)) {
            status = 1;
        }
    }
    engine.Quit();
    spdlog::info("ran {} frames", engine.GetTime().frameCount);
    return status;
}

}  // namespace app
