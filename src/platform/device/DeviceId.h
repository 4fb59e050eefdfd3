#pragma once
// The device's unique id: 32 random hex digits made on first use and kept in
// the data folder, so the one-device rule and the game service's local
// player recognise this install.

#include <filesystem>
#include <string>

namespace device {

// Reads <dataDir>/device-id, or makes and stores a new id when the file is
// missing or does not hold one. Falls back to an id for this run only (logged)
// when the folder cannot be written.
std::string LoadOrCreateDeviceId(const std::filesystem::path& dataDir);

// The id for the running engine's data folder.
std::string DeviceUniqueIdentifier();

}  // namespace device
