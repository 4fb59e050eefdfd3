#include "services/server/KeyedRateLimits.h"

namespace services::server {

bool KeyedRateLimits::TryTake(const std::string& key) {
    const auto now = TokenBucket::Clock::now();
    std::lock_guard lock(m_mutex);
    Prune(now);
    auto it = m_buckets.try_emplace(key, Entry{TokenBucket(m_rate, m_burst), now}).first;
    it->second.lastUse = now;
    return it->second.bucket.TryTake(now);
}

void KeyedRateLimits::Prune(TokenBucket::Clock::time_point now) {
    // A bucket idle for burst/rate seconds is full again: forgetting it changes nothing.
    const auto idle = std::chrono::duration<double>(m_burst / m_rate + 1.0);
    if (now - m_lastPrune < idle) {
        return;
    }
    m_lastPrune = now;
    std::erase_if(m_buckets, [&](const auto& entry) { return now - entry.second.lastUse > idle; });
}

}  // namespace services::server
