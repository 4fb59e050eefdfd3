#include "services/server/KeyedRateLimits.h"

namespace services::server {

bool KeyedRateLimits::TryTake(std::string_view key) {
    key = key.substr(0, MaxKeyBytes);
    const auto now = TokenBucket::Clock::now();
    std::lock_guard lock(m_mutex);
    Prune(now);
    auto it = m_buckets.find(std::string(key));
    if (it == m_buckets.end()) {
        // A full table is swept once a second at most, so a flood of new keys
        // does not make every request walk it.
        if (m_buckets.size() >= m_maxKeys && now - m_lastFullPrune >= std::chrono::seconds(1)) {
            m_lastFullPrune = now;
            m_lastPrune = now - std::chrono::hours(1);
            Prune(now);
        }
        if (m_buckets.size() >= m_maxKeys) {
            return false;
        }
        it = m_buckets.try_emplace(std::string(key), Entry{TokenBucket(m_rate, m_burst), now}).first;
    }
    it->second.lastUse = now;
    return it->second.bucket.TryTake(now);
}

std::size_t KeyedRateLimits::Size() {
    std::lock_guard lock(m_mutex);
    return m_buckets.size();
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
