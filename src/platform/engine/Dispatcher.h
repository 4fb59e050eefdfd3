#pragma once
// Runs work posted from any thread on the main thread, at the start of the
// next frame. Keep the shared pointer (Engine::GetDispatcher) in worker code:
// posting after the engine has gone is harmless.

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

namespace engine {

class Dispatcher {
public:
    void Post(std::function<void()> work);
    // Runs everything posted before the call; work posted meanwhile waits for the next.
    void Drain();
    std::size_t Pending() const;

    // The running engine's dispatcher (call on the main thread, hand it to workers).
    static std::shared_ptr<Dispatcher> Main();

private:
    mutable std::mutex m_mutex;
    std::vector<std::function<void()>> m_queue;
    std::atomic<bool> m_posted{false};  // set with each post, cleared when the queue is taken
};

}  // namespace engine
