#include "platform/engine/Object.h"

#include "platform/engine/Engine.h"
#include "platform/engine/Scene.h"

#include <atomic>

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
}  // namespace

Object::Object() : m_token(std::make_shared<ObjectToken>()), m_instanceId(NextInstanceId()) {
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
