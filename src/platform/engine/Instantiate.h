#pragma once
// Copies of templates and live objects. Everything inside the copy that
// referred to something else inside the original refers to the copy's own
// part; references to outside (other templates, assets, scene objects) stay.
// Awake and OnEnable of the copy run before Instantiate returns (if it is
// active), Start before its first Update.

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Scene.h"

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include <type_traits>

namespace engine {

namespace detail {
template <class T>
Handle<T> InstantiateImpl(const T* original, GameObject* parent, std::optional<glm::vec3> position,
                          std::optional<glm::quat> rotation) {
    if (!original) {
        return {};
    }
    Scene& scene = Engine::Current()->GetScene();
    if constexpr (std::is_same_v<T, GameObject>) {
        return Handle<GameObject>(scene.Instantiate(*original, parent, position, rotation));
    } else {
        static_assert(std::is_base_of_v<Component, T>, "Instantiate needs a GameObject or a component");
        Object* copy = nullptr;
        scene.Instantiate(original->GetGameObject(), parent, position, rotation, original, &copy);
        return Handle<T>(static_cast<T*>(copy));
    }
}
}  // namespace detail

// Copy keeping the original's local transform, under `parent` (or at the root).
template <class T>
Handle<T> Instantiate(const T* original, GameObject* parent = nullptr) {
    return detail::InstantiateImpl(original, parent, std::nullopt, std::nullopt);
}
// Copy placed at a world position and rotation, under `parent` (or at the root).
template <class T>
Handle<T> Instantiate(const T* original, glm::vec3 position, glm::quat rotation, GameObject* parent = nullptr) {
    return detail::InstantiateImpl(original, parent, position, rotation);
}
template <class T>
Handle<T> Instantiate(const Handle<T>& original, GameObject* parent = nullptr) {
    return Instantiate(static_cast<const T*>(original.Get()), parent);
}
template <class T>
Handle<T> Instantiate(const Handle<T>& original, glm::vec3 position, glm::quat rotation, GameObject* parent = nullptr) {
    return Instantiate(static_cast<const T*>(original.Get()), position, rotation, parent);
}

}  // namespace engine
