#include "screens/ItemInfoCell.h"

#include "flow/GameController.h"

void ItemInfoCell::VisitFields(engine::FieldVisitor& v) {
    v.Field("m_icon", m_icon);
    v.Field("m_bg", m_bg);
    v.Field("m_amountLabel", m_amountLabel);
    v.Field("m_currencyIcon", m_currencyIcon);
}

void ItemInfoCell::SetItemInfo(std::shared_ptr<ItemData> data, int amount) {
    m_itemData = std::move(data);
    if (engine::Text* label = m_amountLabel.Get()) {
        label->text = std::to_string(amount);
    }
    if (engine::Image* icon = m_icon.Get()) {
        icon->sprite = GetIcon();
    }
    if (engine::Image* bg = m_bg.Get(); bg != nullptr && m_itemData) {
        const auto& colors = GameLinks::Catalog().RarityColors();
        const auto rarity = static_cast<std::size_t>(m_itemData->Rarity());
        if (rarity < colors.size()) {
            bg->color = colors[rarity];
        }
    }
}

std::string ItemInfoCell::GetTitle() const {
    return m_itemData ? m_itemData->Name() : "Credits";
}

std::string ItemInfoCell::GetDescription() const {
    return m_itemData ? "Cost: " + std::to_string(m_itemData->Cost()) : "Currency";
}

std::shared_ptr<engine::Sprite> ItemInfoCell::GetIcon() const {
    return m_itemData ? m_itemData->Icon() : m_currencyIcon;
}

void ItemInfoCell::ShowDescription() {
    if (GameController* game = GameController::instance) {
        game->ShowItemInfo(m_itemData, GetTitle(), GetDescription(), GetIcon());
    }
}
