#pragma once

#include <mutex>
#include <string>
#include <unordered_map>

#include "services/server/TokenBucket.h"

namespace services::server {

// One token bucket per key (an account, an address), shared by every
// connection. Buckets that have refilled completely are forgotten now and
// then, so the table holds only keys that were busy lately.
class KeyedRateLimits {
public:
    KeyedRateLimits(double rate, double burst) : m_rate(rate), m_burst(burst) {}

    bool TryTake(const std::string& key);

private:
    void Prune(TokenBucket::Clock::time_point now);

    std::mutex m_mutex;
    double m_rate;
    double m_burst;
    struct Entry {
        TokenBucket bucket;
        TokenBucket::Clock::time_point lastUse;
    };
    std::unordered_map<std::string, Entry> m_buckets;
    TokenBucket::Clock::time_point m_lastPrune = TokenBucket::Clock::now();
};

}  // namespace services::server
