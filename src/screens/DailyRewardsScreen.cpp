/*
 * Builds the day slots from the profile's reward table and handles claiming a day. Update takes a
 * fresh snapshot of the profile and compares it with the one the grid was built from; a difference
 * makes RefreshData destroy the slots and build them anew. RefreshData also fills the list of open
 * days, which GetItem uses as its gate before it pays.
 */
#include "screens/DailyRewardsScreen.h"

#include <algorithm>

#include "flow/GameController.h"
#include "platform/engine/Instantiate.h"
#include "platform/engine/ui/Selectable.h"
#include "profile/PlayerProfile.h"
#include "screens/DailyRewardSlot.h"
#include "screens/ScreenHelpers.h"

void DailyRewardsScreen::VisitFields(engine::FieldVisitor& v) {
    v.Field("m_scrollContent", m_scrollContent);
    v.Field("m_itemSlotPrefab", m_itemSlotPrefab);
}

void DailyRewardsScreen::OnEnable() {
    RefreshData();
}

DailyRewardsScreen::Basis DailyRewardsScreen::CurrentBasis() {
    PlayerProfile* profile = PlayerProfile::instance.Get();
    if (profile == nullptr) {
        return {};
    }
    // A profile with no stored claims compares as an empty list. With no profile at all the
    // defaults apply: a run of -1 and the login not settled.
    return {profile->LoginDaysInRow(), profile->GetDailyRewardsState().claimedSlots.value_or(std::vector<int>{}),
            !profile->IsLoginBeingRecorded()};
}

void DailyRewardsScreen::Update() {
    if (CurrentBasis() != m_builtFrom) {
        RefreshData();
    }
}

void DailyRewardsScreen::RefreshData() {
    screens::DestroyAll(m_slots);
    m_notClaimedSlots.clear();
    // The snapshot is stored before the early return below; otherwise a missing content object
    // would make Update rebuild on each frame.
    m_builtFrom = CurrentBasis();
    PlayerProfile* profile = PlayerProfile::instance.Get();
    engine::GameObject* content = m_scrollContent.Get();
    if (profile == nullptr || content == nullptr) {
        return;
    }
    const Inventory& table = profile->DailyRewardsData();
    const std::vector<int>& claimedSlots = m_builtFrom.claimed;
    // Until today's login is recorded no day is offered: the run may still change.
    const int daysInRow = m_builtFrom.loginSettled ? m_builtFrom.daysInRow : -1;
    if (table.items) {
        for (std::size_t i = 0; i < table.items->size(); ++i) {
            const InventoryCell& reward = (*table.items)[i];
            const int s = static_cast<int>(i);
            std::shared_ptr<ItemData> item = GameLinks::Catalog().GetItemByID(reward.itemID);
            engine::Handle<engine::GameObject> slot = engine::Instantiate(m_itemSlotPrefab, content);
            if (!slot) {
                continue;
            }
            // Day 9, for example, is in row 1, column 2, and so is placed at x = 180 + 190 * 2 =
            // 560 and y = -180 - 290 = -470.
            const int row = s / 7;  // seven days to a row
            screens::PlaceCell(*slot, 180.0f + 190.0f * static_cast<float>(s % 7),
                               -180.0f - 290.0f * static_cast<float>(row));
            const bool claimed = std::find(claimedSlots.begin(), claimedSlots.end(), s) != claimedSlots.end();
            // With a run value of 2 and day 0 claimed, days 1 and 2 are active and day 3 onward
            // stays locked. A run of -1 locks even day 0.
            const bool active = !claimed && daysInRow >= s;
            if (auto* day = slot->GetComponent<DailyRewardSlot>()) {
                day->SetItemInfo(std::move(item), reward.amount, s, claimed, active);
            }
            if (claimed || daysInRow < s) {
                if (auto* button = slot->GetComponent<engine::Button>()) {
                    button->interactable = false;
                }
            } else {
                m_notClaimedSlots.push_back(s);
            }
            m_slots.push_back(slot);
        }
    }
    screens::SetContentHeight(content, 160.0f + 160.0f * static_cast<float>(m_slots.size()));
}

void DailyRewardsScreen::GetItem(const std::shared_ptr<ItemData>& item, int amount, int cellNumber) {
    PlayerProfile* profile = PlayerProfile::instance.Get();
    // Only days this grid offers can be claimed (their buttons are the only live ones).
    const auto open = std::find(m_notClaimedSlots.begin(), m_notClaimedSlots.end(), cellNumber);
    if (profile == nullptr || open == m_notClaimedSlots.end()) {
        return;
    }
    // The reward and the claimed day are stored together.
    ProfileSaveBatch save(*profile);
    // A reward without an item is money, and the amount is then the sum to add.
    if (item) {
        profile->AddItemToInventory(item->ID(), amount);
    } else {
        profile->SetMoney(profile->Money() + amount);
        profile->MoneyEarnEvent(amount);
        profile->SaveProfile(SaveMode::Money);
    }
    profile->DailyRewardClaimed(cellNumber);
    // The iterator must be used before RefreshData, which clears and refills this list.
    m_notClaimedSlots.erase(open);
    if (m_notClaimedSlots.empty()) {
        GetGameObject().SetActive(false);
    }
    screens::PlayUiSound(SoundType::Pickup);
    RefreshData();
}

void DailyRewardsScreen::Close() {
    GetGameObject().SetActive(false);
    screens::PlayUiSound(SoundType::UI_Button);
}
