#pragma once
// The shared cell of one item and an amount (storage, drop lists, recipe
// resources, daily rewards): the item's icon in its rarity colour, or the
// credit icon for a credit amount, and the amount. It also writes the item's
// description text.

#include <memory>
#include <string>

#include "battle/ItemData.h"
#include "platform/engine/BuiltinAssets.h"
#include "platform/engine/Component.h"
#include "platform/engine/Fields.h"
#include "platform/engine/Handle.h"
#include "platform/engine/ui/Graphic.h"

// The description of an item: its type line, one line per bonus above zero
// and its price; "Currency\n\n" for no item (credits).
std::string ItemDescription(const ItemData* item);
// The item's name, or "Credits".
std::string ItemTitle(const ItemData* item);

class ItemInfoCell : public engine::Component {
public:
    engine::Handle<engine::Image> m_icon;
    engine::Handle<engine::Image> m_bg;
    engine::Handle<engine::Text> m_amountLabel;
    engine::Handle<engine::Text> m_nameLabel;  // optional: the item's name under its icon
    std::shared_ptr<engine::Sprite> m_currencyIcon;

    void SetItemInfo(std::shared_ptr<ItemData> data, int amount);
    // The amount as a ready text in its own colour (a recipe's "3/5").
    void SetItemInfo(std::shared_ptr<ItemData> data, const std::string& amount, engine::Color amountColor);
    std::string GetTitle() const { return ItemTitle(m_itemData.get()); }
    const std::shared_ptr<ItemData>& GetItem() const { return m_itemData; }
    std::shared_ptr<engine::Sprite> GetIcon() const;
    std::string GetDescription() const { return ItemDescription(m_itemData.get()); }
    // The cell's tap: equips the item in the storage's chooser, otherwise
    // shows its information.
    void ShowDescription();

    void VisitFields(engine::FieldVisitor& v) override;

private:
    void ShowItem(std::shared_ptr<ItemData> data);

    std::shared_ptr<ItemData> m_itemData;
};
