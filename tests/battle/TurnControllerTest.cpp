#include <gmock/gmock.h>

#include "BattleFixture.h"

namespace battle_testing {
namespace {

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;

class TurnControllerTest : public BattleTest {
protected:
    // A combatant of the given initiative (its attack strikes nothing, so a
    // turn only spends initiative and ends a second later).
    HeroController* Fighter(int id) {
        HeroController* hero = MakeHeroTemplate(id);
        Skill* idle = MakeAttack(0, 0);
        hero->m_skills.emplace_back(idle);
        return hero;
    }
    // A room with the given squad and enemies, spawned, with the combatants'
    // initiatives then set (squad first, then enemies); turns are taken by
    // calling NextTurn.
    RoomController* Battle(const std::vector<HeroController*>& squad, const std::vector<HeroController*>& enemies,
                           const std::vector<int>& initiatives) {
        RoomController* room = MakeRoom(enemies);
        room->SetAutoBattle(autoBattle);
        room->SpawnHeroes(squad, nullptr);
        Frames(1);  // the squad is set up and levelled at its first frame
        std::vector<HeroController*> all = room->GetPlayerHeroes();
        for (HeroController* enemy : room->EnemyHeroes()) {
            all.push_back(enemy);
        }
        // The combatants report to `flow`, so turns are taken only by NextTurn.
        for (HeroController* hero : all) {
            hero->SetBattle(&flow);
        }
        for (std::size_t i = 0; i < all.size() && i < initiatives.size(); ++i) {
            all[i]->SetInitiative(initiatives[i]);
        }
        room->OpenBattle();
        Frames(1, 0.0f);  // the battle opens: the first turn
        return room;
    }
    bool autoBattle = false;
    std::vector<int> Ids(const std::vector<const HeroController*>& heroes) {
        std::vector<int> ids;
        ids.reserve(heroes.size());
        for (const HeroController* hero : heroes) {
            ids.push_back(hero->ID());
        }
        return ids;
    }
};

TEST_F(TurnControllerTest, TheSortKeepsItsTieBreaksForEachListLength) {
    struct Case {
        std::vector<int> initiatives;
        std::vector<int> order;  // entry indices, ascending initiative
    };
    const Case cases[] = {
        {{5, 5}, {0, 1}},              // two equal entries stay
        {{6, 5}, {1, 0}},              //
        {{5, 5, 3}, {2, 1, 0}},        // three entries can turn a tie round
        {{3, 5, 5}, {0, 1, 2}},        //
        {{5, 5, 3, 5}, {2, 0, 1, 3}},  // from four on, ties keep their order
        {{9, 1, 9, 1, 9, 1, 9, 1, 9, 1, 9, 1, 9, 1, 9, 1}, {1, 3, 5, 7, 9, 11, 13, 15, 0, 2, 4, 6, 8, 10, 12, 14}},
        {{2, 2, 1, 2, 1, 2, 1, 2, 1, 2, 1, 2, 1, 2, 1, 2, 1},  // 17: stable as well
         {2, 4, 6, 8, 10, 12, 14, 16, 0, 1, 3, 5, 7, 9, 11, 13, 15}},
    };
    for (const Case& c : cases) {
        std::vector<HeroController*> list;
        for (std::size_t i = 0; i < c.initiatives.size(); ++i) {
            HeroController* hero = Spawn(MakeHeroTemplate(static_cast<int>(i)));
            hero->SetInitiative(c.initiatives[i]);
            list.push_back(hero);
        }
        std::vector<HeroController*> sorted = list;
        RoomController::SortByInitiative(sorted);
        std::vector<int> order;
        order.reserve(sorted.size());
        for (HeroController* hero : sorted) {
            order.push_back(hero->ID());
        }
        EXPECT_THAT(order, ElementsAreArray(c.order)) << c.initiatives.size() << " entries";
    }
}

TEST_F(TurnControllerTest, HigherInitiativeActsUntilItIsCaughtUpThenTheyAlternate) {
    autoBattle = true;
    RoomController* room = Battle({Fighter(0)}, {Fighter(900)}, {250, 100});
    for (int i = 0; i < 6; ++i) {
        room->NextTurn();
    }
    EXPECT_THAT(Ids(events.turns), ElementsAre(0, 0, 900, 0, 900, 0, 900));
    EXPECT_EQ(room->TurnsCount(), 4);  // only the squad's turns count
}

TEST_F(TurnControllerTest, AtTheFirstTurnAnEnemyWinsATieAgainstThePlayer) {
    autoBattle = true;
    Battle({Fighter(0), Fighter(1)}, {Fighter(900), Fighter(901)}, {30, 30, 30, 30});
    EXPECT_THAT(Ids(events.turns), ElementsAre(901));
}

TEST_F(TurnControllerTest, TwoStunsCostTurnsUntilBothHaveExpired) {
    autoBattle = true;
    RoomController* room = Battle({Fighter(0)}, {Fighter(900)}, {1000, 100});
    HeroController* hero = room->GetPlayerHeroes().front();
    Skill* cooled = hero->GetSkills().front();
    cooled->m_cooldown = 5;
    cooled->PerformAction(*hero, *room->EnemyHeroes().front());
    Frames(11);  // the opening turn and this use have ended their turns
    hero->PushBuff(*MakeBuff("Stun", Buff::BuffType::Stun, 1.0f, true, 1), nullptr, 1);
    hero->PushBuff(*MakeBuff("Long stun", Buff::BuffType::Stun, 1.0f, true, 2), nullptr, 1);
    flow.nextTurns.clear();

    for (int i = 0; i < 3; ++i) {
        room->NextTurn();
    }
    EXPECT_THAT(events.stunnedTurns, ElementsAre(false, true, true, false));
    EXPECT_THAT(flow.nextTurns, ElementsAre(true, true));  // each lost turn hands on at once
    EXPECT_EQ(hero->StunCount(), 0);
    EXPECT_EQ(cooled->GetCurrentCD(), 2);  // lost turns count the cooldown down too
    EXPECT_EQ(hero->Initiative(), 1000 - 400);
    // Its only skill is still cooling down: the turn costs its initiative and
    // still ends, a second later, so the battle goes on.
    Frames(11);
    EXPECT_THAT(flow.nextTurns, ElementsAre(true, true, false));
}

TEST_F(TurnControllerTest, OneMoreTurnOnlyForTheActingCombatant) {
    autoBattle = true;
    RoomController* room = Battle({Fighter(0)}, {Fighter(900)}, {500, 450});  // the hero acts: 400 against 450
    room->RepeatHeroTurn(*room->EnemyHeroes().front());
    room->RepeatHeroTurn(*room->GetPlayerHeroes().front());
    room->NextTurn();
    room->NextTurn();
    EXPECT_THAT(Ids(events.turns), ElementsAre(0, 0, 900));
}

TEST_F(TurnControllerTest, TheLastSquadDeathReportsTheLossAndNoTurnFollows) {
    RoomController* room = Battle({Fighter(0)}, {Fighter(900)}, {10, 20});
    HeroController* hero = room->GetPlayerHeroes().front();
    hero->GetDamage({.damage = 1000, .ignoreArmor = true, .ignoreDodge = true});
    ASSERT_THAT(flow.removed, ElementsAre(hero));
    room->RemoveHero(*hero, 0.0f);
    EXPECT_EQ(flow.losses, 1);
    room->NextTurn();
    EXPECT_EQ(flow.losses, 1);
    EXPECT_EQ(events.turns.size(), 1u);  // only the opening turn
}

TEST_F(TurnControllerTest, SecondSkillUseInATurnIsIgnored) {
    RoomController* room = Battle({Fighter(0)}, {Fighter(900)}, {200, 100});  // the player's turn
    HeroController* hero = room->GetPlayerHeroes().front();
    room->UseSkill(0, nullptr);
    room->UseSkill(0, nullptr);
    EXPECT_EQ(hero->Initiative(), 100);
    EXPECT_EQ(flow.actionsStarted, 1);
}

TEST_F(TurnControllerTest, AnEmptySlotSpawnsNothingAndTheSquadWalksToItsStandPoints) {
    RoomController* room = Battle({Fighter(0), nullptr, Fighter(2)}, {Fighter(900)}, {});
    ASSERT_EQ(room->GetPlayerHeroes().size(), 2u);
    Frames(11);
    const glm::vec3 last = room->GetPlayerHeroes().back()->GetTransform().Position();
    EXPECT_FLOAT_EQ(last.x, -3.0f);
    EXPECT_FLOAT_EQ(last.z, 4.8f);  // slot 2's stand point
    EXPECT_EQ(flow.transitions, 2);
}

TEST_F(TurnControllerTest, EnemyLevelsRiseByHalfTheSquadsLeadAndNeverFall) {
    struct Case {
        std::vector<int> squadLevels;  // 0: an empty slot
        std::vector<int> enemyLevels;
        std::vector<int> scaled;
    };
    const Case cases[] = {
        {{6, 0, 9}, {2, 2}, {4, 4}},  // average 5 against 2: + ceil(1.5)
        {{3, 3, 3}, {3, 5}, {3, 5}},  // equal or below: unchanged
        {{9, 0, 0}, {1, 4}, {2, 5}},  // 3 against 2.5: + ceil(0.25)
    };
    int id = 0;
    for (const Case& c : cases) {
        std::vector<HeroController*> squad;
        for (int level : c.squadLevels) {
            HeroController* hero = level > 0 ? MakeHeroTemplate(id++) : nullptr;
            if (hero != nullptr) {
                hero->SetLevelAndSave(level);
            }
            squad.push_back(hero);
        }
        std::vector<HeroController*> enemies;
        for (int level : c.enemyLevels) {
            HeroController* enemy = MakeHeroTemplate(900 + id++);
            enemy->m_baseLevel = level;
            enemies.push_back(enemy);
        }
        EXPECT_THAT(MakeRoom(enemies)->GetScaledEnemyLevels(squad), ElementsAreArray(c.scaled));
    }
}

TEST_F(TurnControllerTest, RandomDropPicksByRunningWeight) {
    const std::vector<glm::vec2> table{{7.0f, 1.0f}, {9.0f, 3.0f}};
    const std::pair<float, int> draws[] = {{0.0f, 7}, {0.99f, 7}, {1.0f, 9}, {3.99f, 9}, {4.0f, 7}};
    for (const auto& [r, item] : draws) {
        EXPECT_EQ(RoomController::PickDrop(table, r), item) << "draw " << r;
    }
    EXPECT_EQ(RoomController::PickDrop({}, 0.0f), -1);
    EXPECT_EQ(MakeRoom({})->GetRandomDrop(), -1);
}

}  // namespace
}  // namespace battle_testing
