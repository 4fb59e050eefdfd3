#pragma once

#include <algorithm>
#include <chrono>

namespace services::server {

// Allows `rate` events per second on average with bursts up to `burst`.
class TokenBucket {
public:
    using Clock = std::chrono::steady_clock;

    TokenBucket(double rate, double burst) : m_rate(rate), m_burst(burst), m_tokens(burst), m_last(Clock::now()) {}

    // Takes one token when there is one.
    bool TryTake(Clock::time_point now = Clock::now()) {
        // A time taken just before the bucket was made counts as no time at all.
        const std::chrono::duration<double> elapsed = std::max(now, m_last) - m_last;
        m_last = std::max(now, m_last);
        m_tokens = std::min(m_burst, m_tokens + elapsed.count() * m_rate);
        if (m_tokens < 1.0) {
            return false;
        }
        m_tokens -= 1.0;
        return true;
    }
    // Seconds until a token will be there.
    double SecondsUntilNext() const { return m_tokens >= 1.0 ? 0.0 : (1.0 - m_tokens) / m_rate; }

private:
    double m_rate;
    double m_burst;
    double m_tokens;
    Clock::time_point m_last;
};

}  // namespace services::server
