#pragma once
// The hero card of an owned hero on the heroes screen: level, power, upgrade
// stars, skills and stats, the upgrade bought for credits and the way to the
// hero's equipment.

#include <memory>
#include <vector>

#include "profile/records/BalanceInfo.h"
#include "screens/HeroCard.h"

class HeroInfoCell : public HeroCard {
public:
    static constexpr int MaxUpgrades = 5;

    engine::Handle<engine::Text> m_powerLabel;
    // Its parent object is the upgrade button, shown and hidden as a whole.
    engine::Handle<engine::Text> m_upgradeCostLabel;
    std::vector<engine::Handle<engine::GameObject>> m_stars;
    engine::Handle<engine::GameObject> m_lock;
    engine::Handle<engine::GameObject> m_equipButton;

    // Binds the card to a template and the profile's record; null data
    // leaves the card untouched.
    void SetHeroInfo(HeroController& hero, std::shared_ptr<HeroData> data);
    void UpgradeHero();
    void ShowEquipmentInfo();
    int UpgradeCost() const { return m_upgradeCost; }

    // ceil(upgradeCostMod x the template's price for the rarity coefficient
    // and the upgrades bought), every step in single precision.
    static int UpgradePrice(float upgradeCostMod, float rarityCoef, int upgradeLevel);

    void VisitFields(engine::FieldVisitor& v) override;

private:
    void UpdateInfo();
    // Skill positions an upgrade may raise.
    std::vector<int> UpgradeCandidates() const;

    int m_upgradeCost = 0;
};
