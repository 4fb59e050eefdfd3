#pragma once
// Replacing a file so that a crash or power cut leaves either the old
// contents or the new ones, never a mix: write a temporary file beside it
// with the wanted mode, flush it to the disk, rename it over the file, then
// flush the folder so the rename itself is kept.

#include <filesystem>
#include <string_view>

#include <sys/types.h>

namespace engine {

// Writes `contents` to `file` atomically, creating the folder when needed.
// `mode` is the new file's permission bits (the process's umask applies, as
// for any new file). False (and logged) on failure; the old file is then
// untouched and no temporary file is left behind.
bool WriteFileAtomically(const std::filesystem::path& file, std::string_view contents, mode_t mode);

}  // namespace engine
