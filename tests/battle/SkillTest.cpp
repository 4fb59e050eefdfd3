/*
 * Plays skills out in simulated time and checks when hits land, whom buffs reach, when the turn
 * ends and how levels and hero values change the numbers. Most tests set up a template skill, pass
 * it to Duel, which spawns the owner and its enemies and starts the clock, then call PerformAction
 * on `live` and step on with RunUntil. Hits and applied buffs are read from the recorded events,
 * and ended turns from flow. The skill is configured before Duel, because spawning takes it from
 * the template.
 */
#include <set>

#include <gmock/gmock.h>

#include "BattleFixture.h"
#include "platform/engine/Time.h"

namespace battle_testing {
namespace {

using ::testing::ElementsAre;
using Trigger = Skill::SkillTrigger;

class SkillTest : public BattleTest {
protected:
    // An owner and two enemies with no armour and no dodge; the owner's
    // first skill is `skill`.
    void Duel(Skill* skill, int enemies = 1) {
        HeroController* ownerTemplate = MakeHeroTemplate(0);
        ownerTemplate->m_skills.emplace_back(skill);
        owner = Spawn(ownerTemplate, true);
        std::vector<HeroController*> others;
        for (int i = 0; i < enemies; ++i) {
            others.push_back(Spawn(MakeHeroTemplate(900 + i)));
            // Without dodge, hits and single-target debuffs cannot miss by chance; a test that
            // wants dodging sets it afterwards.
            others.back()->SetDodge(0.0f);
            others.back()->GetTransform().SetPosition({4.0f, 0.0f, 2.0f * static_cast<float>(i)});
        }
        MakeTeams({owner}, others);
        target = others.front();
        // The skill as the spawned owner holds it; tests act on this one, not on the template's.
        live = owner->GetSkills().front();
        // A frame of no length lets the set-up run without moving the clock, so `start` marks the
        // moment before the first action.
        Frames(1, 0.0f);
        start = engine::Time::TimeAsDouble();
    }
    double Since() const { return engine::Time::TimeAsDouble() - start; }
    // Runs 0.05 s frames until `seconds` have passed since the set-up.
    void RunUntil(double seconds) {
        // The margin stops a sum of 0.05 s steps that lands a hair below the target from costing
        // an extra frame.
        while (Since() + 1e-6 < seconds) {
            Frames(1, 0.05f);
        }
    }

