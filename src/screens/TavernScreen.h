#pragma once
// The tavern: a purchase card for every hero of the catalog the player does
// not own yet, in catalog order. Rebuilt whenever shown and after a purchase.

#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Fields.h"
#include "platform/engine/Handle.h"

class TavernScreen : public engine::Component {
public:
    engine::Handle<engine::GameObject> m_scrollContent;
    engine::Handle<engine::GameObject> m_heroSlotPrefab;
    engine::Handle<engine::GameObject> m_emptyLabel;  // optional: shown while no hero is for hire

    void OnEnable() override;
    void RefreshInfo();
    const std::vector<engine::Handle<engine::GameObject>>& Slots() const { return m_slots; }

    void VisitFields(engine::FieldVisitor& v) override;

private:
    std::vector<engine::Handle<engine::GameObject>> m_slots;
};
