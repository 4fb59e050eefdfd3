#pragma once

#include <cstddef>
#include <mutex>
#include <string>
#include <string_view>
#include <unordered_map>

#include "services/server/TokenBucket.h"

namespace services::server {

// One token bucket per key (an account, an address), shared by every
// connection. Buckets that have refilled completely are forgotten now and
// then, so the table holds only keys that were busy lately. The table is
// bounded: keys are cut to MaxKeyBytes, and when it holds `maxKeys` busy
// buckets a new key is refused until some of them are idle again, so a
// flood of distinct keys costs a bounded amount of memory and never resets
// the bucket of a key that is being held back.
class KeyedRateLimits {
public:
    static constexpr std::size_t MaxKeyBytes = 256;
    static constexpr std::size_t DefaultMaxKeys = 100'000;

    KeyedRateLimits(double rate, double burst, std::size_t maxKeys = DefaultMaxKeys)
        : m_rate(rate), m_burst(burst), m_maxKeys(maxKeys) {}

    bool TryTake(std::string_view key);
    std::size_t Size();

private:
    void Prune(TokenBucket::Clock::time_point now);

    std::mutex m_mutex;
    double m_rate;
    double m_burst;
    std::size_t m_maxKeys;
    struct Entry {
        TokenBucket bucket;
        TokenBucket::Clock::time_point lastUse;
    };
    std::unordered_map<std::string, Entry> m_buckets;
    TokenBucket::Clock::time_point m_lastPrune = TokenBucket::Clock::now();
    TokenBucket::Clock::time_point m_lastFullPrune{};
};

}  // namespace services::server
