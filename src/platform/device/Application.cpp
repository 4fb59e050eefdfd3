/*
 * Starts a separate launcher process for a link and passes quit requests to the running engine.
 * OpenURL lets a link through only after IsOpenableUrl accepts it, then spawns the launcher and
 * leaves a detached thread to wait for it, so the game does not block.
 */
#include "platform/device/Application.h"

#include <spawn.h>
#include <sys/wait.h>

#include <spdlog/spdlog.h>

#include <cstring>
#include <thread>
#include <vector>

#include "platform/engine/Engine.h"

extern char** environ;

namespace device {

namespace {
constexpr std::size_t MaxUrlLength = 2048;
}

bool IsOpenableUrl(std::string_view url) {
    if (url.size() > MaxUrlLength) {
        return false;
    }
    const bool http = url.starts_with("http://") || url.starts_with("https://");
    if (!http) {
        return false;
    }
    for (char c : url) {
        // Bytes of non-ASCII text are negative where char is signed; unsigned, they land at 0x80
        // or above and fail the upper bound.
        const auto byte = static_cast<unsigned char>(c);
        if (byte <= 0x20 || byte >= 0x7f) {
            return false;
        }
    }
    return true;
}

bool OpenURL(std::string_view url, const std::string& launcher) {
    if (!IsOpenableUrl(url)) {
        spdlog::error("refused to open a link that is not a plain http(s) address");
        return false;
    }
    std::string argument(url);
    // The argument list must end with a null pointer, and its strings must outlive the spawn call.
    std::vector<char*> argv = {const_cast<char*>(launcher.c_str()), argument.data(), nullptr};
    pid_t child = 0;
    // The call returns the error number itself, so errno is not consulted. A launcher name without
    // a slash is looked up in PATH.
    const int error = ::posix_spawnp(&child, launcher.c_str(), nullptr, nullptr, argv.data(), environ);
    if (error != 0) {
        spdlog::error("cannot start {} to open a link: {}", launcher, std::strerror(error));
        return false;
    }
    // Reap the launcher when it ends so it leaves no zombie behind.
    std::thread([child] {
        int status = 0;
        ::waitpid(child, &status, 0);
    }).detach();
    return true;
}

void Quit() {
    if (engine::Engine* engine = engine::Engine::Current()) {
        engine->RequestQuit();
    }
}

}  // namespace device
