#pragma once
// Showing and hiding scene objects held by handles that may be empty.

#include "platform/engine/GameObject.h"
#include "platform/engine/Handle.h"

inline void SetShown(const engine::Handle<engine::GameObject>& object, bool shown) {
    if (engine::GameObject* o = object.Get()) {
        o->SetActive(shown);
    }
}

inline bool IsShown(const engine::Handle<engine::GameObject>& object) {
    const engine::GameObject* o = object.Get();
    return o != nullptr && o->ActiveInHierarchy();
}
