/*
 * Fetches the device's key from the credential store, or makes one from random hex digits and
 * stores it. A stored value of the wrong length or with other characters is replaced as if it were
 * absent.
 */
#include "platform/device/DeviceKey.h"

#include <spdlog/spdlog.h>

#include <algorithm>
#include <cctype>
#include <random>

namespace device {

namespace {
constexpr const char* KeyName = "deviceKey";
constexpr std::size_t KeyLength = 64;  // 256 bits

bool LooksLikeKey(const std::string& text) {
    return text.size() == KeyLength &&
           std::all_of(text.begin(), text.end(), [](char c) { return std::isxdigit(static_cast<unsigned char>(c)); });
}

std::string NewKey() {
    std::random_device source;  // the system's secure generator
    static constexpr char Digits[] = "0123456789abcdef";
    std::string key;
    while (key.size() < KeyLength) {
        std::uint32_t bits = source();
        // Eight digits come from each 32-bit draw, four bits apiece, so the 64 digits take eight
        // draws.
        for (int i = 0; i < 8 && key.size() < KeyLength; ++i, bits >>= 4) {
            key += Digits[bits & 0xfu];
        }
    }
    return key;
}
}  // namespace

std::string LoadOrCreateDeviceKey(online::CredentialStore& store) {
    if (std::optional<std::string> stored = store.Get(KeyName)) {
        // The message below leaves the rejected value out, so no secret reaches the log.
        if (LooksLikeKey(*stored)) {
            return *stored;
        }
        spdlog::error("the stored device key is not one; making a new one");
    }
    std::string key = NewKey();
    // A failed store does not stop the caller: the new key is still returned.
    if (!store.Set(KeyName, key)) {
        spdlog::error("the device key could not be stored; it lasts for this run only");
    }
    return key;
}

}  // namespace device
