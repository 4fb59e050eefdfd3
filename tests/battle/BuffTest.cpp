/*
 * Follows buffs from PushBuff to their end on live heroes. A buff changes its statistic as soon as
 * it is pushed, OnTurnStart counts it down, and its end reverses the change, so the tests read
 * values before, during and after. The later tests cover periodic damage with reflection, the
 * effect of levels on length and amount, and the particle auras that buffs share. The expected
 * numbers rest on the template's starting values, 100 health and 10 attack among them.
 */
#include <gmock/gmock.h>

#include "BattleFixture.h"

#include "battle/BattlePresentation.h"
#include "platform/engine/Particles.h"

namespace battle_testing {
namespace {

using ::testing::ElementsAre;
using Type = Buff::BuffType;

class BuffTest : public BattleTest {
protected:
    HeroController* Receiver() {
        HeroController* hero = Spawn(MakeHeroTemplate(1));
        MakeTeams({hero}, {});
        return hero;
    }
    // Counts a buff down to its end through the receiver's turn starts.
    static void Expire(HeroController& hero) {
        // The limit of ten turns makes a buff that does not run out fail the check that follows
        // instead of hanging the test.
        for (int i = 0; i < 10 && !hero.GetBuffs().empty(); ++i) {
            hero.OnTurnStart();
        }
    }
};

// Reads the statistic a buff type changes, as a float.
float Read(const HeroController& hero, Type type) {
    // A percentage type reads the same statistic as its flat partner, because both change that one
    // value.
    switch (type) {
        case Type::Attack:
        case Type::AttackPercent:
            return static_cast<float>(hero.Attack());
        case Type::CritChance:
            return hero.CritChance();
        case Type::Initiative:
            return static_cast<float>(hero.Initiative());
        case Type::Accuracy:
            return hero.Accuracy();
        case Type::Regen:
        case Type::RegenPercent:
            return static_cast<float>(hero.Regen());
        case Type::ArmorPercent:
            return hero.Armor();
        case Type::Stun:
            return static_cast<float>(hero.StunCount());
        case Type::Reflection:
            return static_cast<float>(hero.ReflectionCount());
        case Type::PeriodicalDamage:
            return static_cast<float>(hero.Health());
    }
    return 0.0f;
}

TEST_F(BuffTest, EveryTypeAppliesAndUndoesItsChangeWithTheSettersClamps) {
    struct Case {
        Type type;
        float amount;
        bool negative;
        float start;  // set before the buff (max health 100, regen 0 otherwise)
        float during;
        float after;
    };
    // The end of a buff reverses its amount and does not bring back a saved value, so a clamp
    // leaves a trace. Critical chance 0.9 + 0.2 is held at 1.0, and taking 0.2 away leaves 0.8.
    // Armour 0.2 - 0.3 is held at 0 and comes back as 0.3. Attack counts whole points, so 3.7 adds
    // 3.
    const Case cases[] = {
        {Type::Attack, 3.7f, false, 10.0f, 13.0f, 10.0f},
        {Type::Attack, 15.0f, true, 10.0f, 0.0f, 15.0f},           // floored at 0, the full amount back
        {Type::AttackPercent, 0.25f, false, 10.0f, 13.0f, 11.0f},  // ceil(13 / 1.25) = ceil(10.4)
        {Type::AttackPercent, 0.25f, true, 10.0f, 8.0f, 10.0f},
        {Type::CritChance, 0.2f, false, 0.9f, 1.0f, 0.8f},      // clamped while it lasts
        {Type::Initiative, 20.0f, true, 10.0f, -10.0f, 10.0f},  // initiative may go negative
        {Type::Accuracy, 0.1f, false, 0.2f, 0.3f, 0.2f},
        {Type::Regen, 5.0f, false, 0.0f, 5.0f, 0.0f},
        {Type::RegenPercent, 0.1f, false, 0.0f, 10.0f, 0.0f},
        {Type::ArmorPercent, 0.3f, true, 0.2f, 0.0f, 0.3f},
        {Type::Stun, 1.0f, true, 0.0f, 1.0f, 0.0f},
        {Type::Reflection, 1.0f, false, 0.0f, 1.0f, 0.0f},
    };
    for (const Case& c : cases) {
        HeroController* hero = Receiver();
        switch (c.type) {
            case Type::Attack:
            case Type::AttackPercent:
                hero->SetAttack(static_cast<int>(c.start));
                break;
            case Type::CritChance:
                hero->SetCritChance(c.start);
                break;
            case Type::Initiative:
                hero->SetInitiative(static_cast<int>(c.start));
                break;
            case Type::Accuracy:
                hero->SetAccuracy(c.start);
                break;
            case Type::ArmorPercent:
                hero->SetArmor(c.start);
                break;
            // Regeneration, stun and reflection start at 0 on a fresh hero, as their rows expect,
            // so there is nothing to set.
            default:
                break;
        }
        // A lifetime of 1 ends at the first turn start, and level 1 adds neither turns nor amount.
        hero->PushBuff(*MakeBuff("B", c.type, c.amount, c.negative, 1), nullptr, 1);
        EXPECT_FLOAT_EQ(Read(*hero, c.type), c.during) << "type " << static_cast<int>(c.type);
        Expire(*hero);
        EXPECT_FLOAT_EQ(Read(*hero, c.type), c.after) << "type " << static_cast<int>(c.type);
    }
}

TEST_F(BuffTest, PeriodicDamageIgnoresArmourButIsReflectedOntoWhoAppliedIt) {
    HeroController* dealer = Receiver();
    HeroController* small = Spawn(MakeHeroTemplate(3));
    // The base value has to change before SetHeroData, which works out the live statistics from
    // it. A tenth of 95 is 9.5, which makes the rounding up visible. Armour is set afterwards,
    // directly on the live hero.
    small->m_base.health = 95;
    small->SetHeroData(profile.GetHeroData(3));
    small->SetArmor(0.5f);
    MakeTeams({dealer}, {small});
    // The dealer passed here is the one a reflection will hit.
    small->PushBuff(*MakeBuff("Burn", Type::PeriodicalDamage, 0.1f, true, 2), dealer, 1);
    small->OnTurnStart();
    EXPECT_EQ(small->Health(), 85);  // ceil(0.1 × 95) = 10, through armour
    small->PushBuff(*MakeBuff("Mirror", Type::Reflection, 1.0f, false, 3), small, 1);
    // The burn strikes on its last turn too. Its second 10 points go to the dealer, 100 to 90,
    // while the health of its bearer stays at 85. The mirror still has turns left and is the one
    // buff counted below.
    small->OnTurnStart();
    EXPECT_EQ(small->Health(), 85);
    EXPECT_EQ(dealer->Health(), 90);          // the dealer's own armour would apply; it has none
    EXPECT_EQ(small->GetBuffs().size(), 1u);  // the burn has run out
}

TEST_F(BuffTest, LevelsLengthenOrStrengthenAndEachCopyCountsItsOwnLifetime) {
    HeroController* hero = Receiver();
    Buff* longer = MakeBuff("Longer", Type::Attack, 2.0f, false, 2);
    Buff* stronger = MakeBuff("Stronger", Type::Regen, 2.5f, false, 2);
    stronger->m_upgradeType = Buff::UpgradeType::BiggerAmount;
    hero->PushBuff(*longer, nullptr, 3);    // lasts 2 + 2 turns
    // Level 6 is five levels above the first, which adds 0.5 to the amount and leaves the length
    // at 2 turns.
    hero->PushBuff(*stronger, nullptr, 6);  // 2.5 + 0.5: 3 points
    hero->PushBuff(*longer, nullptr, 1);    // a second copy, 2 turns
    // Both copies of the same buff count: 10 + 2 + 2.
    EXPECT_EQ(hero->Attack(), 14);
    EXPECT_EQ(hero->Regen(), 3);
    EXPECT_EQ(longer->GetLengthForLevel(3), 4);
    EXPECT_EQ(stronger->GetLengthForLevel(3), 2);
    std::vector<std::size_t> counts;
    // The first turn start ends nothing. The second ends the regeneration and the shorter attack
    // copy, and the fourth ends the copy with 4 turns.
    for (int turn = 0; turn < 4; ++turn) {
        hero->OnTurnStart();
        counts.push_back(hero->GetBuffs().size());
    }
    EXPECT_THAT(counts, ::testing::ElementsAre(3u, 1u, 1u, 0u));
    EXPECT_EQ(hero->Attack(), 10);
    EXPECT_EQ(hero->Regen(), 0);
}

// The lasting auras on a combatant, by name, in the order they were made.
std::vector<std::string> Auras(const HeroController& hero) {
    std::vector<std::string> names;
    for (const auto& child : hero.GetGameObject().Children()) {
        // An aura that is fading out is still a child object but no longer carries this prefix, so
        // only lasting ones are listed.
        if (child->Name().starts_with("Aura:")) {
            names.push_back(child->Name());
        }
    }
    return names;
}

TEST_F(BuffTest, AurasLastWhileABuffOfTheirKindLastsAndFadeWhenNoneIsLeftOrTheCombatantFalls) {
    // Builds a looping particle template. Buffs that point to the same returned object share one
    // aura on the hero.
    auto aura = [this](const char* name) {
        engine::ParticleBurst* burst = MakeTemplate<engine::ParticleBurst>(name);
        burst->loop = true;
        burst->emitTime = 1.0f;
        return &burst->GetGameObject();
    };
    engine::GameObject* gold = aura("Gold");
    Buff* rallied = MakeBuff("Rallied", Type::Attack, 2.0f, false, 3);
    Buff* frenzy = MakeBuff("Frenzy", Type::AttackPercent, 0.1f, false, 3);
    Buff* stun = MakeBuff("Stunned", Type::Stun, 1.0f, true, 1);
    rallied->m_lastingEffect = gold;
    frenzy->m_lastingEffect = gold;
    stun->m_lastingEffect = aura("Stun");

    HeroController* hero = Receiver();
    hero->PushBuff(*rallied, nullptr, 1);
    hero->PushBuff(*frenzy, nullptr, 1);
    hero->PushBuff(*stun, nullptr, 1);
    EXPECT_THAT(Auras(*hero), ElementsAre("Aura:Gold", "Aura:Stun")) << "one aura per kind, however many buffs";

    // Index 0 is Rallied, the first one pushed. Frenzy is of another type but uses the same gold
    // effect, and that keeps the aura alive.
    hero->PopBuff(*hero->GetBuff(0));  // dispelled: the other gold buff keeps its aura
    EXPECT_THAT(Auras(*hero), ElementsAre("Aura:Gold", "Aura:Stun"));

    hero->OnTurnStart();  // the stun's last turn
    EXPECT_THAT(Auras(*hero), ElementsAre("Aura:Gold"));
    const auto fading = std::count_if(hero->GetGameObject().Children().begin(), hero->GetGameObject().Children().end(),
                                      [](const auto& child) {
                                          // The lambda's parameter is generic, so the `template`
                                          // keyword is needed for the compiler to read the angle
                                          // brackets as template arguments. Children without a
                                          // burst give null and are not counted, and the gold aura
                                          // is left out because it still loops.
                                          const auto* burst = child->template GetComponent<engine::ParticleBurst>();
                                          return burst != nullptr && !burst->loop;
                                      });
    EXPECT_EQ(fading, 1) << "the stun's aura stops emitting and lets its particles finish";

    // Far more than the hero's 100 health. Frenzy still has turns left, so it is the fall that
    // ends the gold aura and not the countdown.
    hero->GetDamage({.damage = 1000});
    ASSERT_EQ(hero->State(), HeroController::HeroState::Death);
    EXPECT_TRUE(Auras(*hero).empty());

    BattlePresentation::SetShown(false);  // an unseen battle makes none
    HeroController* unseen = Receiver();
    unseen->PushBuff(*rallied, nullptr, 1);
    EXPECT_TRUE(Auras(*unseen).empty());
    // The switch is shared beyond this test, so it is turned on again; left off, later tests would
    // see no auras. A failed EXPECT above does not skip this line.
    BattlePresentation::SetShown(true);
}

}  // namespace
}  // namespace battle_testing
