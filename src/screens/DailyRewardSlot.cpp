/*
 * Fills one reward cell and passes a tap on to the DailyRewardsScreen above it. Both SetItemInfo
 * forms write the amount, then share Fill for the rest. A null item stands for a credits reward
 * throughout, and the stored item, amount and slot number are what a later tap hands over.
 */
#include "screens/DailyRewardSlot.h"

#include <cstdlib>

#include "screens/DailyRewardsScreen.h"
#include "screens/ItemInfoCell.h"
#include "screens/ScreenHelpers.h"

void DailyRewardSlot::VisitFields(engine::FieldVisitor& v) {
    v.Field("m_icon", m_icon);
    v.Field("m_nameLabel", m_nameLabel);
    v.Field("m_bg", m_bg);
    v.Field("m_checkMark", m_checkMark);
    v.Field("m_frame", m_frame);
    v.Field("m_amountLabel", m_amountLabel);
    v.Field("m_dayLabel", m_dayLabel);
    v.Field("m_currencyIcon", m_currencyIcon);
}

// Leaves the amount label's colour as it is; only the text form below sets one.
void DailyRewardSlot::SetItemInfo(std::shared_ptr<ItemData> data, int amount, int slotNumber, bool claimed,
                                  bool active) {
    screens::SetText(m_amountLabel, std::to_string(amount));
    m_amount = amount;
    Fill(std::move(data), slotNumber, claimed, active);
}

void DailyRewardSlot::SetItemInfo(std::shared_ptr<ItemData> data, const std::string& amount, engine::Color amountColor,
                                  int slotNumber, bool claimed, bool active) {
    screens::SetText(m_amountLabel, amount);
    if (engine::Text* label = m_amountLabel.Get()) {
        label->color = amountColor;
    }
    // Reads the leading integer of the text: "250" gives 250, and a text that does not start with
    // a number gives 0.
    m_amount = std::atoi(amount.c_str());
    Fill(std::move(data), slotNumber, claimed, active);
}

// Slot numbers count from zero while the label counts from one, so slot 0 reads "Day 1".
void DailyRewardSlot::Fill(std::shared_ptr<ItemData> data, int slotNumber, bool claimed, bool active) {
    m_slotNumber = slotNumber;
    screens::SetText(m_dayLabel, "Day " + std::to_string(slotNumber + 1));
    if (engine::GameObject* check = m_checkMark.Get()) {
        check->SetActive(claimed);
    }
    if (engine::GameObject* frame = m_frame.Get()) {
        frame->SetActive(active);
    }
    if (engine::Image* icon = m_icon.Get()) {
        // Credits have no rarity, so the icon keeps the colour it already had.
        if (data) {
            icon->color = screens::RarityColor(static_cast<int>(data->Rarity()));
        }
        icon->sprite = data ? data->Icon() : m_currencyIcon;
    }
    screens::SetText(m_nameLabel, data ? data->Name() : std::string("Credits"));
    // Moved last, because the icon and the name above still read data.
    m_itemData = std::move(data);
}

// The screen gets the zero-based slot number, not the day shown. Without a DailyRewardsScreen
// among the parents the tap does nothing.
void DailyRewardSlot::ShowDescription() {
    if (auto* screen = GetGameObject().GetComponentInParent<DailyRewardsScreen>()) {
        screen->GetItem(m_itemData, m_amount, m_slotNumber);
    }
}

std::string DailyRewardSlot::GetTitle() const {
    return ItemTitle(m_itemData.get());
}

// Makes the same choice as Fill, so a credits reward gives the currency icon here too.
std::shared_ptr<engine::Sprite> DailyRewardSlot::GetIcon() const {
    return m_itemData ? m_itemData->Icon() : m_currencyIcon;
}

std::string DailyRewardSlot::GetDescription() const {
    return ItemDescription(m_itemData.get());
}
