/*
 * Compares complete skill descriptions, including colour tags and line breaks, with the text
 * players read. Each test builds a skill through the fixture, sets the fields that choose the
 * wording, and asks for GetDescription. Together they cover melee, ranged, area, passive and
 * healing skills, and the preview of the next level. Since whole strings are compared, a change to
 * one space or line break in the wording fails here.
 */
#include <gmock/gmock.h>

#include "BattleFixture.h"

namespace battle_testing {
namespace {

using Up = Skill::UpgradeType;
using Trigger = Skill::SkillTrigger;

class SkillDescriptionTest : public BattleTest {
protected:
    // The upgrade type has to be set before SetSkillLevel, which applies the improvement at once
    // according to that type.
    Skill* Melee(int minValue, int maxValue, Up upgrade, int level) {
        Skill* skill = MakeAttack(minValue, maxValue);
        skill->m_cooldown = 1;
        skill->m_upgradeType = upgrade;
        skill->SetSkillLevel(level);
        return skill;
    }
    // Builds a debuff for the whole enemy team; an empty list of types means that it works on any
    // creature.
    Buff* Debuff(const std::string& title, int lifetime, std::vector<HeroController::HeroType> allowed = {}) {
        Buff* buff = MakeBuff(title, Buff::BuffType::Attack, 1.0f, true, lifetime);
        buff->m_applyToAll = true;
        buff->m_allowedHeroTypes = std::move(allowed);
        return buff;
    }
};

TEST_F(SkillDescriptionTest, AMeleeSkillPreviewsItsNextLevelUntilTheLast) {
    // Level 3 reads 12-18. The preview for level 4 is 10 × 1.3 = 13 and 15 × 1.3 = 19.5, rounded
    // up to 20.
    EXPECT_EQ(Melee(10, 15, Up::MinMaxValue, 3)->GetDescription(),
              "Inflicts <color=#ffff00>12-18</color> damage(<color=#00ff00>13-20</color> on the next level)\n\n"
              "Cooldown: <color=#ffff00>1</color> turns\n");
    // Level 5 is the last, so the bracket with the next values disappears.
    EXPECT_EQ(Melee(10, 15, Up::MinMaxValue, 5)->GetDescription(),
              "Inflicts <color=#ffff00>14-21</color> damage\n\n"
              "Cooldown: <color=#ffff00>1</color> turns\n");
}

TEST_F(SkillDescriptionTest, APassiveSkillNamesItsTriggerAndItsFirings) {
    // A quarter is exact in binary, so it stays 25% even though shares are rounded up.
    Skill* skill = MakePassive(Trigger::LesserHealthPercentage, 0, 0.25f, 2);
    skill->m_upgradeType = Up::TriggerCount;
    EXPECT_EQ(skill->GetDescription(),
              " (Passive)\n\nWhen HP falls below <color=#ffff00>25%</color>:\n\n"
              "Cooldown: <color=#ffff00>0</color> turns\n"
              "Can be activated <color=#ffff00>2</color> times(<color=#00ff00>3</color> times on next level)");
    // This skill's upgrade type is not TriggerCount, so no next-level count follows, and a single
    // firing reads "time" in the singular.
    Skill* rising = MakePassive(Trigger::BiggerHealthPercentage, 0, 0.3f, 1);
    EXPECT_EQ(rising->GetDescription(),
              " (Passive)\n\nWhen HP rises above <color=#ffff00>31%</color>:\n\n"  // 0.3f × 100 rounds up
              "Cooldown: <color=#ffff00>0</color> turns\n"
              "Can be activated <color=#ffff00>1</color> time");
}

TEST_F(SkillDescriptionTest, AnAreaDebuffListEndsByWhatFollowsIt) {
    // Types are listed in the text's own order: Jammed is given cyborg before mechanism, yet
    // mechanisms come first. A lifetime of 1 reads "turn", others "turns".
    const std::string list =
        "Imposes effects on enemies:\n"
        "<color=#ff0000>Shaken</color> for <color=#ffff00>2</color> turns\n"
        "(Can be applied to any creature)\n"
        "<color=#ff0000>Jammed</color> for <color=#ffff00>1</color> turn\n"
        "(Can be applied to <color=#ffff00>mechanisms</color>, <color=#ffff00>cyborgs</color>)\n";
    using Kind = HeroController::HeroType;
    for (bool passive : {false, true}) {
        // With both values 0 there is no damage sentence, so the effects list comes first.
        Skill* skill = MakeAttack(0, 0);
        skill->m_cooldown = 2;
        skill->m_passive = passive;
        skill->m_trigger = Trigger::TurnStart;
        skill->m_buffs.emplace_back(Debuff("Shaken", 2));
        skill->m_buffs.emplace_back(Debuff("Jammed", 1, {Kind::Cyborg, Kind::Mechanism}));
        const std::string head = passive ? " (Passive)\n\nWhen turn starts:\n\n" : "";
        // The list and the cooldown line are the same in both forms. Only the passive heading and
        // the number of line breaks after the list differ: one for a passive skill, two for an
        // active one.
        EXPECT_EQ(skill->GetDescription(),
                  head + list + (passive ? "\n" : "\n\n") + "Cooldown: <color=#ffff00>2</color> turns\n");
    }
}

TEST_F(SkillDescriptionTest, VolleysHealsAndBetterBuffsReadAsTheyImprove) {
    Skill* rifle = MakeAttack(7, 11, false, 2);
    rifle->m_upgradeType = Up::ProjectilesCount;
    // 1.3f is stored slightly below 1.3, so the share above 1 comes to just under 30% and its
    // fraction is dropped, giving 29. Health shares round up instead.
    rifle->m_attackModifier = 1.3f;
    rifle->m_ignoreArmor = true;
    EXPECT_EQ(rifle->GetDescription(),
              "Shoots <color=#ffff00>2</color> bullets (<color=#00ff00>3</color> on the next level), "
              "<color=#ffff00>7-11</color> damage each\n\n"
              "Ignores armor\n\n"
              "Damage will be increased by <color=#ffff00>29%</color> of hero Attack\n\n"
              "Cooldown: <color=#ffff00>0</color> turns\n");

    // The preview rounds up: 5 × 1.1 = 5.5 becomes 6 and 8 × 1.1 = 8.8 becomes 9.
    Skill* blast = MakeAttack(5, 8, false, 1);
    blast->m_AoE = true;
    blast->m_upgradeType = Up::MinMaxValue;
    blast->m_buffsLengthIncrease = 2;
    EXPECT_EQ(blast->GetDescription(),
              "Shoots <color=#ffff00>1</color> time to all enemies, inflicting <color=#ffff00>5-8</color> damage "
              "(<color=#00ff00>6-9</color> on the next level)\n\n"
              "Debuffs on all targets will be extended by <color=#ffff00>2</color> turns\n\n"
              "Cooldown: <color=#ffff00>0</color> turns\n");

    Skill* mend = MakeAttack(10, 14);
    // A skill that does not attack heals: the same fields now read as HP restored, the modifier
    // takes its share from Accuracy instead of Attack, and the extension applies to buffs on
    // allies instead of debuffs on targets.
    mend->m_isAttacking = false;
    mend->m_AoE = true;
    mend->m_attackModifier = 1.5f;
    mend->m_upgradeType = Up::BetterBuffs;
    mend->m_buffsLengthIncrease = 1;
    Buff* guard = MakeBuff("Guard", Buff::BuffType::ArmorPercent, 0.1f, false, 2);
    mend->m_buffs.emplace_back(guard);
    // BetterBuffs adds a turn for each level above the first: Guard lasts 2 turns at level 1, 3 at
    // level 2 and 4 at the next.
    mend->SetSkillLevel(2);
    EXPECT_EQ(mend->GetDescription(),
              "Restores <color=#ffff00>10-14</color> HP for all allies\n\n"
              "Healing amount will be increased by <color=#ffff00>50%</color> of hero Accuracy\n\n"
              "Buffs on allies will be extended by <color=#ffff00>1</color> turn\n\n"
              "Imposes effects on hero:\n"
              "<color=#00ff00>Guard</color> for <color=#ffff00>3</color> turns "
              "(<color=#00ff00>4</color> turns on next level)\n"
              "\n\n"  // the last list, nothing after it
              "Cooldown: <color=#ffff00>0</color> turns\n");
    EXPECT_EQ(mend->GetTitle(), "Skill [Level 2]");
}

}  // namespace
}  // namespace battle_testing
