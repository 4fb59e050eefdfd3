#pragma once
// One day of the login calendar: "Day " and its number, the reward (an item
// with its amount, or credits), a check mark once claimed and a highlight
// while it can be claimed. A tap claims the day.

#include <memory>
#include <string>

#include "battle/ItemData.h"
#include "platform/engine/BuiltinAssets.h"
#include "platform/engine/Component.h"
#include "platform/engine/Fields.h"
#include "platform/engine/Handle.h"
#include "platform/engine/ui/Graphic.h"

class DailyRewardSlot : public engine::Component {
public:
    engine::Handle<engine::Image> m_icon;
    engine::Handle<engine::Image> m_bg;
    engine::Handle<engine::GameObject> m_checkMark;
    engine::Handle<engine::GameObject> m_frame;
    engine::Handle<engine::Text> m_amountLabel;
    engine::Handle<engine::Text> m_dayLabel;
    engine::Handle<engine::Text> m_nameLabel;  // optional: the reward's name
    std::shared_ptr<engine::Sprite> m_currencyIcon;

    void SetItemInfo(std::shared_ptr<ItemData> data, int amount, int slotNumber, bool claimed, bool active);
    // The amount as a text in its own colour; its integer value is kept.
    void SetItemInfo(std::shared_ptr<ItemData> data, const std::string& amount, engine::Color amountColor,
                     int slotNumber, bool claimed, bool active);
    // Claims the day on the daily rewards screen among the slot's parents.
    void ShowDescription();
    std::string GetTitle() const;
    const std::shared_ptr<ItemData>& GetItem() const { return m_itemData; }
    std::shared_ptr<engine::Sprite> GetIcon() const;
    std::string GetDescription() const;
    int Amount() const { return m_amount; }
    int SlotNumber() const { return m_slotNumber; }

    void VisitFields(engine::FieldVisitor& v) override;

private:
    void Fill(std::shared_ptr<ItemData> data, int slotNumber, bool claimed, bool active);

    int m_amount = 1;
    int m_slotNumber = 0;
    std::shared_ptr<ItemData> m_itemData;
};
