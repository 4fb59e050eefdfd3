#pragma once
// The shared cell of one item and an amount: the item's icon on its rarity
// colour, or the credit icon when there is no item, and the amount. A tap
// shows the item's information.

#include <memory>
#include <string>

#include "battle/ItemData.h"
#include "platform/engine/BuiltinAssets.h"
#include "platform/engine/Component.h"
#include "platform/engine/Fields.h"
#include "platform/engine/Handle.h"
#include "platform/engine/ui/Graphic.h"

class ItemInfoCell : public engine::Component {
public:
    engine::Handle<engine::Image> m_icon;
    engine::Handle<engine::Image> m_bg;
    engine::Handle<engine::Text> m_amountLabel;
    std::shared_ptr<engine::Sprite> m_currencyIcon;

    void SetItemInfo(std::shared_ptr<ItemData> data, int amount);
    // The item's name, or "Credits" for no item.
    std::string GetTitle() const;
    std::string GetDescription() const;
    std::shared_ptr<engine::Sprite> GetIcon() const;
    const std::shared_ptr<ItemData>& GetItem() const { return m_itemData; }
    // The cell's tap: the item's information popup.
    void ShowDescription();

    void VisitFields(engine::FieldVisitor& v) override;

private:
    std::shared_ptr<ItemData> m_itemData;
};
