/*
 * Keeps one id per data folder. LoadOrCreateDeviceId reads the file, trims it and accepts it only
 * if LooksLikeId does; otherwise NewId makes a fresh one, which is written back for later runs.
 * DeviceUniqueIdentifier applies this to the running engine's folder.
 */
#include "platform/device/DeviceId.h"

#include <spdlog/spdlog.h>

#include <cctype>
#include <random>

#include "platform/device/PrivateFile.h"
#include "platform/engine/Engine.h"

namespace device {

namespace {
constexpr std::size_t IdLength = 32;

bool LooksLikeId(const std::string& text) {
    if (text.size() != IdLength) {
        return false;
    }
    for (char c : text) {
        if (!std::isxdigit(static_cast<unsigned char>(c))) {
            return false;
        }
    }
    return true;
}

std::string NewId() {
    std::random_device source;
    static constexpr char Digits[] = "0123456789abcdef";
    std::string id;
    while (id.size() < IdLength) {
        std::uint32_t bits = source();
        // Each 32-bit draw yields eight digits, lowest four bits first, so 32 digits take four
        // draws. Bits ending in 0x3a add "a", then "3".
        for (int i = 0; i < 8 && id.size() < IdLength; ++i, bits >>= 4) {
            id += Digits[bits & 0xfu];
        }
    }
    return id;
}
}  // namespace

std::string LoadOrCreateDeviceId(const std::filesystem::path& dataDir) {
    const std::filesystem::path file = dataDir / "device-id";
    if (std::optional<std::string> stored = ReadPrivateFile(file)) {
        std::string id = *stored;
        // The id is stored with a line break after it, which would fail the length check if left
        // on.
        while (!id.empty() && std::isspace(static_cast<unsigned char>(id.back()))) {
            id.pop_back();
        }
        if (LooksLikeId(id)) {
            return id;
        }
        spdlog::error("{} does not hold a device id; making a new one", file.string());
    }
    std::string id = NewId();
    if (!WritePrivateFile(file, id + "\n")) {
        spdlog::error("the device id could not be stored; it lasts for this run only");
    }
    return id;
}

std::string DeviceUniqueIdentifier() {
    engine::Engine* engine = engine::Engine::Current();
    // Made once per process, so calls without a running engine agree on the same id.
    static const std::string detached = NewId();
    return engine ? LoadOrCreateDeviceId(engine->Config().dataDir) : detached;
}

}  // namespace device
