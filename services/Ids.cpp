/*
 * Draws random ids, numbers and bearer secrets from libsodium and hashes secrets for storage. The
 * functions that call libsodium first go through a shared one-time start, so callers need no setup
 * and no order of calls. NewUserId gets that start through RandomBase62.
 */
#include "services/Ids.h"

#include <cstdlib>
#include <mutex>

#include <sodium.h>
#include <spdlog/spdlog.h>

namespace services {

namespace {

void EnsureSodium() {
    static std::once_flag once;
    std::call_once(once, [] {
        // sodium_init returns 1 when it has already run, so only a negative result is a failure.
        if (sodium_init() < 0) {
            spdlog::error("libsodium cannot start; no secure random numbers");
            std::abort();
        }
    });
}

}  // namespace

std::string RandomBase62(std::size_t length) {
    EnsureSodium();
    static constexpr char Alphabet[] = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
    std::string text(length, '0');
    for (char& c : text) {
        c = Alphabet[randombytes_uniform(62)];
    }
    return text;
}

std::uint64_t RandomBelow(std::uint64_t bound) {
    EnsureSodium();
    if (bound <= 2) {
        return 1;
    }
    // Draws above the largest multiple of the range are drawn again, so every
    // value is equally likely.
    const std::uint64_t range = bound - 1;
    // With bound 11 the range is 10 and UINT64_MAX % 10 is 5, so the top six draws are repeated
    // and the rest give 1 to 10 evenly.
    const std::uint64_t limit = UINT64_MAX - UINT64_MAX % range;
    std::uint64_t draw = 0;
    do {
        randombytes_buf(&draw, sizeof draw);
    } while (draw >= limit);
    return 1 + draw % range;
}

std::string NewUserId() {
    return RandomBase62(28);
}

std::string NewSecret() {
    EnsureSodium();
    unsigned char bytes[32];
    randombytes_buf(bytes, sizeof bytes);
    // 32 bytes take 43 characters without padding, plus the closing NUL that the macro counts.
    char text[sodium_base64_ENCODED_LEN(32, sodium_base64_VARIANT_URLSAFE_NO_PADDING)];
    sodium_bin2base64(text, sizeof text, bytes, sizeof bytes, sodium_base64_VARIANT_URLSAFE_NO_PADDING);
    sodium_memzero(bytes, sizeof bytes);
    return text;
}

std::string HashSecret(std::string_view secret) {
    EnsureSodium();
    unsigned char hash[crypto_generichash_BYTES];
    // No key is used, so equal secrets hash equally and a stored hash can be looked up.
    crypto_generichash(hash, sizeof hash, reinterpret_cast<const unsigned char*>(secret.data()), secret.size(), nullptr,
                       0);
    return std::string(reinterpret_cast<const char*>(hash), sizeof hash);
}

}  // namespace services
