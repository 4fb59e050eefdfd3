/*
 * Writes and reads small files under owner-only permissions, tightening a file's mode before its
 * contents are read.
 */
#include "platform/device/PrivateFile.h"

#include <sys/stat.h>

#include <spdlog/spdlog.h>

#include "platform/engine/AtomicFile.h"

#include <fstream>
#include <sstream>

namespace device {

bool WritePrivateFile(const std::filesystem::path& file, const std::string& contents) {
    return engine::WriteFileAtomically(file, contents, S_IRUSR | S_IWUSR);
}

std::optional<std::string> ReadPrivateFile(const std::filesystem::path& file) {
    struct stat status {};
    if (::stat(file.c_str(), &status) != 0) {
        return std::nullopt;
    }
    // Any group or other bit counts, not just reading: mode 0640 leaves 0040 here, so the file is
    // set to 0600.
    if ((status.st_mode & (S_IRWXG | S_IRWXO)) != 0) {
        spdlog::info("{} was readable by others; made private", file.string());
        ::chmod(file.c_str(), S_IRUSR | S_IWUSR);
    }
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        return std::nullopt;
    }
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

}  // namespace device
