#pragma once
// The roster: one card per hero of the catalog, in catalog order; a hero
// card for each owned hero and a purchase card for the others. Rebuilt
// whenever shown and after a purchase.

#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Fields.h"
#include "platform/engine/Handle.h"

class HeroesScreen : public engine::Component {
public:
    engine::Handle<engine::GameObject> m_scrollContent;
    engine::Handle<engine::GameObject> m_heroSlotPrefab;
    engine::Handle<engine::GameObject> m_heroPurchaseSlotPrefab;

    void OnEnable() override;
    void RefreshInfo();
    const std::vector<engine::Handle<engine::GameObject>>& Slots() const { return m_slots; }

    void VisitFields(engine::FieldVisitor& v) override;

private:
    std::vector<engine::Handle<engine::GameObject>> m_slots;
};
