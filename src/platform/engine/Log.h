#pragma once
// Logging set-up: spdlog to the console, and to a file when one is given.

#include <filesystem>
#include <optional>

namespace engine {

void SetupLogging(const std::optional<std::filesystem::path>& logFile);

}  // namespace engine
