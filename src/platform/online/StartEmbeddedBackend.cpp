/*
 * Brings up the embedded back end in a fixed order: create the data folder, set a damaged database
 * aside, gather the options, open the back end and make it the default. Only a folder that cannot
 * be created or a failed open ends the start without a back end; other problems are logged and the
 * start goes on. The outcome, including any notice for the player, travels back in EmbeddedStart.
 */
#include "platform/online/StartEmbeddedBackend.h"

#include <spdlog/spdlog.h>

#include <chrono>
#include <system_error>

#include "platform/engine/Dispatcher.h"
#include "platform/engine/Paths.h"
#include "platform/online/RecoveryNotice.h"
#include "platform/online/embedded/EmbeddedBackend.h"
#include "services/Recovery.h"

namespace online {

std::filesystem::path DefaultSeedFolder() {
    return engine::DataFolder() / "seed";
}

EmbeddedStart StartEmbeddedBackend(const std::filesystem::path& dataDir, const std::string& deviceId,
                                   const std::string& deviceKey, const std::filesystem::path& seedDir,
                                   std::shared_ptr<services::ArenaReferee> arenaReferee) {
    EmbeddedStart start;
    std::error_code error;
    // With the error code overload a failure is reported in the result and not thrown; a folder
    // that already exists is no error.
    std::filesystem::create_directories(dataDir, error);
    if (error) {
        start.error = "cannot create the data folder " + dataDir.string() + ": " + error.message();
        spdlog::error("{}", start.error);
        return start;
    }
    const std::filesystem::path file = dataDir / "starsquad.db";
    // Must come before the open below, so that the back end opens the recovered file and not the
    // damaged one.
    auto recovered = services::RecoverIfDamaged(file.string(), std::chrono::system_clock::now());
    if (!recovered) {
        // Left where it is: opening it below fails and says why.
        spdlog::error("the damaged database could not be set aside: {}", recovered.Message());
    } else {
        // Stays in the result even if the open fails later, so a caller can find both a notice and
        // an error.
        start.recoveryNotice = RecoveryNotice(recovered.Value());
    }

    embedded::EmbeddedOptions options;
    options.service.file = file.string();
    if (std::filesystem::is_directory(seedDir)) {
        options.service.seedDir = seedDir.string();
    } else {
        spdlog::error("no seed data at {}: a new database starts empty", seedDir.string());
    }
    options.service.arenaReferee = std::move(arenaReferee);
    options.deviceId = deviceId;
    options.deviceKey = deviceKey;
    // Taken here, on the main thread: watches hand their notifications to it.
    options.dispatcher = engine::Dispatcher::Main();
    if (!options.dispatcher) {
        spdlog::error("the online back end was started before the engine: watch notifications will be dropped");
    }
    auto backend = embedded::EmbeddedBackend::Open(std::move(options));
    if (!backend) {
        start.error = "the embedded online database could not be opened: " + backend.Message();
        spdlog::error("{}", start.error);
        return start;
    }
    spdlog::info("embedded online database at {}", file.string());
    // Reached only after a successful open, so a failed start leaves the previous default in
    // place. The default slot and the result share ownership of the same back end.
    Backend::SetDefault(backend.Value());
    start.backend = backend.Value();
    return start;
}

}  // namespace online
