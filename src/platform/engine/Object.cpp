#include "platform/engine/Object.h"

#include "platform/engine/Engine.h"
#include "platform/engine/Scene.h"

#include <atomic>

namespace engine {

namespace {
std::atomic<std::uint64_t> g_nextInstanceId{1};
}

Object::Object() : m_token(std::make_shared<ObjectToken>()), m_instanceId(g_nextInstanceId++) {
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
