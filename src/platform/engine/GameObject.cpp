/*
 * Builds and rearranges the tree of game objects, where a parent or the scene owns each object
 * through a unique_ptr. Reparenting takes that pointer from the old owner and hands it to the new
 * one, so the object's address stays the same throughout. Changes to activity, parent or
 * components are reported to the scene, except on prototypes, which only store them and never
 * become active in the hierarchy.
 */
#include "platform/engine/GameObject.h"

#include "platform/engine/Engine.h"
#include "platform/engine/Scene.h"

#include <algorithm>

namespace engine {

using detail::ComponentAccess;

GameObject* GameObject::Create(std::string name, GameObject* parent) {
    return Engine::Current()->GetScene().CreateObject(std::move(name), parent);
}

GameObject* GameObject::Find(std::string_view name) {
    return Engine::Current()->GetScene().FindRoot(name);
}

GameObject::GameObject(Scene& scene, std::string name, bool prototype)
    : m_scene(scene), m_name(std::move(name)), m_prototype(prototype), m_transform(*this) {}

GameObject::~GameObject() {
    // Children and components go first; their tokens clear as they die.
    m_children.clear();
    m_components.clear();
}

void GameObject::SetActive(bool active) {
    if (m_activeSelf == active) {
        return;
    }
    m_activeSelf = active;
    if (!m_prototype) {
        m_scene.RefreshSubtree(*this);
    }
}

// Reads the parent's stored result instead of walking up the tree, so a parent must be refreshed
// before its children. An object with its own flag on under an inactive parent comes out inactive.
void GameObject::RefreshActiveInHierarchy() {
    if (m_prototype) {
        m_activeInHierarchy = false;
        return;
    }
    const bool parentActive = m_parent ? m_parent->m_activeInHierarchy : m_inScene;
    m_activeInHierarchy = m_activeSelf && parentActive && !m_destroyPending;
}

void GameObject::SetParent(GameObject* parent, bool worldPositionStays) {
    if (parent == m_parent || parent == this) {
        return;
    }
    for (GameObject* p = parent; p; p = p->m_parent) {
        if (p == this) {
            return;  // would make a cycle
        }
    }
    // Read before detaching, because losing the parent changes what these world values resolve to.
    const glm::vec3 worldPos = m_transform.Position();
    const glm::quat worldRot = m_transform.Rotation();
    const glm::vec3 worldScale = m_transform.LossyScale();

    std::unique_ptr<GameObject> self = m_parent ? m_parent->DetachChild(this) : m_scene.DetachRoot(this);
    if (!self) {
        return;
    }
    if (parent) {
        parent->AttachChild(std::move(self));
    } else {
        m_scene.AddRoot(std::move(self));
    }
    if (worldPositionStays) {
        m_transform.SetPosition(worldPos);
        m_transform.SetRotation(worldRot);
        // Undoes the parent's scale per axis: world 2 under a parent of -4 gives 2 / 4 * -1 =
        // -0.5. The floor of 1e-6 prevents division by zero; on a zero parent axis the sign is 0,
        // so the local scale becomes 0.
        const glm::vec3 parentScale = parent ? parent->GetTransform().LossyScale() : glm::vec3(1.0f);
        m_transform.SetLocalScale(worldScale / glm::max(glm::abs(parentScale), glm::vec3(1e-6f)) *
                                  glm::sign(parentScale));
    }
    if (!m_prototype) {
        m_scene.RefreshSubtree(*this);
    }
}

// Walks one name per level and takes the first child that matches, active or not. Empty parts are
// skipped, so "a//b" equals "a/b", and an empty path returns this object itself.
GameObject* GameObject::FindChild(std::string_view path) const {
    const GameObject* current = this;
    while (!path.empty()) {
        const auto slash = path.find('/');
        const std::string_view part = path.substr(0, slash);
        path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
        if (part.empty()) {
            continue;
        }
        const GameObject* next = nullptr;
        for (const auto& child : current->m_children) {
            if (child->m_name == part) {
                next = child.get();
                break;
            }
        }
        if (!next) {
            return nullptr;
        }
        current = next;
    }
    return const_cast<GameObject*>(current);
}

GameObject* GameObject::Root() {
    GameObject* o = this;
    while (o->m_parent) {
        o = o->m_parent;
    }
    return o;
}

Component* GameObject::AttachComponent(std::unique_ptr<Component> component) {
    Component* raw = component.get();
    // The owner is set first so that the scene is told about a component that already knows its
    // object.
    ComponentAccess::SetGameObject(*raw, this);
    m_components.push_back(std::move(component));
    if (!m_prototype) {
        m_scene.OnComponentAttached(raw);
    }
    return raw;
}

std::unique_ptr<Component> GameObject::DetachComponent(Component* component) {
    auto it = std::find_if(m_components.begin(), m_components.end(),
                           [component](const auto& c) { return c.get() == component; });
    if (it == m_components.end()) {
        return nullptr;
    }
    // Moved out before the erase, which would otherwise destroy the component; the scene then
    // still receives a live pointer.
    std::unique_ptr<Component> owned = std::move(*it);
    m_components.erase(it);
    if (!m_prototype) {
        m_scene.OnComponentDetached(owned.get());
    }
    return owned;
}

void GameObject::AttachChild(std::unique_ptr<GameObject> child) {
    child->m_parent = this;
    // RefreshActiveInHierarchy reads this flag only on an object without a parent; a child follows
    // its parent instead.
    child->m_inScene = false;
    child->m_transform.MarkWorldChanged();
    m_children.push_back(std::move(child));
}

std::unique_ptr<GameObject> GameObject::DetachChild(GameObject* child) {
    auto it = std::find_if(m_children.begin(), m_children.end(), [child](const auto& c) { return c.get() == child; });
    if (it == m_children.end()) {
        return nullptr;
    }
    std::unique_ptr<GameObject> owned = std::move(*it);
    m_children.erase(it);
    owned->m_parent = nullptr;
    owned->m_transform.MarkWorldChanged();
    return owned;
}

}  // namespace engine
