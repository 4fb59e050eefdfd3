/*
 * Puts given texts and icons into the two information popups and carries out a sale from the item
 * popup. SetData fills whichever widgets are set and leaves showing the popup to the caller. The
 * item popup also keeps the item, which SellItem later checks against the inventory, turns into
 * money and removes.
 */
#include "flow/popups/DescriptionPopup.h"

#include "flow/GameController.h"
#include "profile/PlayerProfile.h"

void DescriptionPopup::VisitFields(engine::FieldVisitor& v) {
    v.Field("m_title", m_title);
    v.Field("m_desc", m_desc);
    v.Field("m_icon", m_icon);
    v.Field("m_defaultIcon", m_defaultIcon);
}

void DescriptionPopup::SetData(const std::string& title, const std::string& desc,
                               std::shared_ptr<engine::Sprite> icon) {
    if (engine::Text* t = m_title.Get()) {
        t->text = title;
    }
    if (engine::Text* d = m_desc.Get()) {
        d->text = desc;
    }
    if (engine::Image* image = m_icon.Get()) {
        image->sprite = icon ? std::move(icon) : m_defaultIcon;
    }
}

void ItemDescriptionPopup::VisitFields(engine::FieldVisitor& v) {
    v.Field("m_title", m_title);
    v.Field("m_desc", m_desc);
    v.Field("m_icon", m_icon);
}

// A null item leaves the name empty and the icon unset, and SellItem then has nothing to sell.
void ItemDescriptionPopup::SetData(std::shared_ptr<ItemData> itemData, const std::string& desc) {
    m_itemData = std::move(itemData);
    if (engine::Text* t = m_title.Get()) {
        t->text = m_itemData ? m_itemData->Name() : std::string();
    }
    if (engine::Text* d = m_desc.Get()) {
        d->text = desc;
    }
    if (engine::Image* image = m_icon.Get()) {
        image->sprite = m_itemData ? m_itemData->Icon() : nullptr;
    }
}

void ItemDescriptionPopup::SellItem() {
    GameController* game = GameController::instance;
    PlayerProfile* profile = PlayerProfile::instance.Get();
    // Only an item the inventory holds is sold (a second tap finds none left).
    if (m_itemData && profile != nullptr && profile->GetInventoryItemCount(m_itemData->ID()) > 0) {
        // The item leaves the inventory and its credits arrive in one write.
        ProfileSaveBatch save(*profile);
        // With 200 credits and a cost of 50 the balance becomes 250. Every change to the profile
        // stays inside this block, where `save` is alive.
        const int cost = m_itemData->Cost();
        profile->SetMoney(profile->Money() + cost);
        profile->MoneyEarnEvent(cost);
        profile->RemoveItemFromInventory(m_itemData->ID(), 1);
        profile->SaveProfile(SaveMode::Money);
    }
    // Runs whether or not a unit was sold, so a tap on sell closes the popup either way.
    if (game != nullptr) {
        game->RefreshInventory();
        game->HideInfoPopup();
    }
}
