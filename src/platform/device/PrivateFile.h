#pragma once
// Small files only the user may read (mode 0600), written atomically.

#include <filesystem>
#include <optional>
#include <string>

namespace device {

// Writes `contents` to `file` with mode 0600 through the engine's atomic
// writer (temporary file, fsync, rename, fsync of the folder). False (and
// logged) on failure.
bool WritePrivateFile(const std::filesystem::path& file, const std::string& contents);

// The file's contents; none when it is missing or unreadable. A file that
// others may read is made private first (logged).
std::optional<std::string> ReadPrivateFile(const std::filesystem::path& file);

}  // namespace device
