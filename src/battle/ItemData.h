#pragma once
// Catalog definition of one item kind, authored as a data asset under
// "Prefabs/Items/". Read-only at run time.

#include <memory>
#include <string>

#include "platform/engine/Asset.h"
#include "platform/engine/BuiltinAssets.h"
#include "platform/engine/Fields.h"

class ItemData : public engine::Asset {
public:
    // The numeric value also indexes the game's list of rarity colours.
    enum class ItemRarity { Common = 0, Rare = 1, Epic = 2, Legendary = 3 };
    // The equipment slot kind the item fits, or crafting material.
    enum class ItemType { ArmorEnhancement = 0, WeaponEnhancement = 1, Implant = 2, BattleModule = 3, Resource = 4 };

    int ID() const { return m_ID; }
    const std::string& Name() const { return m_name; }
    const std::shared_ptr<engine::Sprite>& Icon() const { return m_icon; }
    ItemRarity Rarity() const { return m_rarity; }
    ItemType Type() const { return m_type; }
    int Cost() const { return m_cost; }
    int StackSize() const { return m_stackSize; }
    int HealthBonus() const { return m_healthBonus; }
    int AttackBonus() const { return m_attackBonus; }
    int InitiativeBonus() const { return m_initiativeBonus; }
    int RegenBonus() const { return m_regenBonus; }
    float ResistanceBonus() const { return m_resistanceBonus; }
    float ArmorBonus() const { return m_armorBonus; }
    float DodgeBonus() const { return m_dodgeBonus; }
    float AccuracyBonus() const { return m_accuracyBonus; }
    float CritChanceBonus() const { return m_critChanceBonus; }

    void VisitFields(engine::FieldVisitor& v) override;

    // Editor fields, written by the content loader and by tests.
    int m_ID = 0;
    std::string m_name = "Item";
    std::shared_ptr<engine::Sprite> m_icon;
    ItemRarity m_rarity = ItemRarity::Common;
    ItemType m_type = ItemType::BattleModule;
    int m_cost = 1;       // sale price and share of hero power
    int m_stackSize = 1;  // most units one inventory cell holds
    int m_healthBonus = 0;
    int m_attackBonus = 0;
    int m_initiativeBonus = 0;
    int m_regenBonus = 0;
    float m_resistanceBonus = 0.0f;
    float m_armorBonus = 0.0f;
    float m_dodgeBonus = 0.0f;
    float m_accuracyBonus = 0.0f;
    float m_critChanceBonus = 0.0f;
};

template <>
struct engine::EnumTraits<ItemData::ItemRarity> {
    static constexpr EnumEntry Entries[] = {{"Common", 0}, {"Rare", 1}, {"Epic", 2}, {"Legendary", 3}};
};

template <>
struct engine::EnumTraits<ItemData::ItemType> {
    static constexpr EnumEntry Entries[] = {
        {"ArmorEnhancement", 0}, {"WeaponEnhancement", 1}, {"Implant", 2}, {"BattleModule", 3}, {"Resource", 4}};
};
