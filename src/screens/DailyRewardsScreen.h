#pragma once
// The login calendar: one day slot per entry of the daily reward table,
// seven to a row. Every unclaimed day up to the current run of login days
// can be claimed; the screen closes itself after the last open one. While
// today's login is still being recorded nothing is offered, and the calendar
// is rebuilt whenever the run or the claims change (the streak after today's
// login arrives after the screen may already be open).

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
    void Update() override;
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
    // What the calendar was built from: the run, the claimed days, the login settled.
    struct Basis {
        int daysInRow = -1;
        std::vector<int> claimed;
        bool loginSettled = false;
        bool operator==(const Basis&) const = default;
    };
    static Basis CurrentBasis();
    Basis m_builtFrom;
};