    HeroController* owner = nullptr;
    HeroController* target = nullptr;
    Skill* live = nullptr;
    double start = 0.0;
};

TEST_F(SkillTest, ACooldownOfTwoSkipsOneTurn) {
    Skill* skill = MakeAttack(0, 0);
    skill->m_cooldown = 2;
    Duel(skill);
    std::vector<bool> usable;
    // The use on turn 1 starts the cooldown, and each turn start counts it down: one turn is left
    // on turn 2, none on turn 3.
    live->PerformAction(*owner, *target);  // turn 1
    for (int turn = 2; turn <= 4; ++turn) {
        owner->OnTurnStart();
        usable.push_back(!live->OnCooldown());
    }
    EXPECT_THAT(usable, ElementsAre(false, true, true));
}

TEST_F(SkillTest, HealthTriggersFireOnEveryQualifyingChangeUntilTheirCountRunsOut) {
    HeroController* heroTemplate = MakeHeroTemplate(1);
    heroTemplate->m_skills.emplace_back(MakePassive(Trigger::BiggerHealthPercentage, 0, 0.5f, 3));
    heroTemplate->m_skills.emplace_back(MakePassive(Trigger::LesserHealthPercentage, 0, 0.25f, 1));
    HeroController* hero = Spawn(heroTemplate);
    hero->SetHealth(40);
    hero->Heal(5);   // 45%: not above half
    hero->Heal(10);  // 55%
    hero->Heal(10);  // 65%: fires again, not only on crossing
    // The third argument is the number of firings the passive was made with, and has to match the
    // MakePassive call.
    EXPECT_EQ(Fired(*hero, 0, 3), 2);
    hero->SetHealth(60);
    hero->SetHealth(70);  // the third and last firing
    EXPECT_EQ(Fired(*hero, 0, 3), 3);
    // The ignore flags make the loss exact: 70 - 50 = 20, then 15.
    hero->GetDamage({.damage = 50, .ignoreArmor = true, .ignoreDodge = true});  // 20%: below a quarter
    hero->GetDamage({.damage = 5, .ignoreArmor = true, .ignoreDodge = true});   // its one firing is spent
    EXPECT_EQ(Fired(*hero, 1, 1), 1);
}

TEST_F(SkillTest, VolleysLeaveAtEvenIntervalsAndTheTurnEndsAfterOneSecond) {
    Duel(MakeAttack(5, 5, false, 3, 10.0f));  // each flight 0.1 s
    live->PerformAction(*owner, *target);
    RunUntil(1.2);
    ASSERT_EQ(events.hits.size(), 3u);
    // Three volleys share one second, so they leave at 0, 1/3 and 2/3 s, and each lands 0.1 s
    // later.
    const double landings[] = {0.1, 1.0 / 3.0 + 0.1, 2.0 / 3.0 + 0.1};
    for (std::size_t i = 0; i < 3; ++i) {
        // A hit is noticed only on a frame, so it may be recorded up to one 0.05 s frame late.
        EXPECT_NEAR(events.hits[i].time - start, landings[i], 0.051) << "volley " << i;
    }
    EXPECT_THAT(flow.nextTurns, ElementsAre(false));
    EXPECT_EQ(owner->State(), HeroController::HeroState::Idle);
}

TEST_F(SkillTest, AnAreaVolleyHitsTheWholeTeamWithOneCriticalRollPerVolley) {
    Skill* skill = MakeAttack(1, 50, false, 2, 10.0f);
    skill->m_AoE = true;
    Duel(skill, 3);
    owner->SetCritChance(0.5f);
    live->PerformAction(*owner, *target);
    RunUntil(1.2);
    ASSERT_EQ(events.hits.size(), 6u);
    std::set<int> amounts;
    for (std::size_t volley = 0; volley < 2; ++volley) {
        for (std::size_t i = 0; i < 3; ++i) {
            // Hits are recorded in order of landing. The first volley is down before the second
            // leaves half a second later, so indices 0 to 2 belong to one and 3 to 5 to the other.
            const auto& hit = events.hits[volley * 3 + i];
            EXPECT_EQ(hit.critical, events.hits[volley * 3].critical);
            amounts.insert(hit.amount);
        }
    }
    // One damage roll per volley could give at most two different amounts, so a third shows that
    // each projectile rolls its own.
    EXPECT_GT(amounts.size(), 2u);  // fresh damage per projectile
}

TEST_F(SkillTest, AMeleeBlowLandsOnArrivalAndTheTurnEndsWhenTheStrikerIsBack) {
    Skill* skill = MakeAttack(7, 7);
    // The modifier is the extra share on top of the normal damage, so 0.5 means one and a half
    // times.
    skill->m_critDamageModifier = 0.5f;
    Duel(skill);
    owner->SetCritChance(1.0f);
    const glm::vec3 home = owner->GetTransform().Position();
    live->PerformAction(*owner, *target);
    RunUntil(0.55);
    // The run takes 0.6 s, so one frame earlier nothing may have landed.
    EXPECT_TRUE(events.hits.empty());
    RunUntil(0.6);
    ASSERT_EQ(events.hits.size(), 1u);
    EXPECT_EQ(events.hits[0].amount, 11);  // ceil(7 × 1.5)
    EXPECT_TRUE(events.hits[0].critical);
    // The striker stops one unit short of the target instead of running into its position.
    EXPECT_NEAR(glm::length(owner->GetTransform().Position() - target->GetTransform().Position()), 1.0f, 1e-4f);
    RunUntil(2.05);
    EXPECT_TRUE(flow.nextTurns.empty());
    RunUntil(2.1);  // 0.6 s run, 0.5 s pause, 1 s back
    EXPECT_THAT(flow.nextTurns, ElementsAre(false));
    EXPECT_NEAR(glm::length(owner->GetTransform().Position() - home), 0.0f, 1e-5f);
}

TEST_F(SkillTest, AStrikeWithoutValuesAppliesItsDebuffsAndEndsTheTurnASecondLater) {
    Skill* skill = MakeAttack(0, 0);
    skill->m_buffs.emplace_back(MakeBuff("Weak", Buff::BuffType::Attack, 2.0f, true));
    Duel(skill);
    live->PerformAction(*owner, *target);
    // With both values 0 there is no blow to deliver, so the owner stays where it is and the
    // debuff applies at once: 10 - 2 = 8.
    EXPECT_EQ(owner->State(), HeroController::HeroState::Idle);  // no run
    EXPECT_EQ(target->Attack(), 8);
    RunUntil(0.95);
    EXPECT_TRUE(flow.nextTurns.empty());
    RunUntil(1.0);
    EXPECT_THAT(flow.nextTurns, ElementsAre(false));
}

TEST_F(SkillTest, BuffsGoWhereTheirKindSendsThemAndADodgedDebuffHitsTheOwner) {
    Skill* skill = MakeAttack(0, 0);
    Buff* single = MakeBuff("Single debuff", Buff::BuffType::Attack, 1.0f, true);
    Buff* all = MakeBuff("Team debuff", Buff::BuffType::Attack, 1.0f, true);
    all->m_applyToAll = true;
    Buff* own = MakeBuff("Own buff", Buff::BuffType::Attack, 1.0f, false);
    Buff* team = MakeBuff("Team buff", Buff::BuffType::Attack, 1.0f, false);
    team->m_applyToAll = true;
    for (Buff* buff : {single, all, own, team}) {
        skill->m_buffs.emplace_back(buff);
    }
    Duel(skill, 2);
    using Entry = std::pair<const HeroController*, std::string>;
    HeroController* second = owner->GetEnemyTeamMembers()[1];
    live->PerformAction(*owner, *target);
    // Effects follow the order of the skill's list. A single debuff goes to the target, a team
    // debuff to each enemy, and buffs to the owner's side, which here is the owner alone.
    EXPECT_THAT(events.buffs,
                ElementsAre(Entry{target, "Single debuff"}, Entry{target, "Team debuff"}, Entry{second, "Team debuff"},
                            Entry{owner, "Own buff"}, Entry{owner, "Team buff"}));
    events.buffs.clear();
    target->SetDodge(1.0f);  // every roll dodges: the single debuff turns on its owner
    // Only the single debuff is subject to the dodge; the team debuff still reaches the target.
    live->PerformAction(*owner, *target);
    EXPECT_THAT(events.buffs,
                ElementsAre(Entry{owner, "Single debuff"}, Entry{target, "Team debuff"}, Entry{second, "Team debuff"},
                            Entry{owner, "Own buff"}, Entry{owner, "Team buff"}));
}

TEST_F(SkillTest, SkillLevelsImproveWhatTheirUpgradeTypeNames) {
    struct Case {
        Skill::UpgradeType type;
        int level;
        int min, max, cooldown, volleys, triggers;
        float attackModifier, critModifier;
    };
    using Up = Skill::UpgradeType;
    // Each level above the first adds one step: a tenth of the original damage, one volley, one
    // firing, or 0.1 on a modifier. A cooldown of 3 loses one turn per level and stops at 0,
    // although level 5 has four steps. BetterBuffs leaves these numbers alone.
    const Case cases[] = {
        {Up::MinMaxValue, 3, 12, 18, 3, 1, 2, 1.5f, 1.0f},     {Up::MinMaxValue, 5, 14, 21, 3, 1, 2, 1.5f, 1.0f},
        {Up::ReducedCooldown, 5, 10, 15, 0, 1, 2, 1.5f, 1.0f}, {Up::ProjectilesCount, 3, 10, 15, 3, 3, 2, 1.5f, 1.0f},
        {Up::AttackModifier, 3, 10, 15, 3, 1, 2, 1.7f, 1.0f},  {Up::TriggerCount, 4, 10, 15, 3, 1, 5, 1.5f, 1.0f},
        {Up::CriticalDamage, 2, 10, 15, 3, 1, 2, 1.5f, 1.1f},  {Up::BetterBuffs, 5, 10, 15, 3, 1, 2, 1.5f, 1.0f},
    };
    for (const Case& c : cases) {
        Skill* skill = MakeAttack(10, 15);
        skill->m_upgradeType = c.type;
        skill->m_cooldown = 3;
        skill->m_projectilesCount = 1;
        skill->m_triggerCount = 2;
        skill->m_attackModifier = 1.5f;
        skill->SetSkillLevel(c.level);
        EXPECT_EQ(skill->m_minValue, c.min);
        EXPECT_EQ(skill->m_maxValue, c.max);
        EXPECT_EQ(skill->m_cooldown, c.cooldown);
        EXPECT_EQ(skill->m_projectilesCount, c.volleys);
        EXPECT_EQ(skill->TriggerCount(), c.triggers);
        EXPECT_FLOAT_EQ(skill->m_attackModifier, c.attackModifier);
        EXPECT_FLOAT_EQ(skill->m_critDamageModifier, c.critModifier);
    }
}

TEST_F(SkillTest, DamageAndHealingTakeTheirShareOfAttackAndAccuracy) {
    Skill* skill = MakeAttack(10, 14);
    skill->m_attackModifier = 1.5f;
    Duel(skill);
    owner->SetAttack(40);
    owner->SetAccuracy(0.5f);
    // CalcDamage and CalcHealing read the owner's attack and accuracy, so an action has to come
    // first.
    live->PerformAction(*owner, *target);  // records the owner
    for (int i = 0; i < 20; ++i) {
        const int damage = live->CalcDamage();
        // Half of attack 40 adds 20 to a draw from 10 to 13, giving 30 to 33.
        EXPECT_GE(damage, 30);
        EXPECT_LE(damage, 33);  // the draw stops below the maximum
    }
    // Equal bounds take the chance out of the draw, so the healing can be checked exactly. Half of
    // accuracy 0.5 adds a quarter: 10 × 1.25 = 12.5, rounded up to 13.
    live->m_minValue = 10;
    live->m_maxValue = 10;
    EXPECT_EQ(live->CalcHealing(), 13);  // ceil(1.25 × 10)
}

}  // namespace
}  // namespace battle_testing
