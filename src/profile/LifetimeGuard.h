#pragma once
// Keeps continuations of asynchronous results from touching a component that
// has been destroyed meanwhile: a continuation runs its body only while the
// owner is alive, and the owner's destruction waits for a body that is running.

#include <memory>
#include <mutex>
#include <utility>

class LifetimeGuard {
public:
    LifetimeGuard() : m_state(std::make_shared<State>()) {}
    ~LifetimeGuard() { End(); }
    LifetimeGuard(const LifetimeGuard&) = delete;
    LifetimeGuard& operator=(const LifetimeGuard&) = delete;

    // From here on no guarded body starts.
    void End() {
        std::lock_guard lock(m_state->mutex);
        m_state->alive = false;
    }

    // Wraps `body` (called with the continuation's arguments) so it runs only while the owner lives.
    template <class Body>
    auto Wrap(Body body) const {
        return [state = m_state, body = std::move(body)](const auto&... args) {
            std::lock_guard lock(state->mutex);
            if (state->alive) {
                body(args...);
            }
        };
    }

private:
    struct State {
        std::mutex mutex;
        bool alive = true;
    };
    std::shared_ptr<State> m_state;
};
