#pragma once
// A value with one copy per running engine, written like a static: the
// game's single instances (the game controller, the profile, the sound
// player) stay `GameController::instance` and the like, but each engine has
// its own, so engines on several threads never share them.
//
//   static engine::PerEngine<GameController*> instance;
//   instance = this;  if (instance == this) ...;  instance->Foo();

#include <cstddef>
#include <type_traits>
#include <utility>

#include "platform/engine/Engine.h"

namespace engine {

template <class T>
class PerEngine {
public:
    PerEngine() : m_id(ContextSlots::NewSlotId()) {}
    PerEngine(const PerEngine&) = delete;
    PerEngine& operator=(const PerEngine&) = delete;

    // This thread's running engine's copy (the thread's own without one).
    T& Value() const {
        Engine* engine = Engine::Current();
        ContextSlots& slots = engine != nullptr ? engine->Slots() : ContextSlots::ThreadFallback();
        return slots.At<T>(m_id);
    }
    operator T&() const { return Value(); }

    template <class U>
    PerEngine& operator=(U&& value) {
        Value() = std::forward<U>(value);
        return *this;
    }

    decltype(auto) operator->() const {
        if constexpr (std::is_pointer_v<T>) {
            return Value();
        } else {
            return Value().operator->();
        }
    }
    decltype(auto) Get() const requires requires(const T& t) { t.Get(); }
    { return Value().Get(); }
    explicit operator bool() const { return static_cast<bool>(Value()); }

    template <class U>
    friend bool operator==(const PerEngine& slot, const U& other) {
        return slot.Value() == other;
    }

private:
    std::size_t m_id;
};

}  // namespace engine
