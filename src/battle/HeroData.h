#pragma once
// Persisted progress of one hero of the player. Plain record: the profile
// keeps one per hero and writes it to the online database field by field
// under these names.

#include <optional>
#include <vector>

class ItemData;

struct HeroData {
    int ID = 0;
    int Level = 1;
    int Experience = 0;
    int UpgradeLevel = 0;
    std::vector<int> SkillLevels;
    bool Locked = true;
    // Absent in a new record and in one stored without the key.
    std::optional<std::vector<int>> m_equippedItems;

    // Level * 100 + upgrades * 500, times the rarity coefficient (ceiling, in
    // single precision), plus the cost of every equipped item.
    int GetPower() const;
    void UpgradeSkill(int idx);
    void SetSkillsCount(int count);
    void SetLevelData(int level, int exp);
    void SetItemsData(const std::vector<int>& equippedItems);
    void CheckItemsList();
    std::vector<int>& EquippedItems();

    // Takes one unit of `id` off the hero back into the inventory; nothing
    // when it is not equipped.
    void RemoveItem(const ItemData& item);
    void RemoveItem(int id);
    // Equips one unit of `item` from the inventory, replacing an equipped item
    // of the same type when every slot of the type is taken (the one named by
    // `oldItemID` when it is equipped).
    void EquipItem(const ItemData& item, int oldItemID);
};
