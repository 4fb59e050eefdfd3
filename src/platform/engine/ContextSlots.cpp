/*
 * Hands out process-wide slot ids and serials from atomic counters, and gives each thread its own
 * fallback set of slots.
 */
#include "platform/engine/ContextSlots.h"

#include <atomic>

namespace engine {

std::size_t ContextSlots::NewSlotId() {
    static std::atomic<std::size_t> next{0};
    return next++;
}

std::uint64_t ContextSlots::NewSerial() {
    static std::atomic<std::uint64_t> next{1};  // 0: no slots read yet
    return next++;
}

ContextSlots& ContextSlots::ThreadFallback() {
    thread_local ContextSlots slots;
    return slots;
}

}  // namespace engine
