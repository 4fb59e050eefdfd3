#include "platform/engine/Animator.h"

#include "platform/engine/GameObject.h"
#include "platform/engine/Time.h"

#include <cmath>

namespace engine {

namespace {
// Parameters are set every few frames under a handful of names: the name is
// copied only the first time.
template <class Map, class Value>
void Assign(Map& map, std::string_view name, Value value) {
    if (auto it = map.find(name); it != map.end()) {
        it->second = value;
    } else {
        map.emplace(std::string(name), value);
    }
}
}  // namespace

void Animator::SetBool(std::string_view name, bool value) {
    Assign(m_bools, name, value);
}
bool Animator::GetBool(std::string_view name) const {
    auto it = m_bools.find(name);
    return it != m_bools.end() && it->second;
}
void Animator::SetFloat(std::string_view name, float value) {
    Assign(m_floats, name, value);
}
float Animator::GetFloat(std::string_view name) const {
    auto it = m_floats.find(name);
    return it == m_floats.end() ? 0.0f : it->second;
}
void Animator::SetInteger(std::string_view name, int value) {
    Assign(m_ints, name, value);
}
int Animator::GetInteger(std::string_view name) const {
    auto it = m_ints.find(name);
    return it == m_ints.end() ? 0 : it->second;
}
void Animator::SetTrigger(std::string_view name) {
    Assign(m_triggers, name, 2);  // consumed at the end of the next frame's LateUpdate
    m_history.emplace_back(name);
    if (name == "Attack") {
        m_attackTime = 0.35f;
    } else if (name == "Die") {
        m_dieTime = 0.0f;
    }
}
void Animator::ResetTrigger(std::string_view name) {
    if (auto it = m_triggers.find(name); it != m_triggers.end()) {
        m_triggers.erase(it);
    }
}
bool Animator::IsTriggerSet(std::string_view name) const {
    return m_triggers.find(name) != m_triggers.end();
}

void Animator::Start() {
    GameObject* model = GetGameObject().FindChild(ModelChild);
    if (!model) {
        return;
    }
    const Transform& t = model->GetTransform();
    m_restPosition = t.LocalPosition();
    m_restRotation = t.LocalRotation();
    m_hasRest = true;
}

void Animator::LateUpdate() {
    for (auto it = m_triggers.begin(); it != m_triggers.end();) {
        it = --it->second <= 0 ? m_triggers.erase(it) : std::next(it);
    }
    if (!procedural || !m_hasRest) {
        return;
    }
    GameObject* modelObject = GetGameObject().FindChild(ModelChild);
    if (modelObject == nullptr) {
        return;
    }
    const float dt = Time::DeltaTime() * speed;
    Transform& model = modelObject->GetTransform();
    glm::vec3 offset(0.0f);
    glm::quat rotation = m_restRotation;
    if (GetBool("Move")) {
        m_phase += dt * 12.0f;
        offset.y += 0.08f * std::abs(std::sin(m_phase));
    } else {
        m_phase = 0.0f;
    }
    if (m_attackTime > 0.0f) {
        m_attackTime = std::max(0.0f, m_attackTime - dt);
        offset.z += 0.4f * std::sin(m_attackTime / 0.35f * 3.14159265f);
    }
    if (m_dieTime >= 0.0f) {
        m_dieTime = std::min(1.0f, m_dieTime + dt * 2.0f);
        rotation = m_restRotation * glm::angleAxis(glm::radians(-85.0f * m_dieTime), glm::vec3(1.0f, 0.0f, 0.0f));
    }
    model.SetLocalPosition(m_restPosition + offset);
    model.SetLocalRotation(rotation);
}

}  // namespace engine
