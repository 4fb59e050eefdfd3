#pragma once
// The login calendar: one day slot per entry of the daily reward table,
// seven to a row. Every unclaimed day up to the current run of login days
// can be claimed; the screen closes itself after the last open one.

#include <memory>
#include <vector>

#include "battle/ItemData.h"
#include "platform/engine/Component.h"
#include "platform/engine/Fields.h"
#include "platform/engine/Handle.h"

class DailyRewardsScreen : public engine::Component {
public:
    engine::Handle<engine::GameObject> m_scrollContent;
    engine::Handle<engine::GameObject> m_itemSlotPrefab;

    void OnEnable() override;
    void RefreshData();
    // Claims day `cellNumber` (0-based): pays the reward, records the claim.
    void GetItem(const std::shared_ptr<ItemData>& item, int amount, int cellNumber);
    void Close();
    const std::vector<engine::Handle<engine::GameObject>>& Slots() const { return m_slots; }
    const std::vector<int>& NotClaimedSlots() const { return m_notClaimedSlots; }

    void VisitFields(engine::FieldVisitor& v) override;

private:
    std::vector<engine::Handle<engine::GameObject>> m_slots;
    std::vector<int> m_notClaimedSlots;
};
