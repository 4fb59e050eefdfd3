#pragma once
// Ids unique in the process, handed out by each thread in blocks, so engines
// on several threads do not contend for one counter at every new object or
// started sequence. `Tag` names the kind of id; each kind counts on its own.

#include <atomic>
#include <cstdint>

namespace engine {

template <class Tag>
std::uint64_t NextBlockId() {
    constexpr std::uint64_t BlockSize = 4096;
    static std::atomic<std::uint64_t> nextBlock{1};  // 0 stays free: "no id"
    thread_local std::uint64_t next = 0;
    thread_local std::uint64_t end = 0;
    if (next == end) {
        next = nextBlock.fetch_add(BlockSize, std::memory_order_relaxed);
        end = next + BlockSize;
    }
    return next++;
}

}  // namespace engine
