#pragma once
// What the game flow asks of the management screens it opens with
// arguments: the storage's choose-an-item mode and the hero equipment
// screen. The screens module implements these (screens depend on the flow,
// never the other way round); the flow finds them on the screen objects it
// holds.

#include <functional>
#include <memory>

#include "battle/HeroData.h"
#include "battle/ItemData.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Handle.h"

class ItemChooser {
public:
    virtual ~ItemChooser() = default;
    // Chooser mode: the hero to equip and the equipped item to replace (-1: none chosen).
    virtual void SelectHero(std::shared_ptr<HeroData> selectedHero, int selectedItemID) = 0;
    virtual void FilterItems(ItemData::ItemType type) = 0;
};

class HeroEquipment {
public:
    virtual ~HeroEquipment() = default;
    virtual void SetHeroItemsData(std::shared_ptr<HeroData> data, std::function<void()> callback) = 0;
    virtual void InvokeCallback() = 0;
    virtual void RefreshInfo() = 0;
};

// The first component of `screen` that implements `T`; null when none.
template <class T>
T* FindScreenPart(const engine::Handle<engine::GameObject>& screen) {
    engine::GameObject* object = screen.Get();
    if (object == nullptr) {
        return nullptr;
    }
    for (const auto& component : object->Components()) {
        if (auto* part = dynamic_cast<T*>(component.get())) {
            return part;
        }
    }
    return nullptr;
}
