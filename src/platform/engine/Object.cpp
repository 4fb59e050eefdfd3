/*
 * Gives objects their ids, ends their handles' validity on destruction and passes destroy requests
 * to the scene.
 */
#include "platform/engine/Object.h"

#include "platform/engine/BlockIds.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Scene.h"

namespace engine {

namespace {
struct InstanceIds;
}  // namespace

Object::Object() : m_instanceId(NextBlockId<InstanceIds>()) {}

Object::~Object() {
    if (m_token) {
        m_token->object = nullptr;
    }
}

void Object::MakeToken() const {
    m_token = TokenRef::Make(const_cast<Object*>(this));
}

void Object::Destroy(Object* object, float delay) {
    Engine* engine = Engine::Current();
    // A null object, or no current engine, makes this a no-op.
    if (!object || !engine) {
        return;
    }
    engine->GetScene().RequestDestroy(object, delay, engine->GetTime().gameTime);
}

}  // namespace engine
