#pragma once
// A list of listeners, like the usual engine's UI events (button clicks,
// value changes). A listener added with an owner is skipped once the owner
// has been destroyed, so a click never reaches a dead screen.

#include "platform/engine/Object.h"

#include <functional>
#include <memory>
#include <vector>

namespace engine {

template <class... Args>
class Event {
public:
    using Function = std::function<void(Args...)>;

    int AddListener(Function fn) { return Add(nullptr, std::move(fn)); }
    int AddListener(const Object* owner, Function fn) { return Add(owner, std::move(fn)); }
    void RemoveListener(int id) {
        std::erase_if(m_listeners, [id](const Listener& l) { return l.id == id; });
    }
    void RemoveAllListeners() { m_listeners.clear(); }
    std::size_t ListenerCount() const { return m_listeners.size(); }

    void Invoke(Args... args) const {
        // Listeners may add or remove listeners; call a snapshot.
        const std::vector<Listener> snapshot = m_listeners;
        for (const Listener& l : snapshot) {
            if (l.owned && (!l.owner || !l.owner->object)) {
                continue;
            }
            l.fn(args...);
        }
    }

    // Copies of a widget start with no listeners (code adds them in Awake).
    Event() = default;
    Event(const Event&) {}
    Event& operator=(const Event&) { return *this; }

private:
    struct Listener {
        int id;
        bool owned;
        TokenRef owner;
        Function fn;
    };
    int Add(const Object* owner, Function fn) {
        const int id = ++m_nextId;
        m_listeners.push_back({id, owner != nullptr, owner ? owner->Token() : nullptr, std::move(fn)});
        return id;
    }
    std::vector<Listener> m_listeners;
    int m_nextId = 0;
};

}  // namespace engine
