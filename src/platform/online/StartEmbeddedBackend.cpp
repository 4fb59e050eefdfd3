#include "platform/online/StartEmbeddedBackend.h"

#include <spdlog/spdlog.h>

#include <system_error>

#include "platform/engine/Dispatcher.h"
#include "platform/online/embedded/EmbeddedBackend.h"

namespace online {

std::filesystem::path DefaultSeedFolder() {
#ifdef STARSQUAD_SOURCE_DIR
    return std::filesystem::path(STARSQUAD_SOURCE_DIR) / "seed";
#else
    return std::filesystem::path("seed");
#endif
}

std::shared_ptr<Backend> StartEmbeddedBackend(const std::filesystem::path& dataDir, const std::string& deviceId,
                                              const std::filesystem::path& seedDir) {
    std::error_code error;
    std::filesystem::create_directories(dataDir, error);
    if (error) {
        spdlog::error("cannot create the data folder {}: {}", dataDir.string(), error.message());
        return nullptr;
    }
    embedded::EmbeddedOptions options;
    options.service.file = (dataDir / "starsquad.db").string();
    if (std::filesystem::is_directory(seedDir)) {
        options.service.seedDir = seedDir.string();
    } else {
        spdlog::error("no seed data at {}: a new database starts empty", seedDir.string());
    }
    options.deviceId = deviceId;
    // Taken here, on the main thread: watches hand their notifications to it.
    options.dispatcher = engine::Dispatcher::Main();
    if (!options.dispatcher) {
        spdlog::error("the online back end was started before the engine: watch notifications will be dropped");
    }
    auto backend = embedded::EmbeddedBackend::Open(std::move(options));
    if (!backend) {
        spdlog::error("the embedded online database could not be opened: {}", backend.Message());
        return nullptr;
    }
    spdlog::info("embedded online database at {}", (dataDir / "starsquad.db").string());
    Backend::SetDefault(backend.Value());
    return backend.Value();
}

}  // namespace online
