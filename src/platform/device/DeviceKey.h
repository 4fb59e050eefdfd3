#pragma once
// The device's key: 64 random hex digits made on first use and kept in the
// credential store under "deviceKey". It is the secret that signs this
// device's game-service player in, so it is sent only to sign in and never
// written anywhere other players can read (unlike the device id, which the
// one-device rule stores in the account).

#include <string>

#include "platform/online/CredentialStore.h"

namespace device {

// Reads the stored key, or makes and stores a new one when there is none.
// Falls back to a key for this run only (logged) when the store cannot keep it.
std::string LoadOrCreateDeviceKey(online::CredentialStore& store);

}  // namespace device
