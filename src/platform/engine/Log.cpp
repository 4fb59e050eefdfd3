/*
 * Builds one logger for stderr and the optional file, and makes it the spdlog default for the
 * whole process.
 */
#include "platform/engine/Log.h"

#include <spdlog/sinks/basic_file_sink.h>
#include <spdlog/sinks/stdout_color_sinks.h>
#include <spdlog/spdlog.h>

#include <vector>

namespace engine {

void SetupLogging(const std::optional<std::filesystem::path>& logFile) {
    std::vector<spdlog::sink_ptr> sinks;
    sinks.push_back(std::make_shared<spdlog::sinks::stderr_color_sink_mt>());
    if (logFile) {
        // A file that cannot be opened is not fatal: the error goes to the previous default logger
        // and set-up continues with the console alone.
        try {
            std::filesystem::create_directories(logFile->parent_path());
            // `true` empties an existing file first.
            sinks.push_back(std::make_shared<spdlog::sinks::basic_file_sink_mt>(logFile->string(), true));
        } catch (const std::exception& e) {
            spdlog::error("cannot open log file {}: {}", logFile->string(), e.what());
        }
    }
    auto logger = std::make_shared<spdlog::logger>("starsquad", sinks.begin(), sinks.end());
    logger->set_pattern("[%H:%M:%S.%e] [%l] %v");
    logger->set_level(spdlog::level::info);
    logger->flush_on(spdlog::level::err);
    spdlog::set_default_logger(logger);
}

}  // namespace engine
