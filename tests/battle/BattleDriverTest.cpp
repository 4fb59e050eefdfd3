// A battle driven to its result through its observer alone, with no view:
// the way the simulator and a replay of an arena fight run one.

#include <gmock/gmock.h>

#include "BattleFixture.h"

namespace battle_testing {
namespace {

// Opens the battle when the squad has arrived and answers every player turn
// with skill 0 on the first enemy, or with a surrender.
class Driver : public BattleObserver {
public:
    void SquadArrived() override { room->OpenBattle(); }
    void PlayerTurn(HeroController&) override {
        ++playerTurns;
        if (surrender) {
            room->Surrender();
            return;
        }
        const std::vector<HeroController*> enemies = room->EnemyHeroes();
        room->UseSkill(0, enemies.empty() ? nullptr : enemies.front());
    }
    void TurnEnded(bool) override { ++turnEnds; }
    void HeroRemoved(const HeroController& hero, float) override { removed.push_back(hero.ID()); }
    void BattleEnded(BattleOutcome outcome) override { outcomes.push_back(outcome); }

    RoomController* room = nullptr;
    bool surrender = false;
    int playerTurns = 0;
    int turnEnds = 0;
    std::vector<int> removed;
    std::vector<BattleOutcome> outcomes;
};

class BattleDriverTest : public BattleTest {
protected:
    HeroController* Fighter(int id, int damage, int initiative) {
        HeroController* hero = MakeHeroTemplate(id);
        hero->m_base.initiative = initiative;
        hero->m_skills.emplace_back(MakeAttack(damage, damage));
        return hero;
    }
    // One strong hero against two foes; the battle reports to `driver` and shows nothing.
    RoomController* Start() {
        RoomController* room = MakeRoom({Fighter(900, 5, 40), Fighter(901, 5, 30)});
        room->SetObserver(&driver);
        room->SetView(nullptr);
        driver.room = room;
        room->SpawnHeroes({Fighter(0, 60, 50)}, nullptr);
        return room;
    }
    void RunToResult(const RoomController& room) {
        for (int i = 0; i < 2000 && !room.Outcome(); ++i) {
            Frames(1, 0.05f);
        }
    }

    Driver driver;
};

TEST_F(BattleDriverTest, TheDriversChoicesPlayThePlayersTurnsToTheResult) {
    RoomController* room = Start();
    RunToResult(*room);
    ASSERT_TRUE(room->Outcome());
    EXPECT_EQ(*room->Outcome(), BattleOutcome::Won);
    EXPECT_THAT(driver.outcomes, ::testing::ElementsAre(BattleOutcome::Won));  // reported once
    EXPECT_THAT(driver.removed, ::testing::UnorderedElementsAre(900, 901));
    EXPECT_EQ(driver.playerTurns, room->TurnsCount());
    EXPECT_GE(driver.playerTurns, 4);  // two blows for each foe
    EXPECT_GE(driver.turnEnds, driver.playerTurns);
    EXPECT_FALSE(room->IsBattleStarted());
    EXPECT_TRUE(flow.texts.empty()) << "no view: nothing is shown";
}

TEST_F(BattleDriverTest, ASurrenderAtAPlayerTurnLosesAndNoTurnFollows) {
    driver.surrender = true;
    RoomController* room = Start();
    RunToResult(*room);
    ASSERT_TRUE(room->Outcome());
    EXPECT_EQ(*room->Outcome(), BattleOutcome::Lost);
    EXPECT_EQ(driver.playerTurns, 1);
    const std::size_t turns = events.turns.size();
    Frames(40, 0.1f);
    EXPECT_EQ(events.turns.size(), turns);
    EXPECT_THAT(driver.outcomes, ::testing::ElementsAre(BattleOutcome::Lost));
}

}  // namespace
}  // namespace battle_testing
