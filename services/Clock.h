#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>

namespace services {

// Server time in milliseconds since the Unix epoch. Injected so tests can fix it.
class Clock {
public:
    virtual ~Clock() = default;
    virtual std::int64_t NowMs() const = 0;
};

class SystemClock final : public Clock {
public:
    std::int64_t NowMs() const override {
        using namespace std::chrono;
        return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
    }
};

// A clock that only moves when told to.
class ManualClock final : public Clock {
public:
    explicit ManualClock(std::int64_t nowMs) : m_nowMs(nowMs) {}
    std::int64_t NowMs() const override { return m_nowMs.load(); }
    void Set(std::int64_t nowMs) { m_nowMs.store(nowMs); }
    void Advance(std::int64_t ms) { m_nowMs.fetch_add(ms); }

private:
    std::atomic<std::int64_t> m_nowMs;
};

}  // namespace services
