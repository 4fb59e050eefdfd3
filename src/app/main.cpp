// The game client. For now it runs the demo room on the headless front end;
// the window front end plugs in through CreateFrontEnd.

#include "app/demo/DemoComponents.h"
#include "platform/engine/GameEngine.h"
#include "platform/engine/Log.h"
#include "platform/engine/NullFrontEnd.h"
#include "platform/engine/Paths.h"

#include <spdlog/spdlog.h>
#include <CLI/CLI.hpp>

#include <memory>
#include <optional>
#include <string>

namespace {

struct Options {
    bool headless = false;
    int frames = 0;
    std::string dataDir;
    std::string contentDir;
};

// The one place that decides what shows the game.
std::unique_ptr<engine::FrontEnd> CreateFrontEnd(const Options& options) {
    if (!options.headless) {
        spdlog::info("no window front end in this build; running headless");
    }
    return std::make_unique<engine::NullFrontEnd>();
}

}  // namespace

int main(int argc, char** argv) {
    CLI::App app{"starsquad: a turn-based squad battle game"};
    Options options;
    app.add_flag("--headless", options.headless, "Run without a window");
    app.add_option("--frames", options.frames, "Run this many frames, then exit")->check(CLI::NonNegativeNumber);
    app.add_option("--data-dir", options.dataDir, "Keep every file the game writes in DIR");
    app.add_option("--content", options.contentDir, "Load the content from DIR instead of the shipped Prefabs/")
        ->check(CLI::ExistingDirectory);
    CLI11_PARSE(app, argc, argv);

    const std::optional<std::filesystem::path> dataOverride =
        options.dataDir.empty() ? std::nullopt : std::optional<std::filesystem::path>(options.dataDir);
    const engine::GamePaths paths = engine::ResolveGamePaths(dataOverride);
    engine::SetupLogging(paths.dataDir / "starsquad.log");

    engine::EngineConfig config;
    config.contentRoot =
        options.contentDir.empty() ? engine::DefaultContentRoot() : std::filesystem::path(options.contentDir);
    config.dataDir = paths.dataDir;
    config.configDir = paths.configDir;
    engine::Engine engine(CreateFrontEnd(options), config);
    demo::RegisterDemoTypes();

    engine::Handle<engine::GameObject> scene = engine::Resources::Load<engine::GameObject>("Prefabs/Demo/Scene");
    if (!scene) {
        spdlog::error("the demo scene could not be loaded from {}", config.contentRoot.string());
        return 1;
    }
    engine::Instantiate(scene);

    // A fixed step keeps headless runs reproducible; a window will feed its clock here.
    constexpr float FrameTime = 1.0f / 60.0f;
    // Until a window exists nothing can ask to quit, so headless runs stop after 600 frames.
    const int frames = options.frames > 0 ? options.frames : 600;
    for (int frame = 0; (frames == 0 || frame < frames) && !engine.QuitRequested(); ++frame) {
        engine.RunFrame(FrameTime);
    }
    engine.Quit();
    spdlog::info("ran {} frames", engine.GetTime().frameCount);
    return 0;
}
