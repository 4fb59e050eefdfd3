/*
 * Keeps helper threads asleep between rounds and hands them one shared piece of work at a time.
 * RunOnAll publishes the work under the mutex, takes the first backend's share itself, then waits
 * until the helpers have counted themselves out.
 */
#include "tools/sim/BatchPool.h"

#include <utility>

namespace sim {

BatchPool::BatchPool(std::vector<BattleBackend*> backends) : m_backends(std::move(backends)) {
    for (std::size_t t = 1; t < m_backends.size(); ++t) {
        // A helper may run before the constructor ends; m_helpers is declared last, so the members
        // HelperLoop uses already exist.
        m_helpers.emplace_back(&BatchPool::HelperLoop, this, t);
    }
}

BatchPool::~BatchPool() {
    {
        const std::lock_guard lock(m_mutex);
        // Set under the mutex, so a helper about to sleep cannot miss it.
        m_stop = true;
    }
    m_wake.notify_all();
    for (std::thread& helper : m_helpers) {
        helper.join();
    }
}

void BatchPool::RunOnAll(const Work& work) {
    if (m_backends.empty()) {
        return;
    }
    {
        const std::lock_guard lock(m_mutex);
        // Only the address is shared; `work` stays alive because this call waits for the helpers.
        m_work = &work;
        m_running = m_helpers.size();
        ++m_round;
    }
    m_wake.notify_all();
    work(*m_backends.front(), 0);
    std::unique_lock lock(m_mutex);
    m_finished.wait(lock, [this] { return m_running == 0; });
    m_work = nullptr;
}

void BatchPool::HelperLoop(std::size_t index) {
    std::uint64_t seen = 0;
    while (true) {
        const Work* work = nullptr;
        {
            std::unique_lock lock(m_mutex);
            // Comparing rounds ignores spurious wake-ups, and a helper that starts late still
            // finds round 1 differing from 0.
            m_wake.wait(lock, [this, seen] { return m_stop || m_round != seen; });
            if (m_stop) {
                return;
            }
            seen = m_round;
            work = m_work;
        }
        (*work)(*m_backends[index], index);
        bool last = false;
        {
            const std::lock_guard lock(m_mutex);
            last = --m_running == 0;
        }
        if (last) {
            m_finished.notify_one();
        }
    }
}

}  // namespace sim
