#pragma once
// The storage: one item cell per inventory stack, twelve to a row. Shown
// from the ship it is a browser (a tap shows the item with its sell
// button); opened by the equipment screen it is a chooser that lists one
// item type, and a tap equips the item on the hero and closes it.

#include <memory>
#include <vector>

#include "battle/HeroData.h"
#include "battle/ItemData.h"
#include "flow/ManagementScreens.h"
#include "flow/RefreshableScreen.h"
#include "platform/engine/Component.h"
#include "platform/engine/Fields.h"
#include "platform/engine/Handle.h"
#include "platform/engine/ui/Graphic.h"

class InventoryScreen : public engine::Component, public ItemChooser, public RefreshableScreen {
public:
    static constexpr const char* BrowserHint = "Tap an item to see what it does or to sell it.";

    engine::Handle<engine::GameObject> m_scrollContent;
    engine::Handle<engine::GameObject> m_itemSlotPrefab;
    engine::Handle<engine::Text> m_hint;  // optional: what a tap does in the current mode

    // Whenever shown: back to browsing every item.
    void OnEnable() override;
    void SelectHero(std::shared_ptr<HeroData> selectedHero, int selectedItemID) override;
    void FilterItems(ItemData::ItemType type) override;
    bool IsHeroEquipment() const { return m_selectedHero != nullptr; }
    void UseItem(const std::shared_ptr<ItemData>& item);
    void RefreshData() override;
    const std::vector<engine::Handle<engine::GameObject>>& Slots() const { return m_slots; }

    void VisitFields(engine::FieldVisitor& v) override;

private:
    std::vector<engine::Handle<engine::GameObject>> m_slots;
    bool m_filter = false;
    bool m_closeAfterItemUse = false;
    std::shared_ptr<HeroData> m_selectedHero;
    int m_selectedItemID = -1;
    ItemData::ItemType m_filterType = ItemData::ItemType::ArmorEnhancement;
};
