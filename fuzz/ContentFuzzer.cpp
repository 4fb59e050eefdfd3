// The content loader on one template file: any file loads as a template, an
// asset or nothing, with its problems listed; none crashes or hangs it.
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include <spdlog/spdlog.h>

#include "platform/engine/GameEngine.h"
#include "platform/engine/NullFrontEnd.h"

namespace {

std::filesystem::path Root() {
    static const std::filesystem::path root =
        std::filesystem::temp_directory_path() / ("starsquad-fuzz-content-" + std::to_string(::getpid()));
    return root;
}

// A fresh engine now and then, so the resource cache stays small. The last
// one is never destroyed: at exit the engine's per-thread registry may be
// gone before a static owner would run its destructor.
engine::Engine& FreshEngine(std::size_t run) {
    static engine::Engine* current = nullptr;
    if (current == nullptr || run % 500 == 0) {
        delete current;
        std::filesystem::create_directories(Root() / "content" / "Fuzz");
        current = new engine::Engine(std::make_unique<engine::NullFrontEnd>(),
                                     engine::EngineConfig{Root() / "content", Root() / "data", Root() / "config"});
    }
    return *current;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static std::size_t run = 0;
    spdlog::set_level(spdlog::level::off);
    engine::Engine& game = FreshEngine(run);
    const std::string name = "T" + std::to_string(run++);
    const std::filesystem::path file = Root() / "content" / "Fuzz" / (name + ".json");
    std::ofstream(file, std::ios::binary)
        .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    if (engine::Resources::Load<engine::GameObject>("Prefabs/Fuzz/" + name) == nullptr) {
        (void)engine::Resources::Load<engine::Sprite>("Prefabs/Fuzz/" + name);
    }
    (void)game;
    std::filesystem::remove(file);
    return 0;
}
