#pragma once
// State that belongs to one running engine rather than to the process: the
// game's links, its random generator, its presentation switches. Each layer
// keeps its own type in a slot of the engine it runs on, so several engines
// can run side by side on threads without sharing mutable state.
//
//   struct MyLayerState { int counter = 0; };
//   engine::ContextSlot<MyLayerState>().counter++;   // the current engine's

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace engine {

class ContextSlots {
public:
    ContextSlots() : m_serial(NewSerial()) {}
    ContextSlots(const ContextSlots&) = delete;
    ContextSlots& operator=(const ContextSlots&) = delete;

    // The slot of type T, made (value-initialised) on first use.
    // Battles read their links thousands of times: each thread remembers the
    // last slots it read a T from (by serial, never reused, so a new set of
    // slots at a freed one's address is never mistaken for it).
    template <class T>
    T& Get() {
        LastRead<T>& last = t_lastRead<T>;
        if (last.serial == m_serial) [[likely]] {
            return *last.value;
        }
        return Remember(last);
    }

    // The slot numbered `id` (from NewSlotId), holding a T.
    template <class T>
    T& At(std::size_t id) {
        if (id >= m_slots.size()) {
            m_slots.resize(id + 1);
        }
        std::shared_ptr<void>& slot = m_slots[id];
        if (!slot) {
            slot = std::make_shared<T>();
        }
        return *static_cast<T*>(slot.get());
    }

    // The slots of a thread that runs no engine (tools and tests of plain
    // game types).
    static ContextSlots& ThreadFallback();

    // A slot number of its own, for a value that is not the only one of its type.
    static std::size_t NewSlotId();

private:
    template <class T>
    struct LastRead {
        std::uint64_t serial = 0;
        T* value = nullptr;
    };
    template <class T>
    static inline thread_local LastRead<T> t_lastRead;

    // Out of line, so the check above stays small enough to inline.
    template <class T>
    [[gnu::noinline]] T& Remember(LastRead<T>& last) {
        last.value = &At<T>(SlotId<T>());
        last.serial = m_serial;
        return *last.value;
    }

    template <class T>
    static std::size_t SlotId() {
        static const std::size_t id = NewSlotId();
        return id;
    }

    static std::uint64_t NewSerial();

    // shared_ptr<void> keeps each slot's own deleter; a slot, once made,
    // stays where it is until the slots go.
    std::vector<std::shared_ptr<void>> m_slots;
    std::uint64_t m_serial;
};

}  // namespace engine
