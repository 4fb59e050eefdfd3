/*
 * Answers the CatalogLinks lookups from two public maps that a test fills itself: items through
 * AddItem, heroes by direct assignment. An id that was not added gives null, which lets tests try
 * unknown ids as well as known ones.
 */
#pragma once
// A catalog of items and hero templates set up by a test, standing in for
// the game controller's catalogs.

#include <map>
#include <memory>
#include <vector>

#include "battle/GameLinks.h"
#include "battle/HeroController.h"
#include "battle/ItemData.h"

namespace battle_testing {

class FakeCatalog : public CatalogLinks {
public:
    std::shared_ptr<ItemData> GetItemByID(int id) const override {
        const auto it = items.find(id);
        return it == items.end() ? nullptr : it->second;
    }
    HeroController* GetHeroByID(int id) const override {
        const auto it = heroes.find(id);
        return it == heroes.end() ? nullptr : it->second;
    }
    // An unknown id counts as ArmorEnhancement, so it matches that type and no other.
    bool CompareItemsTypes(ItemData::ItemType type, int itemID) const override {
        const auto item = GetItemByID(itemID);
        return type == (item ? item->Type() : ItemData::ItemType::ArmorEnhancement);
    }
    const std::vector<engine::Color>& RarityColors() const override { return rarityColors; }
    engine::Color BuffColor() const override { return {0.0f, 1.0f, 0.0f, 1.0f}; }
    engine::Color DebuffColor() const override { return {1.0f, 0.0f, 0.0f, 1.0f}; }

    // Returns the same object the map holds, so a test can set bonuses on it afterwards. Adding an
    // id again replaces the entry, while holders of the earlier pointer keep the old item.
    std::shared_ptr<ItemData> AddItem(int id, ItemData::ItemType type, int cost = 1) {
        auto item = std::make_shared<ItemData>();
        item->m_ID = id;
        item->m_type = type;
        item->m_cost = cost;
        items[id] = item;
        return item;
    }

    std::map<int, std::shared_ptr<ItemData>> items;
    // Raw pointers: the map does not own the templates, so they must outlive the lookups.
    std::map<int, HeroController*> heroes;
    std::vector<engine::Color> rarityColors{
        {0.1f, 0.1f, 0.1f, 1.0f}, {0.2f, 0.2f, 0.2f, 1.0f}, {0.3f, 0.3f, 0.3f, 1.0f}, {0.4f, 0.4f, 0.4f, 1.0f}};
};

}  // namespace battle_testing
