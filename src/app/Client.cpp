#include "app/Client.h"

#include "app/demo/DemoComponents.h"
#include "platform/device/DeviceId.h"
#include "platform/engine/GameEngine.h"
#include "platform/engine/Log.h"
#include "platform/engine/NullFrontEnd.h"
#include "platform/engine/Paths.h"
#include "platform/online/StartEmbeddedBackend.h"
#include "platform/sdl/SdlFrontEnd.h"
#include "platform/sdl/SoundPlayer.h"

#include <spdlog/spdlog.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <optional>

namespace app {
namespace {

// Headless runs have nothing that could ask them to stop.
constexpr int DefaultHeadlessFrames = 600;
// Fixed steps keep headless runs and screenshots reproducible.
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
        windowOptions.softwareRenderer = screenshot;
        windowOptions.hidden = screenshot;
        windowOptions.offscreenFallback = screenshot;
        windowOptions.soundsFolder = engine::sdl::DefaultSoundsFolder();
        if (auto window = engine::sdl::SdlFrontEnd::Create(windowOptions)) {
            choice.window = window.get();
            choice.frontEnd = std::move(window);
            return choice;
        }
        spdlog::error("no window can be opened; running headless");
    }
    choice.frontEnd = std::make_unique<engine::NullFrontEnd>();
    return choice;
}

}  // namespace

int RunClient(const ClientOptions& options) {
    const std::optional<std::filesystem::path> dataOverride =
        options.dataDir.empty() ? std::nullopt : std::optional<std::filesystem::path>(options.dataDir);
    const engine::GamePaths paths = engine::ResolveGamePaths(dataOverride);
    engine::SetupLogging(paths.dataDir / "starsquad.log");

    if (!options.screenshotFile.empty() && options.headless) {
        spdlog::error("--screenshot needs drawing; it cannot be combined with --headless");
        return 2;
    }

    engine::EngineConfig config;
    config.contentRoot =
        options.contentDir.empty() ? engine::DefaultContentRoot() : std::filesystem::path(options.contentDir);
    config.dataDir = paths.dataDir;
    config.configDir = paths.configDir;

    FrontEndChoice choice = CreateFrontEnd(options);
    engine::sdl::SdlFrontEnd* window = choice.window;
    if (!options.screenshotFile.empty() && window == nullptr) {
        spdlog::error("a screenshot needs a window and none could be opened");
        return 1;
    }
    engine::Engine engine(std::move(choice.frontEnd), config);

    // The online services run in-process on one SQLite file in the data
    // folder, created and seeded on first start. Without them the game runs
    // off line.
    const std::shared_ptr<online::Backend> backend =
        online::StartEmbeddedBackend(paths.dataDir, device::LoadOrCreateDeviceId(paths.dataDir));
    if (!backend) {
        spdlog::error("the online services could not be started; playing off line");
    }

    if (!demo::LoadDemoScene()) {
        spdlog::error("the demo scene could not be loaded from {}", config.contentRoot.string());
        return 1;
    }

    const bool fixedStep = window == nullptr || !options.screenshotFile.empty();
    int frames = options.frames;
    if (frames <= 0 && window == nullptr) {
        frames = DefaultHeadlessFrames;
    }
    if (frames <= 0 && !options.screenshotFile.empty()) {
        frames = 1;
    }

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

    int status = 0;
    if (!options.screenshotFile.empty() && !window->SaveScreenshot(options.screenshotFile)) {
        status = 1;
    }
    engine.Quit();
    spdlog::info("ran {} frames", engine.GetTime().frameCount);
    return status;
}

}  // namespace app
