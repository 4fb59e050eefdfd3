#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace services {

// Uniform random base-62 text from the system's secure generator.
std::string RandomBase62(std::size_t length);
// A uniform random number in [1, bound) from the system's secure generator.
std::uint64_t RandomBelow(std::uint64_t bound);
// User ids: 28 random base-62 characters.
std::string NewUserId();
// A bearer secret (session token, authorization code): 32 random bytes, URL-safe base64.
std::string NewSecret();
// What is stored instead of a secret: its BLAKE2b hash (raw bytes).
std::string HashSecret(std::string_view secret);

}  // namespace services
