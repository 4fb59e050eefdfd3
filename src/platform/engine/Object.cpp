#include "platform/engine/Object.h"

#include "platform/engine/Engine.h"
#include "platform/engine/Scene.h"

#include <atomic>
#include <cstddef>
#include <memory>
#include <new>
#include <utility>

namespace engine {

namespace {
std::atomic<std::uint64_t> g_nextInstanceBlock{1};

// Unique in the process; each thread takes ids in blocks, so engines on
// several threads do not contend for one counter at every new object.
std::uint64_t NextInstanceId() {
    constexpr std::uint64_t BlockSize = 4096;
    thread_local std::uint64_t next = 0;
    thread_local std::uint64_t end = 0;
    if (next == end) {
        next = g_nextInstanceBlock.fetch_add(BlockSize, std::memory_order_relaxed);
        end = next + BlockSize;
    }
    return next++;
}

// Every object made gets a token, and battles make and destroy thousands:
// tokens come from a per-thread list of freed blocks, the most recently
// freed first, whose memory is still in the cache. A block may be freed on
// another thread than the one that made it; it then joins that thread's list.
// The list itself is plain thread storage, so a token freed while the thread
// ends (after the list was emptied) goes straight back to the heap.
struct FreeBlock {
    FreeBlock* next;
};
struct TokenBlocks {
    FreeBlock* free = nullptr;
    std::size_t size = 0;  // one size only: the token with its counts
    std::size_t count = 0;
    bool closed = false;
};
thread_local TokenBlocks t_tokenBlocks;

// Empties the thread's list when the thread ends.
struct TokenBlocksCloser {
    TokenBlocksCloser() = default;
    TokenBlocksCloser(const TokenBlocksCloser&) = delete;
    TokenBlocksCloser& operator=(const TokenBlocksCloser&) = delete;
    ~TokenBlocksCloser() {
        TokenBlocks& blocks = t_tokenBlocks;
        blocks.closed = true;
        while (blocks.free != nullptr) {
            ::operator delete(std::exchange(blocks.free, blocks.free->next));
        }
    }
};

// Sanitized builds keep every block on the heap, where misuse is caught.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool KeepFreedTokens = false;
#else
constexpr bool KeepFreedTokens = true;
#endif

void* TakeTokenBlock(std::size_t bytes) {
    TokenBlocks& blocks = t_tokenBlocks;
    if (!KeepFreedTokens || bytes != blocks.size || blocks.free == nullptr) {
        return ::operator new(bytes);
    }
    --blocks.count;
    return std::exchange(blocks.free, blocks.free->next);
}

void GiveTokenBlock(void* block, std::size_t bytes) {
    constexpr std::size_t MaxKept = 1 << 14;
    TokenBlocks& blocks = t_tokenBlocks;
    if (!KeepFreedTokens || blocks.closed || blocks.count >= MaxKept || (blocks.size != 0 && bytes != blocks.size)) {
        ::operator delete(block);
        return;
    }
    if (blocks.size == 0) {
        thread_local TokenBlocksCloser closer;
        blocks.size = bytes;
    }
    blocks.free = ::new (block) FreeBlock{blocks.free};
    ++blocks.count;
}

template <class T>
struct TokenAllocator {
    using value_type = T;
    TokenAllocator() = default;
    template <class U>
    explicit TokenAllocator(const TokenAllocator<U>&) noexcept {}
    T* allocate(std::size_t n) { return static_cast<T*>(TakeTokenBlock(n * sizeof(T))); }
    void deallocate(T* block, std::size_t n) noexcept { GiveTokenBlock(block, n * sizeof(T)); }
    template <class U>
    friend bool operator==(const TokenAllocator&, const TokenAllocator<U>&) noexcept {
        return true;
    }
};

}  // namespace

Object::Object()
    : m_token(std::allocate_shared<ObjectToken>(TokenAllocator<ObjectToken>())), m_instanceId(NextInstanceId()) {
    m_token->object = this;
}

Object::~Object() {
    m_token->object = nullptr;
}

void Object::Destroy(Object* object, float delay) {
    Engine* engine = Engine::Current();
    if (!object || !engine) {
        return;
    }
    engine->GetScene().RequestDestroy(object, delay, engine->GetTime().gameTime);
}

}  // namespace engine
