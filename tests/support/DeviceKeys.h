#pragma once
// A device key for a test device named `deviceId`: long enough for the game
// service, distinct per device, and never equal to the id itself.

#include <string>

inline std::string TestDeviceKey(const std::string& deviceId) {
    return "test-key-" + deviceId + "-0123456789abcdef0123456789abcdef";
}
