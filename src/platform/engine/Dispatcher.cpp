/*
 * Hands work from any thread to the draining one through a mutex-guarded queue, with an atomic
 * flag that lets an idle drain skip the mutex.
 */
#include "platform/engine/Dispatcher.h"

#include "platform/engine/Engine.h"

#include <spdlog/spdlog.h>

#include <exception>

namespace engine {

void Dispatcher::Post(std::function<void()> work) {
    if (!work) {
        return;
    }
    std::lock_guard lock(m_mutex);
    m_queue.push_back(std::move(work));
    m_posted.store(true, std::memory_order_release);
}

void Dispatcher::Drain() {
    // Most frames find nothing posted: they take no lock.
    if (!m_posted.load(std::memory_order_acquire)) {
        return;
    }
    std::vector<std::function<void()>> batch;
    {
        std::lock_guard lock(m_mutex);
        batch.swap(m_queue);
        // Cleared under the same lock as the swap: a Post that gets the lock afterwards sets the
        // flag again, so its work is not left waiting unseen.
        m_posted.store(false, std::memory_order_relaxed);
    }
    for (auto& work : batch) {
        try {
            work();
        } catch (const std::exception& e) {
            spdlog::error("posted work failed: {}", e.what());
        }
    }
}

std::size_t Dispatcher::Pending() const {
    std::lock_guard lock(m_mutex);
    return m_queue.size();
}

std::shared_ptr<Dispatcher> Dispatcher::Main() {
    Engine* engine = Engine::Current();
    return engine ? engine->GetDispatcher() : nullptr;
}

}  // namespace engine
