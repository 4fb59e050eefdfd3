/*
 * Keeps one node of the scene tree, with its place, active state and components, and searches the
 * tree for components by type. Ownership runs downward through m_children and m_components, while
 * m_parent points back up without owning. AddComponent prepares a component and passes it to
 * AttachComponent. The single-object lookups scan m_components in list order, and the child and
 * parent searches are built on them. Component.h is included after the class because the template
 * bodies need the full Component type, while the class itself needs only its name.
 */
#pragma once
// A scene object: name, active flag, layer, transform, children and a list of
// components. Objects are created through the scene (`GameObject::Create`,
// `Instantiate`) and destroyed with `Destroy`, which takes effect at the end
// of the frame.

#include "platform/engine/Handle.h"
#include "platform/engine/Object.h"
#include "platform/engine/Transform.h"

#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace engine {

class Component;
class Scene;

class GameObject final : public Object {
public:
    // Creates an empty active object in the running scene, under `parent`.
    static GameObject* Create(std::string name, GameObject* parent = nullptr);
    // The first root object of the running scene with this name (active or not).
    static GameObject* Find(std::string_view name);

    GameObject(Scene& scene, std::string name, bool prototype);
    ~GameObject() override;

    const std::string& Name() const { return m_name; }
    void SetName(std::string name) { m_name = std::move(name); }
    int Layer() const { return m_layer; }
    void SetLayer(int layer) { m_layer = layer; }
    Transform& GetTransform() { return m_transform; }
    const Transform& GetTransform() const { return m_transform; }
    Scene& GetScene() const { return m_scene; }

    bool ActiveSelf() const { return m_activeSelf; }
    bool ActiveInHierarchy() const { return m_activeInHierarchy; }
    // The object's own flag and m_activeInHierarchy are separate: an object can be active itself
    // and still count as inactive in the hierarchy.
    void SetActive(bool active);
    // Prototypes are the loaded object templates: they never run hooks.
    bool IsPrototype() const { return m_prototype; }
    bool IsDestroyPending() const { return m_destroyPending; }

    GameObject* Parent() const { return m_parent; }
    void SetParent(GameObject* parent, bool worldPositionStays = true);
    // This is the live list, not a copy, so adding or removing children while looping over it
    // invalidates the loop's iterators.
    const std::vector<std::unique_ptr<GameObject>>& Children() const { return m_children; }
    GameObject* FindChild(std::string_view path) const;
    GameObject* Root();

    template <class T, class... Args>
    T* AddComponent(Args&&... args);

    template <class T>
    T* GetComponent() const;
    template <class T>
    std::vector<T*> GetComponents() const;
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
    template <class T>
    T* GetComponentInParent() const;

    const std::vector<std::unique_ptr<Component>>& Components() const { return m_components; }

    // Engine internals (scene, loader, cloning).
    Component* AttachComponent(std::unique_ptr<Component> component);
    std::unique_ptr<Component> DetachComponent(Component* component);
    void AttachChild(std::unique_ptr<GameObject> child);
    std::unique_ptr<GameObject> DetachChild(GameObject* child);
    // Room for a copy's parts, so copying grows no list step by step.
    void ReserveParts(std::size_t components, std::size_t children) {
        m_components.reserve(components);
        m_children.reserve(children);
    }
    // Writes the object's own flag and nothing else; m_activeInHierarchy keeps its old value until
    // it is refreshed.
    void SetActiveSelfRaw(bool active) { m_activeSelf = active; }
    void RefreshActiveInHierarchy();
    void MarkDestroyPending() { m_destroyPending = true; }
    void SetInScene(bool inScene) { m_inScene = inScene; }

private:
    Scene& m_scene;
    std::string m_name;
    bool m_activeSelf = true;
    // Starts false although m_activeSelf starts true, so a newly built object does not yet count
    // as active in the hierarchy.
    bool m_activeInHierarchy = false;
    bool m_prototype = false;
    bool m_destroyPending = false;
    bool m_inScene = false;
    int m_layer = 0;
    Transform m_transform;
    // Null for a root object, which is what ends the upward walk in GetComponentInParent.
    GameObject* m_parent = nullptr;
    std::vector<std::unique_ptr<GameObject>> m_children;
    std::vector<std::unique_ptr<Component>> m_components;
};

}  // namespace engine

#include "platform/engine/Component.h"

namespace engine {

template <class T, class... Args>
T* GameObject::AddComponent(Args&&... args) {
    static_assert(std::is_base_of_v<Component, T>, "AddComponent needs a component type");
    // The frame hooks, type id and factory are set before AttachComponent, so the component is
    // already complete when the object takes it over.
    auto component = std::make_unique<T>(std::forward<Args>(args)...);
    detail::ComponentAccess::SetFrameHooks(*component, FrameHooksOf<T>());
    detail::ComponentAccess::SetTypeId(*component, detail::ComponentTypeId<T>());
    // A type that needs constructor arguments gets no factory.
    if constexpr (std::is_default_constructible_v<T>) {
        detail::ComponentAccess::SetFactory(*component, &MakeComponent<T>);
    }
    // Taken before the move, which leaves `component` empty.
    T* raw = component.get();
    AttachComponent(std::move(component));
    return raw;
}

template <class T>
T* GameObject::GetComponent() const {
    for (const auto& c : m_components) {
        if (auto* typed = ComponentAs<T>(c.get())) {
            return typed;
        }
    }
    return nullptr;
}

template <class T>
std::vector<T*> GameObject::GetComponents() const {
    std::vector<T*> result;
    for (const auto& c : m_components) {
        if (auto* typed = ComponentAs<T>(c.get())) {
            result.push_back(typed);
        }
    }
    return result;
}

template <class T>
T* GameObject::GetComponentInChildren(bool includeInactive) const {
    // Prototypes are exempt, so a template can be searched even though it does not count as active
    // in the hierarchy.
    if (!includeInactive && !m_activeInHierarchy && !m_prototype) {
        return nullptr;
    }
    if (T* own = GetComponent<T>()) {
        return own;
    }
    // Depth first: the first child's whole subtree is searched before the second child, and the
    // first match wins.
    for (const auto& child : m_children) {
        // For a prototype the test at the top lets everything through, so this check is what skips
        // its switched-off children, along with all below them.
        if (!includeInactive && !child->ActiveSelf()) {
            continue;
        }
        if (T* found = child->GetComponentInChildren<T>(includeInactive)) {
            return found;
        }
    }
    return nullptr;
}

template <class T>
std::vector<T*> GameObject::GetComponentsInChildren(bool includeInactive) const {
    std::vector<T*> result;
    // Each level tests its own flag, so one inactive child drops its whole subtree from the
    // result.
    if (!includeInactive && !m_activeSelf) {
        return result;
    }
    for (T* own : GetComponents<T>()) {
        result.push_back(own);
    }
    for (const auto& child : m_children) {
        for (T* found : child->GetComponentsInChildren<T>(includeInactive)) {
            result.push_back(found);
        }
    }
    return result;
}

template <class T>
T* GameObject::GetComponentInParent() const {
    // Begins with the object itself, so a component here wins over one on an ancestor; active
    // flags play no part.
    for (const GameObject* o = this; o; o = o->m_parent) {
        if (T* found = o->GetComponent<T>()) {
            return found;
        }
    }
    return nullptr;
}

}  // namespace engine
