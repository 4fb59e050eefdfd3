/*
 * Turns an item and an amount into what a cell shows, with null data standing for credits
 * throughout. The free functions build the title and the rich-text description from an item
 * pointer, and the cell's getters call them for the item it holds. Both SetItemInfo forms write
 * the amount and then hand the item to ShowItem, which fills icon and name and stores the item. A
 * tap later reads that stored item, so a cell that was given none behaves as a credit cell.
 */
#include "screens/ItemInfoCell.h"

#include "flow/GameController.h"
#include "platform/engine/GameObject.h"
#include "screens/HeroStats.h"
#include "screens/InventoryScreen.h"
#include "screens/ScreenHelpers.h"

namespace {

// The line breaks belong to the returned text, so the caller appends bonus lines directly. A type
// without a case yields an empty string, and the description then starts with its first bonus or
// the cost.
std::string TypeLine(ItemData::ItemType type) {
    switch (type) {
        case ItemData::ItemType::ArmorEnhancement:
            return "Armor Enhancement\n\n\n";
        case ItemData::ItemType::WeaponEnhancement:
            return "Weapon Enhancement\n\n";
        case ItemData::ItemType::Implant:
            return "Implant\n\n";
        case ItemData::ItemType::BattleModule:
            return "Battle Module\n\n";
        case ItemData::ItemType::Resource:
            return "Resource\n\n";
    }
    return {};
}

// The plus sign is fixed text, so callers pass values above zero. For "Armor", 12 and true the
// visible text is "Armor bonus: +12%", with the figure in green.
std::string BonusLine(const char* name, int value, bool percent) {
    return std::string(name) + " bonus: <color=#0fff00>+" + std::to_string(value) + (percent ? "%" : "") +
           "</color>\n\n";
}

}  // namespace

std::string ItemTitle(const ItemData* item) {
    return item != nullptr ? item->Name() : "Credits";
}

std::string ItemDescription(const ItemData* item) {
    if (item == nullptr) {
        return "Currency\n\n";
    }
    std::string text = TypeLine(item->Type());
    // The test is made on the raw fraction, before WholePercent converts it for display.
    const auto fraction = [&](const char* name, float value) {
        if (value > 0.0f) {
            text += BonusLine(name, WholePercent(value), true);
        }
    };
    const auto whole = [&](const char* name, int value) {
        if (value > 0) {
            text += BonusLine(name, value, false);
        }
    };
    fraction("Armor", item->ArmorBonus());
    whole("Health", item->HealthBonus());
    fraction("Accuracy", item->AccuracyBonus());
    whole("Attack", item->AttackBonus());
    fraction("Crit chance", item->CritChanceBonus());
    fraction("Dodge", item->DodgeBonus());
    whole("Initiative", item->InitiativeBonus());
    whole("Regen", item->RegenBonus());
    fraction("Resistance", item->ResistanceBonus());
    text += "Cost: <color=#ffff00>" + std::to_string(item->Cost()) + "</color>";
    return text;
}

void ItemInfoCell::VisitFields(engine::FieldVisitor& v) {
    v.Field("m_icon", m_icon);
    v.Field("m_bg", m_bg);
    v.Field("m_amountLabel", m_amountLabel);
    v.Field("m_nameLabel", m_nameLabel);
    v.Field("m_currencyIcon", m_currencyIcon);
}

void ItemInfoCell::SetItemInfo(std::shared_ptr<ItemData> data, int amount) {
    screens::SetText(m_amountLabel, std::to_string(amount));
    ShowItem(std::move(data));
}

void ItemInfoCell::SetItemInfo(std::shared_ptr<ItemData> data, const std::string& amount, engine::Color amountColor) {
    screens::SetText(m_amountLabel, amount);
    if (engine::Text* label = m_amountLabel.Get()) {
        label->color = amountColor;
    }
    ShowItem(std::move(data));
}

// Null data selects the credit look: the currency sprite and the name "Credits". The icon's colour
// is written only for an item, so for credits it stays as it was.
void ItemInfoCell::ShowItem(std::shared_ptr<ItemData> data) {
    if (engine::Image* icon = m_icon.Get()) {
        if (data) {
            icon->color = screens::RarityColor(static_cast<int>(data->Rarity()));
        }
        icon->sprite = data ? data->Icon() : m_currencyIcon;
    }
    screens::SetText(m_nameLabel, data ? data->Name() : std::string("Credits"));
    // The move comes last because the icon and name above still read data.
    m_itemData = std::move(data);
}

std::shared_ptr<engine::Sprite> ItemInfoCell::GetIcon() const {
    return m_itemData ? m_itemData->Icon() : m_currencyIcon;
}

// In the equipment chooser the tap uses the item and returns, so no information window opens. In
// both branches m_itemData is null for a credit cell.
void ItemInfoCell::ShowDescription() {
    InventoryScreen* inventory = GetGameObject().GetComponentInParent<InventoryScreen>();
    if (inventory != nullptr && inventory->IsHeroEquipment()) {
        inventory->UseItem(m_itemData);
        return;
    }
    if (GameController* game = GameController::instance) {
        game->ShowItemInfo(m_itemData, GetTitle(), GetDescription(), GetIcon());
    }
}
