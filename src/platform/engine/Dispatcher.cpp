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
}

void Dispatcher::Drain() {
    std::vector<std::function<void()>> batch;
    {
        std::lock_guard lock(m_mutex);
        batch.swap(m_queue);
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
