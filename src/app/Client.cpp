/*
 * Turns a set of client options into one run of the game and its exit status. RunClient either
 * runs a single session or, for a monkey run, prepares a data folder and follows the session with
 * a relaunch check. RunSession builds things in a fixed order: front end, engine, online services,
 * game scene, and then exactly one driver, which is the relaunch check, the monkey player, the
 * script or the plain frame loop. The parts find each other through shared globals, namely
 * online::Backend::Default() and GameController::instance, so the services must be started before
 * the scene loads and the notice about them shown after.
 */
#include "app/Client.h"
#include "referee/ArenaReplayReferee.h"

#include "app/GameScene.h"
#include "app/WindowMemory.h"
#include "app/script/AnalyticsTap.h"
#include "app/script/MonkeyPlayer.h"
#include "app/script/MonkeyRelaunch.h"
#include "app/script/ScriptPlayer.h"
#include "app/script/ScriptedFrontEnd.h"
#include "app/script/StoredProgress.h"
#include "battle/ColourSafe.h"
#include "battle/MathHelper.h"
#include "battle/RoomController.h"
#include "flow/GameController.h"
#include "flow/settings/PlayerOptions.h"
#include "platform/device/DeviceCredentials.h"
#include "platform/device/DeviceId.h"
#include "platform/device/DeviceKey.h"
#include "platform/device/Reachability.h"
#include "platform/engine/Audio.h"
#include "platform/engine/GameEngine.h"
#include "platform/engine/Log.h"
#include "platform/engine/NullFrontEnd.h"
#include "platform/engine/Paths.h"
#include "platform/engine/PlayerPrefs.h"
#include "platform/engine/ui/Canvas.h"
#include "platform/online/StartEmbeddedBackend.h"
#include "platform/online/embedded/EmbeddedBackend.h"
#include "platform/online/network/NetworkBackend.h"
#include "platform/sdl/KeyEvents.h"
#include "platform/sdl/SdlFrontEnd.h"
#include "platform/sdl/SoundPlayer.h"
#include "profile/PlayerProfile.h"

#include <spdlog/spdlog.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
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

// A failed window leaves both members null, while a headless choice has a front end and a null
// window. The raw pointer gives access to window calls after frontEnd has been moved on to its
// next owner, and is good only while that owner lives.
struct FrontEndChoice {
    std::unique_ptr<engine::FrontEnd> frontEnd;
    engine::sdl::SdlFrontEnd* window = nullptr;  // owned by frontEnd; null when headless
};

