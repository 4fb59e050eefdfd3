/*
 * Works out a hero's power and keeps its progress record consistent while skills, level and
 * equipment change. The equipped list is optional, so code that edits it in place creates it
 * first. Equipping and unequipping move units between that list and the profile's inventory, and
 * the hero's slot types decide whether an item fits at all.
 */
#include "battle/HeroData.h"

#include <algorithm>
#include <cmath>

#include "battle/GameLinks.h"
#include "battle/HeroController.h"
#include "battle/ItemData.h"
#include "battle/MathHelper.h"

int HeroData::GetPower() const {
    float coefficient = 1.0f;
    if (HeroController* hero = GameLinks::Catalog().GetHeroByID(ID); hero != nullptr) {
        coefficient = hero->RarityCoef();
    }
    const int base = Level * 100 + UpgradeLevel * 500;
    // Only the level part is scaled; item costs are added after the rounding. Level 3 with one
    // upgrade gives 800, and a coefficient of 1.5 makes that 1200 before items.
    int power = MathHelper::CeilToInt(coefficient * static_cast<float>(base));
    if (m_equippedItems) {
        for (int id : *m_equippedItems) {
            if (const auto item = GameLinks::Catalog().GetItemByID(id)) {
                power += item->Cost();
            }
        }
    }
    return power;
}

void HeroData::UpgradeSkill(int idx) {
    // A bad index throws std::out_of_range, a negative one too, since the cast makes it huge.
    SkillLevels.at(static_cast<std::size_t>(idx)) += 1;
}

void HeroData::SetSkillsCount(int count) {
    // Levels already present win, so a repeated call cannot reset upgraded skills.
    if (!SkillLevels.empty()) {
        return;
    }
    for (int i = 0; i < count; ++i) {
        SkillLevels.push_back(1);
    }
}

void HeroData::SetLevelData(int level, int exp) {
    Level = level;
    Experience = exp;
    CheckItemsList();
}

void HeroData::SetItemsData(const std::vector<int>& equippedItems) {
    m_equippedItems = equippedItems;
}

void HeroData::CheckItemsList() {
    if (!m_equippedItems) {
        m_equippedItems.emplace();
    }
}

std::vector<int>& HeroData::EquippedItems() {
    CheckItemsList();
    return *m_equippedItems;
}

void HeroData::RemoveItem(const ItemData& item) {
    RemoveItem(item.ID());
}

void HeroData::RemoveItem(int id) {
    std::vector<int>& items = EquippedItems();
    const auto found = std::find(items.begin(), items.end(), id);
    if (found == items.end()) {
        return;
    }
    items.erase(found);
    GameLinks::Profile().AddItemToInventory(id, 1);
}

void HeroData::EquipItem(const ItemData& item, int oldItemID) {
    CheckItemsList();
    HeroController* hero = GameLinks::Catalog().GetHeroByID(ID);
    if (hero == nullptr) {
        return;
    }
    const auto& slotTypes = hero->ItemSlots();
    const auto slots = std::count(slotTypes.begin(), slotTypes.end(), item.Type());
    if (slots == 0) {
        return;
    }
    bool replaced = false;
    long sameType = 0;
    // RemoveItem erases from the live list, so the loop walks a copy.
    const std::vector<int> snapshot = *m_equippedItems;
    for (int equippedID : snapshot) {
        if (!GameLinks::Catalog().CompareItemsTypes(item.Type(), equippedID)) {
            continue;
        }
        ++sameType;
        // With two slots holding A and B, an oldItemID of A replaces A at once; an id that is not
        // equipped lets the count reach 2 and replaces B.
        if (sameType == slots || equippedID == oldItemID) {
            RemoveItem(equippedID);
            m_equippedItems->push_back(item.ID());
            replaced = true;
            break;
        }
    }
    if (!replaced) {
        m_equippedItems->push_back(item.ID());
    }
    GameLinks::Profile().RemoveItemFromInventory(item.ID(), 1);
    GameLinks::Profile().CheckAchievements();
}
