#pragma once
// A weak reference to a scene object or component. It reads as empty (and
// compares equal to nullptr) once its target has been destroyed, so game code
// can keep references to combatants, targets or widgets without dangling.

#include "platform/engine/Object.h"
#include "services/Assert.h"

#include <cstddef>
#include <memory>
#include <type_traits>
#include <vector>

namespace engine {

template <class T>
class Handle {
public:
    Handle() = default;
    Handle(std::nullptr_t) {}
    Handle(T* target) {
        if (target) {
            m_token = static_cast<const Object*>(target)->Token();
        }
    }
    template <class U>
    requires std::is_convertible_v<U*, T*> Handle(const Handle<U>& other) : Handle(static_cast<T*>(other.Get())) {}

    T* Get() const {
        if (!m_token || !m_token->object) {
            return nullptr;
        }
        return static_cast<T*>(m_token->object);
    }
    // Reaching through a handle whose target is gone is a bug: check it first.
    T* operator->() const { return &**this; }
    T& operator*() const {
        T* target = Get();
        STARSQUAD_ASSERT(target != nullptr, "dereference of an empty or expired Handle");
        return *target;
    }
    explicit operator bool() const { return Get() != nullptr; }
    void Reset() { m_token.reset(); }

    friend bool operator==(const Handle& a, const Handle& b) { return a.Get() == b.Get(); }
    friend bool operator==(const Handle& a, std::nullptr_t) { return a.Get() == nullptr; }
    friend bool operator==(const Handle& a, const T* b) { return a.Get() == b; }

private:
    TokenRef m_token;
};

// How many of `handles` still have their target.
template <class T>
std::size_t CountLive(const std::vector<Handle<T>>& handles) {
    std::size_t count = 0;
    for (const auto& handle : handles) {
        count += handle.Get() != nullptr ? 1 : 0;
    }
    return count;
}

// The targets of `handles` that still exist, in their order.
template <class T>
std::vector<T*> LiveTargets(const std::vector<Handle<T>>& handles) {
    std::vector<T*> result;
    result.reserve(handles.size());
    for (const auto& handle : handles) {
        if (T* target = handle.Get()) {
            result.push_back(target);
        }
    }
    return result;
}

}  // namespace engine
