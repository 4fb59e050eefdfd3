/*
 * Checks which skill and which target an automatic hero picks. The skills built here do no damage,
 * so the titles recorded in `events.skills` tell the choice. A test puts its skills in a hero
 * template, spawns the hero and its enemies, joins them with MakeTeams and only then asks for a
 * choice. Turn ends are read from `flow.nextTurns` after frames have run.
 */
#include <gmock/gmock.h>

#include "BattleFixture.h"

namespace battle_testing {
namespace {

using ::testing::Each;
using ::testing::ElementsAre;

class AutomaticChoiceTest : public BattleTest {
protected:
    // A skill that strikes and heals nothing, so only the choice shows.
    Skill* Named(const std::string& title, bool attacking, bool area) {
        Skill* skill = MakeAttack(0, 0);
        skill->m_title = title;
        skill->m_isAttacking = attacking;
        skill->m_AoE = area;
        return skill;
    }
    HeroController* Chooser(const std::vector<Skill*>& skills) {
        HeroController* heroTemplate = MakeHeroTemplate(0);
        for (Skill* skill : skills) {
            // The template must hold its skills before Spawn copies it; one added later would be
            // missing from the live hero.
            heroTemplate->m_skills.emplace_back(skill);
        }
        return Spawn(heroTemplate);
    }
    std::vector<HeroController*> Enemies(int count) {
        std::vector<HeroController*> enemies;
        for (int i = 0; i < count; ++i) {
            enemies.push_back(Spawn(MakeHeroTemplate(900 + i)));
        }
        return enemies;
    }
};

TEST_F(AutomaticChoiceTest, TheFirstRuleThatAppliesPicksTheList) {
    struct Case {
        const char* what;
        int enemies;
        float targetHealth;  // fraction
        float ownHealth;
        std::vector<std::string> ready;  // "area", "single", "support"
        std::string chosen;
    };
    // In several rows more than one rule could apply, so the order of the rules shows too. In the
    // second row the hero is at 0.2 and could want support, but the target at 0.4 counts first and
    // the attack wins. In the fourth, support is listed first and still loses.
    const Case cases[] = {
        {"two enemies: the area attack even when a single one would finish",
         2,
         0.1f,
         1.0f,
         {"single", "area", "support"},
         "area"},
        {"one enemy: no area rule; a weak target draws an attack", 1, 0.4f, 0.2f, {"area", "support"}, "area"},
        {"own health below half: support", 2, 0.9f, 0.4f, {"single", "support"}, "support"},
        {"otherwise an attack", 1, 0.9f, 0.9f, {"support", "single"}, "single"},
        {"support when nothing attacks", 1, 0.9f, 0.9f, {"support"}, "support"},
    };
    for (const Case& c : cases) {
        std::vector<Skill*> skills;
        for (const std::string& kind : c.ready) {
            skills.push_back(Named(kind, kind != "support", kind == "area"));
        }
        HeroController* hero = Chooser(skills);
        const std::vector<HeroController*> enemies = Enemies(c.enemies);
        MakeTeams({hero}, enemies);
        for (HeroController* enemy : enemies) {
            enemy->SetHealth(static_cast<int>(c.targetHealth * 100.0f));
        }
        hero->SetHealth(static_cast<int>(c.ownHealth * 100.0f));
        // The recorder is shared by the rows, so titles from the row before would otherwise mix
        // with this one's.
        events.skills.clear();
        for (int i = 0; i < 8; ++i) {
            hero->AI_UseSkill();
        }
        EXPECT_THAT(events.skills, Each(c.chosen)) << c.what;
        // Eight uses take 100 initiative each from the starting 1, which leaves -799.
        EXPECT_EQ(hero->Initiative(), 1 - 800) << c.what;
    }
}

TEST_F(AutomaticChoiceTest, CooledDownAndPassiveSkillsAreSkippedAndAnEmptyChoiceStillEndsTheTurn) {
    Skill* cooling = Named("cooling", true, false);
    cooling->m_cooldown = 3;
    HeroController* hero = Chooser({cooling, MakePassive(Skill::SkillTrigger::TurnEnd)});
    MakeTeams({hero}, Enemies(1));
    hero->AI_UseSkill();  // uses it once
    // The end of the first use is not reported yet. It arrives while the frames below run, so this
    // clear does not drop it and two entries are expected.
    flow.nextTurns.clear();
    events.skills.clear();
    hero->AI_UseSkill();
    EXPECT_TRUE(events.skills.empty());
    Frames(11);
    EXPECT_THAT(flow.nextTurns, ElementsAre(false, false));  // the first use's end, then the empty turn's
}

TEST_F(AutomaticChoiceTest, TheTargetIsTheWeakestByArmouredHealthPlusAttackTimesInitiative) {
    HeroController* hero = Chooser({Named("single", true, false)});
    std::vector<HeroController*> enemies = Enemies(3);
    MakeTeams({hero}, enemies);
    // Scores: ceil(1.5 × 100) + 10 × 1 = 160; 100 + 50 × 1 = 150; ceil(1 × 80) + 10 × 7 = 150.
    enemies[0]->SetArmor(0.5f);
    enemies[1]->SetAttack(50);
    enemies[2]->SetHealth(80);
    enemies[2]->SetInitiative(7);
    EXPECT_EQ(hero->AI_GetMostImportantEnemy(), enemies[1]);  // the earlier of equal scores
    for (HeroController* enemy : enemies) {
        enemy->SetAttack(100);
        // With armoured health added the scores are 9150, 9100 and 9080. The third is the lowest,
        // yet the first enemy is expected: at this height no score wins the comparison and the
        // head of the list is returned.
        enemy->SetInitiative(90);  // every score 9000 or more
    }
    EXPECT_EQ(hero->AI_GetMostImportantEnemy(), enemies[0]);
}

}  // namespace
}  // namespace battle_testing
