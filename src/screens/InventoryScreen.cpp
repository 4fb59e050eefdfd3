/*
 * Lists the inventory stacks and either lets the player browse them or equips the tapped one on a
 * hero. OnEnable resets to browsing, so the chooser mode has to be set after the screen is shown:
 * SelectHero first, which does not redraw, then FilterItems, which does. UseItem acts on the hero
 * and slot remembered by SelectHero.
 */
#include "screens/InventoryScreen.h"

#include <cmath>

#include "flow/GameController.h"
#include "platform/engine/Instantiate.h"
#include "profile/PlayerProfile.h"
#include "screens/ItemInfoCell.h"
#include "screens/ScreenHelpers.h"

void InventoryScreen::VisitFields(engine::FieldVisitor& v) {
    v.Field("m_scrollContent", m_scrollContent);
    v.Field("m_itemSlotPrefab", m_itemSlotPrefab);
    v.Field("m_hint", m_hint);
}

void InventoryScreen::OnEnable() {
    m_selectedHero = nullptr;
    m_selectedItemID = -1;
    m_filter = false;
    m_closeAfterItemUse = false;
    RefreshData();
}

void InventoryScreen::SelectHero(std::shared_ptr<HeroData> selectedHero, int selectedItemID) {
    m_selectedHero = std::move(selectedHero);
    m_selectedItemID = selectedItemID;
    // Stays set until the screen is next enabled, so UseItem closes the storage instead of
    // redrawing it.
    m_closeAfterItemUse = true;
}

void InventoryScreen::FilterItems(ItemData::ItemType type) {
    m_filterType = type;
    m_filter = true;
    RefreshData();
}

void InventoryScreen::RefreshData() {
    // Old cells go before the early return below, so without a profile the list is left empty.
    screens::DestroyAll(m_slots);
    screens::SetText(m_hint, m_selectedHero ? "Tap an item to equip it." : BrowserHint);
    PlayerProfile* profile = PlayerProfile::instance.Get();
    engine::GameObject* content = m_scrollContent.Get();
    if (profile == nullptr || content == nullptr) {
        return;
    }
    const Inventory& inventory = profile->InventoryData();
    if (inventory.items) {
        for (const InventoryCell& stack : *inventory.items) {
            std::shared_ptr<ItemData> item = GameLinks::Catalog().GetItemByID(stack.itemID);
            // An id outside the catalog is read as no item (shown as credits).
            if (m_filter && (!item || item->Type() != m_filterType)) {
                continue;
            }
            engine::Handle<engine::GameObject> cell = engine::Instantiate(m_itemSlotPrefab, content);
            if (!cell) {
                continue;
            }
            // Counts the cells placed, so stacks dropped by the filter leave no holes. Cell 0 is
            // at 110, -90, cell 11 at 1320, -90, and cell 12 starts the next row at 110, -230.
            const int n = static_cast<int>(m_slots.size());
            const int row = n / 12;  // twelve cells to a row
            screens::PlaceCell(*cell, 110.0f * static_cast<float>(n % 12 + 1),
                               -90.0f - 140.0f * static_cast<float>(row));
            if (auto* itemCell = cell->GetComponent<ItemInfoCell>()) {
                // The amount comes from the stack, so one cell stands for the whole stack.
                itemCell->SetItemInfo(std::move(item), stack.amount);
            }
            m_slots.push_back(cell);
        }
    }
    screens::SetContentHeight(content, 90.0f + 90.0f * static_cast<float>(m_slots.size()));
}

// Without a hero, item or profile nothing is equipped, but the screen still closes or redraws.
void InventoryScreen::UseItem(const std::shared_ptr<ItemData>& item) {
    PlayerProfile* profile = PlayerProfile::instance.Get();
    if (m_selectedHero && item && profile != nullptr) {
        // The item moving from the inventory to the hero (and the one it replaces back) is one write.
        ProfileSaveBatch save(*profile);
        // The remembered item id tells the hero which worn item to replace. The hero is changed
        // first so that the saves below see the new equipment, and the batch ends with this block,
        // before the storage closes.
        m_selectedHero->EquipItem(*item, m_selectedItemID);
        profile->SaveHeroState(*m_selectedHero);
        profile->SaveProfile(SaveMode::Inventory);
        profile->SaveProfile(SaveMode::Heroes);
    }
    if (m_closeAfterItemUse) {
        if (GameController* game = GameController::instance) {
            game->CloseStorage();
        }
    } else {
        RefreshData();
    }
}
