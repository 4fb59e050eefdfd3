#pragma once
// Threads that stay up from one batch to the next, one per backend: helper
// t drives backend t and the first backend runs on the caller's thread. An
// engine thus keeps its thread, and with it its allocator's thread heap and
// its warm caches, for every batch of a table or a benchmark, and a batch
// costs a wake-up rather than starting and joining threads.

#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

#include "tools/sim/Match.h"

namespace sim {

class BatchPool {
public:
    // Work for every backend at once: `index` is the backend's place.
    using Work = std::function<void(BattleBackend& backend, std::size_t index)>;

    // Every backend is used by its own thread only (backends[0] by the caller's).
    explicit BatchPool(std::vector<BattleBackend*> backends);
    ~BatchPool();
    BatchPool(const BatchPool&) = delete;
    BatchPool& operator=(const BatchPool&) = delete;

    std::size_t Size() const { return m_backends.size(); }

    // Runs `work` on every backend, each on its thread, and returns once all
    // of them have returned. One caller at a time.
    void RunOnAll(const Work& work);

private:
    void HelperLoop(std::size_t index);

    std::vector<BattleBackend*> m_backends;
    std::mutex m_mutex;
    std::condition_variable m_wake;      // a new round of work, or stop
    std::condition_variable m_finished;  // the last helper is done with its round
    const Work* m_work = nullptr;        // the round's work, while it runs
    std::uint64_t m_round = 0;
    std::size_t m_running = 0;  // helpers still in this round
    bool m_stop = false;
    std::vector<std::thread> m_helpers;
};

}  // namespace sim
