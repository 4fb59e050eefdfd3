#pragma once
// The workbench: one recipe row per recipe of the catalog, cheapest first;
// recipes of heroes the player owns are left out. Rebuilt whenever shown.

#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Fields.h"
#include "platform/engine/Handle.h"

class CraftScreen : public engine::Component {
public:
    engine::Handle<engine::GameObject> m_scrollContent;
    engine::Handle<engine::GameObject> m_craftSlotPrefab;

    void OnEnable() override;
    void RefreshInfo();
    const std::vector<engine::Handle<engine::GameObject>>& Slots() const { return m_slots; }

    void VisitFields(engine::FieldVisitor& v) override;

private:
    std::vector<engine::Handle<engine::GameObject>> m_slots;
};
