/*
 * Draws the card of an owned hero and sells its upgrades. SetHeroInfo binds a template and a
 * profile record, and UpdateInfo redraws everything from that pair, so it has to run again after a
 * change to the record. UpdateInfo also stores the price it shows in m_upgradeCost, and
 * UpgradeHero charges that stored number instead of working it out anew. An upgrade raises the
 * hero's upgrade level and one randomly picked skill, saves both and redraws. The equipment screen
 * gets a callback that leads back to UpdateInfo.
 */
#include "screens/HeroInfoCell.h"

#include <string>

#include "battle/MathHelper.h"
#include "flow/GameController.h"
#include "profile/PlayerProfile.h"
#include "screens/ScreenHelpers.h"

void HeroInfoCell::VisitFields(engine::FieldVisitor& v) {
    HeroCard::VisitFields(v);
    v.Field("m_powerLabel", m_powerLabel);
    v.Field("m_upgradeCostLabel", m_upgradeCostLabel);
    v.Field("m_stars", m_stars);
    v.Field("m_lock", m_lock);
    v.Field("m_equipButton", m_equipButton);
}

// The template's price is a whole number before the modifier is applied, so only the product is
// rounded up: a price of 101 with a modifier of 1.5 gives 151.5 and costs 152.
int HeroInfoCell::UpgradePrice(float upgradeCostMod, float rarityCoef, int upgradeLevel) {
    const int base = HeroController::UpgradeCostFor(rarityCoef, upgradeLevel);
    return MathHelper::CeilToInt(upgradeCostMod * static_cast<float>(base));
}

void HeroInfoCell::SetHeroInfo(HeroController& hero, std::shared_ptr<HeroData> data) {
    if (!data) {
        return;
    }
    // Binding comes first because UpdateInfo returns at once while the hero or the record is
    // unset.
    Bind(hero, std::move(data));
    UpdateInfo();
}

void HeroInfoCell::UpdateInfo() {
    HeroController* hero = m_hero.Get();
    if (hero == nullptr || !m_heroData) {
        return;
    }
    const HeroData& data = *m_heroData;
    screens::SetText(m_levelLabel, "lvl " + std::to_string(data.Level));
    screens::SetText(m_heroTitle, hero->Title());
    if (engine::GameObject* lock = m_lock.Get()) {
        lock->SetActive(data.Locked);
    }
    screens::SetText(m_powerLabel, std::to_string(data.GetPower()));

    engine::Text* costLabel = m_upgradeCostLabel.Get();
    engine::GameObject* upgradeButton = costLabel != nullptr ? costLabel->GetGameObject().Parent() : nullptr;
    // Upgrade levels 0 to 4 can still be raised; at 5 the button goes. The stored price is not
    // refreshed in this branch, so UpgradeHero repeats the same test before using it.
    if (data.UpgradeLevel > MaxUpgrades - 1 || data.Locked) {
        if (upgradeButton != nullptr) {
            upgradeButton->SetActive(false);
        }
    } else {
        if (upgradeButton != nullptr) {
            upgradeButton->SetActive(true);
        }
        const PlayerProfile* profile = PlayerProfile::instance.Get();
        // Without a profile the price is shown unmodified.
        const float costMod = profile != nullptr ? profile->Balance().upgradeCostMod : 1.0f;
        m_upgradeCost = UpgradePrice(costMod, hero->RarityCoef(), data.UpgradeLevel);
        screens::SetText(m_upgradeCostLabel, std::to_string(m_upgradeCost));
    }
    if (engine::GameObject* equip = m_equipButton.Get()) {
        equip->SetActive(!data.Locked);
    }
    for (std::size_t k = 0; k < m_stars.size(); ++k) {
        if (engine::GameObject* star = m_stars[k].Get()) {
            // Stars fill from the front: upgrade level 2 lights stars 0 and 1 and turns the rest
            // off.
            star->SetActive(static_cast<int>(k) < data.UpgradeLevel);
        }
    }
    DrawSkillsAndStats();
}

// Template skills and the record's skill levels are matched by position, and a position the record
// has no level for is left out. With levels 1 and 3 and a maximum of 3 for both, only position 0
// is returned.
std::vector<int> HeroInfoCell::UpgradeCandidates() const {
    std::vector<int> candidates;
    const HeroController* hero = m_hero.Get();
    if (hero == nullptr || !m_heroData) {
        return candidates;
    }
    for (std::size_t k = 0; k < hero->m_skills.size(); ++k) {
        const Skill* skill = hero->m_skills[k].Get();
        if (skill == nullptr || !skill->IsUpgradable() || k >= m_heroData->SkillLevels.size()) {
            continue;
        }
        if (m_heroData->SkillLevels[k] < skill->MaxUpgradeLevel()) {
            candidates.push_back(static_cast<int>(k));
        }
    }
    return candidates;
}

void HeroInfoCell::UpgradeHero() {
    PlayerProfile* profile = PlayerProfile::instance.Get();
    HeroController* hero = m_hero.Get();
    if (profile == nullptr || hero == nullptr || !m_heroData) {
        return;
    }
    // The button is hidden past the last upgrade; a tap that still arrives buys nothing.
    if (m_heroData->Locked || m_heroData->UpgradeLevel > MaxUpgrades - 1) {
        return;
    }
    if (profile->Money() < m_upgradeCost) {
        return;
    }
    // Collected before any credits move, so a hero with no skill left to raise pays nothing. It
    // also means the random pick below never gets an empty list.
    const std::vector<int> candidates = UpgradeCandidates();
    if (candidates.empty()) {
        return;
    }
    const int cost = m_upgradeCost;
    profile->SetMoney(profile->Money() - cost);
    profile->MoneySpendEvent(cost, "hero_upgrade_" + std::to_string(hero->ID()));
    // The record is changed before the save calls below, so they work on the new levels.
    m_heroData->UpgradeLevel += 1;
    m_heroData->UpgradeSkill(MathHelper::GetRandomElement(candidates));
    profile->CheckAchievements();
    profile->SaveHeroState(*m_heroData);
    profile->SaveProfile({SaveMode::Heroes, SaveMode::Money});
    UpdateInfo();
}

void HeroInfoCell::ShowEquipmentInfo() {
    if (GameController* game = GameController::instance; game != nullptr && m_heroData) {
        // The callback holds a handle instead of a bare pointer because the card may be gone by
        // the time it runs; it then does nothing.
        engine::Handle<HeroInfoCell> self(this);
        game->OpenHeroEquipScreen(m_heroData, [self] {
            if (HeroInfoCell* cell = self.Get()) {
                cell->UpdateInfo();
            }
        });
    }
    screens::PlayUiSound(SoundType::UI_Button);
}
