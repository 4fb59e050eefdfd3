/*
 * Checks experience and upgrade prices, set-up from a HeroData record, hits and deaths, healing,
 * queued texts, buffs, stuns and dodging. The usual path is to build a template, spawn combatants
 * from it, join them with MakeTeams where passives must reach allies or enemies, then act and
 * compare. Results are read from the hero, from its pending announcements, from Fired counts by
 * skill index, and from what the fixture's flow, sound, profile and logs recorded. Frames moves
 * time on, which set-up and the showing of texts depend on.
 */
#include <gmock/gmock.h>

#include "BattleFixture.h"
#include "platform/engine/Resources.h"

namespace battle_testing {
namespace {

using ::testing::ElementsAre;
using Trigger = Skill::SkillTrigger;
using Kind = HeroController::AnnounceType;

class HeroControllerTest : public BattleTest {
protected:
    // Reads the newest queued text, before it is shown. The queue must not be empty, since back()
    // on an empty container is undefined.
    static const Announce& Last(const HeroController& hero) { return hero.PendingAnnouncements().back(); }
};

TEST_F(HeroControllerTest, SinglePrecisionRoundingOfExperienceAndUpgradeCosts) {
    // The pattern is 100 + 20 × level, but levels 3, 6, 12, 21 and 24 come out one higher, for
    // example 161 instead of 160. Plain integer arithmetic would lose that extra point and change
    // the prices.
    const std::pair<int, int> needed[] = {{1, 120}, {2, 140},  {3, 161},  {4, 180},
                                          {6, 221}, {12, 341}, {21, 521}, {24, 581}};
    for (const auto& [level, exp] : needed) {
        EXPECT_EQ(HeroController::GetNeededExpForLevel(level), exp) << "level " << level;
    }

    HeroController* hero = MakeHeroTemplate(4);
    auto record = profile.GetHeroData(4);
    hero->SetHeroData(record);
    const int common[] = {500, 2298, 5606, 10557, 17247};
    const int rare[] = {520, 2457, 6092, 11605, 19130};
    for (int u = 0; u < 5; ++u) {
        // The hero was bound to this record once, before the loop, so the expected costs hold only
        // if it reads the shared record at each call and not a copy taken at binding.
        record->UpgradeLevel = u;
        hero->m_rarity = HeroController::HeroRarity::Common;
        EXPECT_EQ(hero->CurrentUpgradeCost(), common[u]) << "common, upgrade level " << u;
        hero->m_rarity = HeroController::HeroRarity::Rare;
        EXPECT_EQ(hero->CurrentUpgradeCost(), rare[u]) << "rare, upgrade level " << u;
    }
}

TEST_F(HeroControllerTest, ExperienceCheckPaysEveryLevelAtTheEntryLevelsPriceAndStopsAtTheCap) {
    struct Case {
        int upgrades;  // cap = 10 × (upgrades + 1)
        int level;
        int exp;
        int wantLevel;
        int wantExp;
    };
    // The price is fixed at the level held on entry. From level 1, 300 pays 120 twice and leaves
    // 60; charging 140 for the second level would leave 40. From level 9 the price is 280, so 1000
    // pays for three levels and leaves 160, while the level itself stops at 10.
    const Case cases[] = {
        {0, 1, 300, 3, 60},                        // two levels at 120 each
        {0, 1, 119, 1, 119},   {1, 3, 483, 6, 0},  // three levels at 161
        {0, 9, 1000, 10, 160},                     // cut back to the cap, the rest kept
        {0, 10, 5, 10, 300},                       // at the cap: a full bar
        {1, 10, 50, 10, 50},
    };
    HeroController* hero = MakeHeroTemplate(5);
    for (const Case& c : cases) {
        // The check writes level and experience back into the record, so each case needs a fresh
        // one.
        auto record = std::make_shared<HeroData>();
        record->ID = 5;
        record->Level = c.level;
        record->UpgradeLevel = c.upgrades;
        profile.records[5] = record;
        hero->SetHeroData(record);
        // Cleared after binding, so that a save found below can only come from SetExperience.
        profile.saves.clear();
        hero->SetExperience(c.exp);
        EXPECT_EQ(hero->Level(), c.wantLevel) << c.level << " + " << c.exp;
        EXPECT_EQ(hero->Experience(), c.wantExp) << c.level << " + " << c.exp;
        EXPECT_EQ(record->Level, c.wantLevel);
        EXPECT_EQ(record->Experience, c.wantExp);
        EXPECT_FALSE(profile.saves.empty());
    }
}

TEST_F(HeroControllerTest, SetUpFromTheRecordAddsEquipmentThenLevelGrowthOnce) {
    auto item = catalog.AddItem(17, ItemData::ItemType::ArmorEnhancement);
    item->m_healthBonus = 50;
    item->m_armorBonus = 0.05f;
    HeroController* proto = MakeHeroTemplate(6);
    proto->m_base.health = 200;
    proto->m_base.attack = 20;
    proto->m_base.armor = 0.1f;
    proto->m_perLevel.health = 10;
    proto->m_perLevel.attack = 2;
    proto->m_perLevel.armor = 0.01f;
    Skill* blow = MakeTemplate<Skill>("Blow");
    blow->m_minValue = 10;
    blow->m_maxValue = 15;
    blow->m_upgradeType = Skill::UpgradeType::MinMaxValue;
    proto->m_skills = {blow};
    auto record = profile.GetHeroData(6);
    record->Level = 3;
    record->SetItemsData({17, 99});  // 99 is not in the catalog and adds nothing
    record->SkillLevels = {3};

    HeroController* hero = Spawn(proto, false);
    Frames(1);  // first active: bound to the profile's record, then levelled
    EXPECT_TRUE(logs.Logged("hero 6: equipped item 99 is not in the item catalog"));
    EXPECT_EQ(hero->GetHeroData(), record);
    EXPECT_EQ(hero->Level(), 3);
    EXPECT_EQ(hero->MaxHealth(), 200 + 50 + 2 * 10);
    EXPECT_EQ(hero->Health(), hero->MaxHealth());
    // Level 3 means two steps of growth: attack is 20 + 2 × 2 = 24, and armour is 0.1 + 0.05 from
    // the item + 2 × 0.01 = 0.17.
    EXPECT_EQ(hero->Attack(), 24);
    EXPECT_NEAR(hero->Armor(), 0.17f, 1e-6f);
    // Skill level 3 adds a tenth of the original value for each level above the first: 10 becomes
    // 12 and 15 becomes 18.
    EXPECT_EQ(hero->GetSkills()[0]->m_minValue, 12);
    EXPECT_EQ(hero->GetSkills()[0]->m_maxValue, 18);

    // Binding twice must not stack the item: health is 200 + 50 = 250 both times, not 300. It is
    // not 270 either, because the two levels of growth are left out here.
    proto->SetHeroData(record);
    proto->SetHeroData(record);
    EXPECT_EQ(proto->MaxHealth(), 250) << "set-up rebuilds from base values without growth";
}

// Content that leaves accuracy out gets the rules' base of 0, read the same
// from the template (which screens show) and from a combatant, and only
// level growth raises it.
TEST_F(HeroControllerTest, AHeroWithNoAccuracyInItsContentStartsWithTheBaseAccuracy) {
    // Only the type and the id are given, so the other fields, accuracy among them, keep their
    // defaults.
    WriteFile("Enemies/Plain.json", R"({"name": "Plain", "components": [{"type": "HeroController", "m_ID": 901}]})");
    auto loaded = engine::Resources::Load<engine::GameObject>("Prefabs/Enemies/Plain");
    ASSERT_TRUE(loaded);
    const HeroController* proto = loaded->GetComponent<HeroController>();
    ASSERT_NE(proto, nullptr);
    EXPECT_EQ(proto->Accuracy(), 0.0f) << "the template";

    engine::Handle<HeroController> hero = engine::Instantiate(proto);
    ASSERT_TRUE(hero);
    Frames(1);
    EXPECT_EQ(hero->Accuracy(), 0.0f) << "the combatant";
    // No record is involved here: the level is set directly, and growth must count from level 1,
    // giving two steps for level 3.
    hero->SetLevel(3);
    EXPECT_EQ(hero->Accuracy(), 0.02f * 2.0f) << "two levels of the default growth";
}

TEST_F(HeroControllerTest, EachBranchOfAHitWithItsPassivesAndAnnouncements) {
    HeroController* proto = MakeHeroTemplate(1);
    // Fired finds a passive by its position in this list. Target and ally share the template, so
    // index 0 is GotDamage, 1 GotCriticalDamage, 2 LesserHealthPercentage and 3
    // AllyGotCriticalDamage on both.
    proto->m_skills = {MakePassive(Trigger::GotDamage), MakePassive(Trigger::GotCriticalDamage),
                       MakePassive(Trigger::LesserHealthPercentage, 0, 0.9f),
                       MakePassive(Trigger::AllyGotCriticalDamage)};
    HeroController* attackerProto = MakeHeroTemplate(2);
    attackerProto->m_skills = {MakePassive(Trigger::GotDamage)};
    HeroController* target = Spawn(proto);
    HeroController* ally = Spawn(proto);
    HeroController* attacker = Spawn(attackerProto);
    MakeTeams({target, ally}, {attacker});

    // Dodged: nothing but the text.
    target->GetDamage({.damage = 30, .attacker = attacker, .dodged = true});
    EXPECT_EQ(target->Health(), 100);
    EXPECT_EQ(Last(*target).announceText, "Dodge");
    EXPECT_EQ(Fired(*target, 0), 0);

    // Blocked by full armour, unless the hit ignores armour.
    target->SetArmor(1.0f);
    // Armour of 1 takes away the whole hit, so health stays at 100 and GotDamage must not fire.
    target->GetDamage({.damage = 30, .attacker = attacker});
    EXPECT_EQ(Last(*target).announceText, "Block");
    EXPECT_EQ(target->Health(), 100);
    EXPECT_EQ(Fired(*target, 0), 0);
    target->GetDamage({.damage = 30,
                       .attacker = attacker,
                       .ignoreArmor = true,
                       .ignoreDodge = true,
                       .dodged = true});  // ignores armour and dodge
    // Armour is still 1 and the hit is marked as dodged, yet all 30 points land: the two ignore
    // flags outrank both.
    EXPECT_EQ(target->Health(), 70);
    EXPECT_EQ(Fired(*target, 0), 1);
    // Back to no armour, so that the later hits show their full amounts.
    target->SetArmor(0.0f);

    // Reflected: the attacker takes the hit less its own armour; the reflector nothing.
    target->SetReflectionCount(1);
    // Half of 31 is 15.5, and the attacker loses 15: the fraction is dropped from the damage.
    attacker->SetArmor(0.5f);
    target->GetDamage({.damage = 31, .attacker = attacker});
    EXPECT_EQ(target->Health(), 70);
    EXPECT_EQ(Last(*target).announceText, "Reflected");
    EXPECT_EQ(attacker->Health(), 100 - 15);
    EXPECT_EQ(Fired(*attacker, 0), 1);
    EXPECT_EQ(Last(*attacker).type, Kind::Damage);
    // With a reflection left, the critical hit below would go back to the attacker as well.
    target->SetReflectionCount(0);

    // A critical hit: every damage passive, allies' included.
    target->GetDamage({.damage = 25, .attacker = attacker, .critical = true});
    // The critical flag does not raise the damage here: 70 - 25 = 45. The amount is expected to be
    // final when it arrives, and the flag selects passives and marks the text.
    EXPECT_EQ(target->Health(), 45);
    EXPECT_EQ(Last(*target).type, Kind::Damage);
    EXPECT_EQ(Last(*target).value, 25);
    EXPECT_TRUE(Last(*target).flag);
    EXPECT_EQ(Fired(*target, 0), 2);
    EXPECT_EQ(Fired(*target, 1), 1);
    EXPECT_EQ(Fired(*target, 2), 2) << "below 0.9 of maximum health after both damaging hits";
    // The victim counts as its own ally for this trigger, so it fires on the target as well as on
    // the ally.
    EXPECT_EQ(Fired(*target, 3), 1);
    EXPECT_EQ(Fired(*ally, 3), 1);
    EXPECT_EQ(Fired(*ally, 0), 0);
    EXPECT_TRUE(flow.removed.empty());
}

TEST_F(HeroControllerTest, AFatalHitRemovesTheCombatantAndFiresTheDeathPassivesOfBothTeams) {
    HeroController* proto = MakeHeroTemplate(1, HeroController::HeroType::Cyborg);
    // The animator matters for the removal: with one, the body stays for 2 seconds while "Die"
    // plays; without one the delay is 0.
    proto->GetGameObject().AddComponent<engine::Animator>();
    proto->m_skills = {MakePassive(Trigger::AllyDeath)};
    HeroController* attackerProto = MakeHeroTemplate(2);
    attackerProto->m_skills = {MakePassive(Trigger::EnemyDeath), MakePassive(Trigger::TargetDeath)};
    HeroController* target = Spawn(proto);
    HeroController* ally = Spawn(proto);
    HeroController* attacker = Spawn(attackerProto);
    MakeTeams({target, ally}, {attacker});
    Frames(1);

    target->GetDamage({.damage = 150, .attacker = attacker});
    // 150 points against 100 health stop at 0 and do not go negative.
    EXPECT_EQ(target->Health(), 0);
    EXPECT_EQ(target->State(), HeroController::HeroState::Death);
    EXPECT_THAT(flow.removed, ElementsAre(target));
    EXPECT_THAT(flow.removeDelays, ElementsAre(2.0f));
    EXPECT_THAT(sound.played, ElementsAre(SoundType::RobotDeath));
    EXPECT_THAT(target->GetComponent<engine::Animator>()->TriggerHistory(), ElementsAre("Die"));
    EXPECT_EQ(Fired(*target, 0), 1) << "AllyDeath fires on the fallen one too";
    EXPECT_EQ(Fired(*ally, 0), 1);
    EXPECT_EQ(Fired(*attacker, 0), 1);
    EXPECT_EQ(Fired(*attacker, 1), 1);

    // A hit on the fallen one counts as a kill again, but it dies only once.
    target->GetDamage({.damage = 10, .attacker = attacker});
    // TargetDeath belongs to the hit and fires again, while removal and AllyDeath belong to the
    // change into the Death state, which happens once.
    EXPECT_EQ(Fired(*attacker, 1), 2);
    EXPECT_EQ(flow.removed.size(), 1u);
    EXPECT_EQ(Fired(*ally, 0), 1);

    Frames(10);
    EXPECT_TRUE(flow.texts.empty()) << "a fallen combatant's queued texts are dropped";
}

TEST_F(HeroControllerTest, ADeathPassiveThatHealsCancelsTheDeath) {
    HeroController* proto = MakeHeroTemplate(1);
    // The arguments after the trigger are the healing of 40, an unused health share and a single
    // firing.
    proto->m_skills = {MakePassive(Trigger::Death, 40, 0.0f, 1), MakePassive(Trigger::AllyDeath)};
    HeroController* attackerProto = MakeHeroTemplate(2);
    attackerProto->m_skills = {MakePassive(Trigger::EnemyDeath), MakePassive(Trigger::TargetDeath)};
    HeroController* target = Spawn(proto);
    HeroController* attacker = Spawn(attackerProto);
    MakeTeams({target}, {attacker});

    target->GetDamage({.damage = 150, .attacker = attacker});
    // Health first drops to 0, then the Death passive heals 40 before the death is settled. That
    // order keeps the combatant in play and stops AllyDeath and EnemyDeath from firing.
    EXPECT_EQ(target->Health(), 40);
    EXPECT_NE(target->State(), HeroController::HeroState::Death);
    EXPECT_TRUE(flow.removed.empty());
    EXPECT_EQ(Fired(*target, 1), 0);
    EXPECT_EQ(Fired(*attacker, 0), 0);
    EXPECT_EQ(Fired(*attacker, 1), 1) << "the hit still counts for the attacker";

    target->GetDamage({.damage = 150, .attacker = attacker});  // no firing left: it falls
    EXPECT_EQ(target->State(), HeroController::HeroState::Death);
    EXPECT_THAT(flow.removeDelays, ElementsAre(0.0f)) << "no animator: removed at once";
    EXPECT_EQ(Fired(*attacker, 0), 1);
}

TEST_F(HeroControllerTest, RegenerationAndHealingAnnounceWhatWasAskedAndFillOnlyToTheMaximum) {
    HeroController* proto = MakeHeroTemplate(1);
    proto->m_skills = {MakePassive(Trigger::BiggerHealthPercentage, 0, 0.5f)};
    HeroController* hero = Spawn(proto);
    hero->SetRegen(5);

    hero->OnTurnStart();  // at full health
    EXPECT_EQ(Last(*hero).type, Kind::Healing);
    // Regeneration announces only what was missing: 0 at full health, and below 2 of its 5 points
    // at 98. A direct Heal announces the full request, 50, although only 10 fit.
    EXPECT_EQ(Last(*hero).value, 0);
    EXPECT_EQ(hero->Health(), 100);

    hero->SetHealth(98);
    hero->OnTurnStart();
    EXPECT_EQ(Last(*hero).value, 2);
    EXPECT_EQ(hero->Health(), 100);

    hero->SetHealth(90);
    hero->Heal(50);
    EXPECT_EQ(Last(*hero).value, 50);
    EXPECT_EQ(hero->Health(), 100);
    EXPECT_EQ(Fired(*hero, 0), 5) << "every heal and health change above half fires it, until the firings run out";
    // Neither regeneration nor the passives it fires may end the turn.
    EXPECT_TRUE(flow.nextTurns.empty());
}

TEST_F(HeroControllerTest, AnnouncementsShowOneTextEveryFifthOfASecond) {
    HeroController* hero = Spawn(MakeHeroTemplate(1));
    Frames(1, 0.05f);
    // The three kinds differ in their text: damage gets a minus, with an exclamation mark when the
    // flag is set, healing gets a plus, and a buff shows its own words.
    hero->PushAnnounce(Kind::Damage, "", 7, true);
    hero->PushAnnounce(Kind::Healing, "", 4, false);
    hero->PushAnnounce(Kind::Buff, "Stunned", 0, false);
    std::vector<float> shownAt;
    // Thirty frames of 0.05 s make 1.5 s, ample for three texts 0.2 s apart. Comparing the count
    // around each frame catches two texts shown at once.
    for (int frame = 0; frame < 30; ++frame) {
        const std::size_t before = flow.texts.size();
        Frames(1, 0.05f);
        if (flow.texts.size() > before) {
            EXPECT_EQ(flow.texts.size(), before + 1);
            shownAt.push_back(engine::Time::GameTime());
        }
    }
    EXPECT_THAT(flow.texts, ElementsAre("-7!", "+4", "Stunned"));
    ASSERT_EQ(shownAt.size(), 3u);
    // The small allowance covers rounding in the summed frame times.
    EXPECT_GE(shownAt[1] - shownAt[0], 0.2f - 1e-4f);
    EXPECT_GE(shownAt[2] - shownAt[1], 0.2f - 1e-4f);
}

TEST_F(HeroControllerTest, BuffsRefusedByAllowedTypesAreNeitherAppliedNorAnnounced) {
    HeroController* hero = Spawn(MakeHeroTemplate(1, HeroController::HeroType::Mechanism));
    Buff* beastOnly = MakeBuff("Frenzy", Buff::BuffType::Attack, 5.0f, false);
    beastOnly->m_allowedHeroTypes = {HeroController::HeroType::Animal, HeroController::HeroType::Insect};
    hero->PushBuff(*beastOnly, hero, 1);
    EXPECT_TRUE(hero->GetBuffs().empty());
    EXPECT_TRUE(hero->PendingAnnouncements().empty());
    EXPECT_EQ(hero->Attack(), 10);

    // The list is read again at each PushBuff, so widening it lets the same buff through, and
    // attack goes from 10 to 15.
    beastOnly->m_allowedHeroTypes.push_back(HeroController::HeroType::Mechanism);
    hero->PushBuff(*beastOnly, hero, 1);
    ASSERT_EQ(hero->GetBuffs().size(), 1u);
    EXPECT_EQ(Last(*hero).announceText, "Frenzy");
    EXPECT_EQ(hero->Attack(), 15);

    hero->ExtendBuffs(2, true);  // no debuff to extend: the text still shows
    EXPECT_EQ(Last(*hero).announceText, "Debuffs extended");
    // Only debuffs were to be extended, so the buff keeps its lifetime of 2 instead of reaching 4.
    EXPECT_EQ(hero->GetBuffs()[0]->GetCurrLifetime(), 2);
}

TEST_F(HeroControllerTest, AStunnedTurnStartCostsTheTurnEvenOnTheStunsLastTurn) {
    HeroController* hero = Spawn(MakeHeroTemplate(1));
    hero->PushBuff(*MakeBuff("Stunned", Buff::BuffType::Stun, 1.0f, true, 1), nullptr, 1);
    EXPECT_EQ(hero->StunCount(), 1);
    hero->OnTurnStart();
    // The stun runs out during this very turn start, so whether the turn is lost has to be decided
    // from the count before buffs expire.
    EXPECT_EQ(hero->StunCount(), 0);
    EXPECT_TRUE(hero->GetBuffs().empty());
    // The lost turn still costs 100 initiative, as the next hero could not come up otherwise on
    // merit of order alone.
    EXPECT_EQ(hero->Initiative(), 1 - 100);
    // A skipped turn is passed on with true; a turn ended by a skill passes false.
    EXPECT_THAT(flow.nextTurns, ElementsAre(true));
}

TEST_F(HeroControllerTest, AccuracyAtOrAboveTheDodgeMakesDodgingImpossible) {
    HeroController* target = Spawn(MakeHeroTemplate(1));
    HeroController* attacker = Spawn(MakeHeroTemplate(2));
    target->SetDodge(0.3f);
    attacker->SetAccuracy(0.3f);
    // The chance is dodge less accuracy, and 0.3 - 0.3 leaves nothing. The counter runs on into
    // the second loop, which works because it must still be 0 there.
    int dodged = 0;
    for (int i = 0; i < 500; ++i) {
        dodged += target->CheckDodge(*attacker) ? 1 : 0;
    }
    EXPECT_EQ(dodged, 0);
    attacker->SetAccuracy(0.1f);
    for (int i = 0; i < 500; ++i) {
        dodged += target->CheckDodge(*attacker) ? 1 : 0;
    }
    // The chance is now 0.3 - 0.1 = 0.2, so about 100 of 500 are expected. The bounds lie 40 to
    // either side, more than four standard deviations, so a chance failure is very rare.
    EXPECT_GT(dodged, 60);  // about a fifth
    EXPECT_LT(dodged, 140);
}

}  // namespace
}  // namespace battle_testing