// Has three outcomes: a window, a NullFrontEnd when headless was asked for, or an empty choice
// when no window could be created. It does not fall back to headless by itself, because RunSession
// first has to check that such a run would end.
FrontEndChoice CreateFrontEnd(const ClientOptions& options) {
    FrontEndChoice choice;
    if (!options.headless) {
        engine::sdl::SdlFrontEndOptions windowOptions;
        const bool screenshot = !options.screenshotFile.empty();
        // Any renderer name other than exactly "software" selects Gl.
        windowOptions.renderer =
            options.renderer == "software" ? engine::sdl::RendererChoice::Software : engine::sdl::RendererChoice::Gl;
        // Screenshots and scripts on the software path use SDL's software
        // rasteriser, so their pixels do not depend on the graphics driver.
        windowOptions.softwareRenderer = screenshot || !options.scriptFile.empty() || options.monkeySeconds > 0.0;
        windowOptions.hidden = screenshot;
        // Only a screenshot run may fall back to offscreen drawing. For other runs a missing
        // display must show up as a failed Create, so that RunSession can decide what to do.
        windowOptions.offscreenFallback = screenshot;
        windowOptions.soundsFolder = engine::sdl::DefaultSoundsFolder();
        windowOptions.minimumWidth = engine::sdl::MinimumWindowWidth;
        windowOptions.minimumHeight = engine::sdl::MinimumWindowHeight;
        if (auto window = engine::sdl::SdlFrontEnd::Create(windowOptions)) {
            // The raw pointer has to be taken before the move, which leaves the local unique_ptr
            // null.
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
std::filesystem::path ContentRootOf(const ClientOptions& options) {
    // The engine's configuration and the embedded referee both take their root from here, which
    // keeps them on the same content when --content style overrides are in use.
    return options.contentDir.empty() ? engine::DefaultContentRoot() : std::filesystem::path(options.contentDir);
}

// The backend is not returned: RunSession looks for it through online::Backend::Default(). The
// returned notice can be non-empty only for the embedded services, as the branch for a server
// never sets it. RunSession calls this at launch, and the restarter it installs may call it again
// later.
std::string StartBackend(const engine::GamePaths& paths, const ClientOptions& options) {
    const std::string deviceId = device::LoadOrCreateDeviceId(paths.dataDir);
    const std::string deviceKey = device::LoadOrCreateDeviceKey(*device::OpenCredentialStore(paths.dataDir));
    std::shared_ptr<online::Backend> backend;
    std::string notice;
    if (options.serverUrl.empty()) {
        // The embedded services referee arena fights on the content the game plays.
        online::EmbeddedStart started =
            online::StartEmbeddedBackend(paths.dataDir, deviceId, deviceKey, online::DefaultSeedFolder(),
                                         std::make_shared<referee::ArenaReplayReferee>(ContentRootOf(options)));
        backend = std::move(started.backend);
        notice = std::move(started.recoveryNotice);
    } else {
        backend = online::network::StartNetworkBackend(options.serverUrl, deviceId, deviceKey);
    }
    // A failure is logged but does not end the launch. The scene still loads and its start-up can
    // retry through the restarter; only a monkey run gives up.
    if (!backend) {
        spdlog::error("the online services could not be started");
    }
    return notice;
}

// Without a GameController the notice is dropped, so this must be called after the scene has
// loaded. That is why RunSession holds the text in a local in between.
void ShowRecoveryNotice(const std::string& notice) {
    if (!notice.empty() && GameController::instance != nullptr) {
        GameController::instance->ShowNotice(notice);
    }
}

// Builds one line of key=value pairs from the global controller and profile. Both may be absent:
// with neither, the result is "state=None user=- money=0".
std::string StateLine() {
    const PlayerProfile* profile = PlayerProfile::instance.Get();
    std::string line = std::string("state=") + GameStateName();
    line += " user=" + (profile != nullptr && !profile->UserId().empty() ? profile->UserId() : std::string("-"));
    line += " money=" + std::to_string(profile != nullptr ? profile->Money() : 0);
    // In a battle: who acts, whom the player aims at, the speed and auto battle.
    const GameController* game = GameController::instance;
    const RoomController* room = game != nullptr ? game->CurrentRoom() : nullptr;
    // A non-null room implies a non-null game, so game needs no check of its own in here. Outside
    // a battle the line ends after the money.
    if (room != nullptr && game->IsBattleStarted()) {
        const HeroController* acting = room->GetCurrentHero();
        const HeroController* target = game->SelectedHero();
        // Titles are quoted so that spaces in them do not split the value; with nobody acting or
        // targeted the value is "".
        line += " acting=\"" + (acting != nullptr ? acting->Title() : std::string()) + "\"";
        line += " target=\"" + (target != nullptr ? target->Title() : std::string()) + "\"";
        // A replay plays at its own speed with its log's auto battle.
        const bool replay = game->IsReplaying();
        line += " speed=" + std::to_string(static_cast<int>(replay ? GameController::ReplaySpeed : game->GameSpeed()));
        line += std::string(" auto=") + ((replay ? room->AutoBattle() : game->AutoBattle()) ? "on" : "off");
        if (replay) {
            line += " replay=on";
        }
    }
    return line;
}

// The options in force, as the player meets them (not only as stored).
std::string SettingsLine() {
    // Rounds to the nearest whole percent instead of cutting off: 0.667 becomes 66.7 and prints as
    // 67, where a plain cast would print 66.
    const auto percent = [](float fraction) {
        return std::to_string(static_cast<int>(std::lround(fraction * 100.0f)));
    };
    const auto onOff = [](bool on) { return std::string(on ? "on" : "off"); };
    // Indexed by the numeric value of DialogTextSpeed(), so the order must match that enumeration
    // and its values must stay within 0 to 2. A new speed needs a new entry here.
    static constexpr const char* Speeds[] = {"normal", "fast", "instant"};
    std::string line = "music=" + percent(engine::AudioListener::MusicVolume());
    line += " effects=" + percent(engine::AudioListener::EffectsVolume());
    line += " sound=" + onOff(engine::AudioListener::Volume() > 0.0f);
    line += " playing=" + (engine::AudioListener::Music().empty() ? std::string("-") : engine::AudioListener::Music());
    // Engine::Current() is dereferenced without a check, so this line may only be asked for while
    // an engine is running.
    line += " fullscreen=" + onOff(engine::Engine::Current()->GetFrontEnd().IsFullscreen());
    line += " ui-scale=" + percent(engine::Canvas::UiScale());
    line += " colour-safe=" + onOff(ColourSafe::Enabled());
    line += std::string(" text-speed=") + Speeds[static_cast<int>(PlayerOptions::DialogTextSpeed())];
    line += " confirm-purchases=" + onOff(PlayerOptions::ConfirmPurchases());
    return line;
}

// Sets only the reachability override; the function itself neither stops nor restarts the backend.
void SetNetwork(bool on) {
    device::OverrideReachability(on ? device::NetworkReachability::ReachableViaLocalAreaNetwork
                                    : device::NetworkReachability::NotReachable);
}

// Returns 2 when the script cannot be opened, otherwise the player's own status. The hooks give
// the player access to game state and window functions that it does not reach for itself here.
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
    hooks.settingsLine = SettingsLine;
    hooks.setNetwork = SetNetwork;
    // Without a window these three hooks keep their default values, so a headless script has no
    // screenshot or key functions from here.
    if (window != nullptr) {
        // Captures the raw window pointer. The engine owns the front end and outlives the player,
        // so the pointer holds for the whole script.
        hooks.screenshot = [window](const std::string& path) { return window->SaveScreenshot(path); };
        hooks.pressKey = engine::sdl::PushKeyPress;
        hooks.typeKeys = engine::sdl::PushTyping;
    }
    ScriptPlayer player(engine, frontEnd, std::move(hooks));
    return player.Run(script, std::cout, std::cerr);
}

// RunSession writes through this path and RunClient hands it to the relaunch, so both must build
// it here to meet on the same file.
std::filesystem::path MonkeyJournal(const std::filesystem::path& dataDir) {
    return dataDir / "monkey-journal.jsonl";
}

// With frames at 0 or below, the loop ends only when the engine is asked to quit; with a positive
// count, a quit request still ends it early.
void RunFrames(engine::Engine& engine, int frames, bool fixedStep) {
    auto last = std::chrono::steady_clock::now();
    for (int frame = 0; (frames <= 0 || frame < frames) && !engine.QuitRequested(); ++frame) {
        float delta = FixedFrameTime;
        if (!fixedStep) {
            const auto now = std::chrono::steady_clock::now();
            // After a 3 second stall the step is 0.1, and because last moves to now the other 2.9
            // seconds are dropped instead of being caught up in later frames.
            delta = std::min(std::chrono::duration<float>(now - last).count(), MaxFrameTime);
            last = now;
        }
        engine.RunFrame(delta);
    }
}

// One launch of the game: the window or none, the engine, the services and
// the game scene, then the frame loop, the script, the monkey player or the
// relaunch check.
int RunSession(const ClientOptions& options) {
    // An empty dataDir must become nullopt, not an empty path, so that ResolveGamePaths sees no
    // override at all.
    const std::optional<std::filesystem::path> dataOverride =
        options.dataDir.empty() ? std::nullopt : std::optional<std::filesystem::path>(options.dataDir);
    const engine::GamePaths paths = engine::ResolveGamePaths(dataOverride);
    engine::SetupLogging(paths.dataDir / "starsquad.log");

    // Tested before any window or engine exists, so the refusal has nothing to undo. Status 2
    // marks options that cannot be honoured, while failures of the launch itself return 1.
    if (!options.screenshotFile.empty() && options.headless) {
        std::cerr << "starsquad: --screenshot needs drawing; it cannot be combined with --headless" << std::endl;
        return 2;
    }

    FrontEndChoice choice = CreateFrontEnd(options);
    engine::sdl::SdlFrontEnd* window = choice.window;
    // Reached only when a window was wanted and could not be created, as the headless choice
    // always has a front end.
    if (!choice.frontEnd) {
        // Without a display the game would run unseen for ever: only a run
        // that ends by itself may go on headless.
        if (options.scriptFile.empty() && options.frames <= 0 && options.monkeySeconds <= 0.0 &&
            options.monkeyVerifyFile.empty()) {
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
    // The wrapper must go on before the engine takes the front end. The scripted pointer is
    // therefore non-null for every script or monkey run, which the monkey branch below relies on
    // when it dereferences it.
    if (!options.scriptFile.empty() || options.monkeySeconds > 0.0) {
        auto wrapper = std::make_unique<ScriptedFrontEnd>(std::move(choice.frontEnd));
        scripted = wrapper.get();
        choice.frontEnd = std::move(wrapper);
    }

    engine::EngineConfig config;
    config.contentRoot = ContentRootOf(options);
    config.dataDir = paths.dataDir;
    config.configDir = paths.configDir;
    // From here the engine owns the front end, and window and scripted are only borrowed.
    engine::Engine engine(std::move(choice.frontEnd), config);
    // Screenshots draw into a hidden window of their own size and keep no place.
    const bool keepsWindowPlace = window != nullptr && options.screenshotFile.empty();
    // Comes after the engine is built because the stored place is read from the engine's
    // preferences.
    if (keepsWindowPlace) {
        RestoreWindowPlace(*window, engine.GetPreferences());
    }
    // Drops and rolls differ from launch to launch (STARSQUAD_SEED fixes them).
    spdlog::info("random seed {}", MathHelper::SeedForLaunch());

    const std::string recoveryNotice = StartBackend(paths, options);
    std::shared_ptr<AnalyticsTap> analytics;
    // The tap takes the place of the default backend before the scene loads, so that game code
    // asking for Backend::Default() from then on gets the tap. If the services did not start,
    // analytics stays null and the monkey branch refuses to run.
    if (options.monkeySeconds > 0.0 && online::Backend::Default()) {
        analytics = std::make_shared<AnalyticsTap>(online::Backend::Default());
        online::Backend::SetDefault(analytics);
    }
    if (!LoadGameScene()) {
        std::cerr << "starsquad: the game scene could not be loaded from " << config.contentRoot.string() << " (see "
                  << (paths.dataDir / "starsquad.log").string() << ")" << std::endl;
        return 1;
    }
    ShowRecoveryNotice(recoveryNotice);
    // The restarter captures copies of paths and options, since the controller keeps it for later
    // use. It does nothing while a default backend exists, so repeated retries do not start a
    // second one.
    if (GameController* game = GameController::instance) {
        // A retry after a failed start-up opens the services again.
        game->Startup().SetBackendRestarter([paths, options] {
            if (!online::Backend::Default()) {
                ShowRecoveryNotice(StartBackend(paths, options));
            }
        });
    }

    int status = 0;
    // The order decides which driver wins when several options are set: the relaunch check first,
    // then the monkey player, then the script, then the plain loop.
    if (!options.monkeyVerifyFile.empty()) {
        status = VerifyRelaunch(engine, options.monkeyVerifyFile, std::cout, std::cerr);
    } else if (options.monkeySeconds > 0.0) {
        if (!analytics) {
            std::cerr << "starsquad: the monkey player needs the online services, and they did not start" << std::endl;
            return 1;
        }
        MonkeyHooks hooks{SetNetwork, nullptr};
        // The cast yields null when the tap wraps a server's backend; flushServices then stays
        // null.
        if (auto embedded = std::dynamic_pointer_cast<online::embedded::EmbeddedBackend>(analytics->Inner())) {
            // Twice: an answer may ask the other worker for more.
            hooks.flushServices = [embedded] {
                embedded->Flush();
                embedded->Flush();
            };
        }
        MonkeyPlayer monkey(engine, *scripted, *analytics, std::move(hooks), options.monkeySeed,
                            MonkeyJournal(paths.dataDir));
        status = monkey.Run(options.monkeySeconds, std::cout, std::cerr);
    } else if (scripted != nullptr) {
        status = RunScript(engine, *scripted, window, options.scriptFile);
    } else {
        int frames = options.frames;
        // A screenshot without a frame count would otherwise run until the player quits, in a
        // hidden window. One frame is enough to have something drawn; with a count of 30 the
        // picture is taken after the thirtieth frame.
        if (frames <= 0 && !options.screenshotFile.empty()) {
            frames = 1;
        }
        // Real time is used only for a visible window. Headless and screenshot runs step by 1/60
        // second, so 60 frames are one second of game time however fast they run.
        RunFrames(engine, frames, window == nullptr || !options.screenshotFile.empty());
        // The window cannot be null here: a screenshot together with headless, or without a
        // window, has already returned above.
        if (!options.screenshotFile.empty() && !window->SaveScreenshot(options.screenshotFile)) {
            status = 1;
        }
    }
    // Must happen while the engine still holds the window and the preferences. The early returns
    // above skip it and so leave the previously stored place as it was.
    if (keepsWindowPlace) {
        RememberWindowPlace(*window, engine.GetPreferences());
    }
    engine.Quit();
    spdlog::info("ran {} frames", engine.GetTime().frameCount);
    return status;
}

}  // namespace

// Without monkey seconds this is a single session, which includes the relaunch check itself. With
// them, the session and the check that follows must agree on one data folder, so the folder is
// settled here first.
int RunClient(const ClientOptions& options) {
    if (options.monkeySeconds <= 0.0) {
        return RunSession(options);
    }
    ClientOptions monkey = options;
    // The seed and the clock's tick count both go into the name, so two runs with the same seed
    // still get different folders.
    if (monkey.dataDir.empty()) {
        // Never the player's own profile: a fresh folder of its own.
        std::filesystem::path dir = std::filesystem::temp_directory_path() /
                                    ("starsquad-monkey-" + std::to_string(options.monkeySeed) + "-" +
                                     std::to_string(std::chrono::steady_clock::now().time_since_epoch().count()));
        monkey.dataDir = dir.string();
        std::cout << "monkey: data folder " << monkey.dataDir << std::endl;
    }
    // The game's own draws (battles, rewards) follow the seed as well.
    ::setenv("STARSQUAD_SEED", std::to_string(options.monkeySeed).c_str(), 0);
    // Goes through ResolveGamePaths just as RunSession does, so that the journal path worked out
    // here equals the one the session writes to.
    const std::filesystem::path dataDir = engine::ResolveGamePaths(std::filesystem::path(monkey.dataDir)).dataDir;
    if (monkey.monkeyKill) {
        return RunKilledMonkey(monkey.monkeySeconds, monkey.monkeySeed, monkey.headless, monkey.dataDir,
                               MonkeyJournal(dataDir));
    }
    const int status = RunSession(monkey);
    online::Backend::SetDefault(nullptr);  // the relaunch opens the database on its own
    // A failed session keeps its own status and is not followed by a relaunch. After a good one,
    // the status of the relaunch becomes the result of the whole run.
    if (status != 0 || monkey.monkeyNoRelaunch) {
        return status;
    }
    return RelaunchAndVerify(monkey.dataDir, MonkeyJournal(dataDir));
}

}  // namespace app
