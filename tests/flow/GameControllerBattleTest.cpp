#include <gmock/gmock.h>

#include <functional>
#include <string>
#include <vector>

#include "battle/FloatingText.h"
#include "flow/BattleKeys.h"
#include "flow/FlowTypes.h"
#include "flow/GameController.h"
#include "platform/engine/Audio.h"
#include "platform/engine/Camera.h"
#include "platform/engine/Time.h"
#include "tests/battle/BattleFixture.h"

namespace {

using State = GameController::GameState;

// One hero against one foe in a small room; both strike in melee.
class GameControllerBattleTest : public engine::testing::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        RegisterFlowTypes();
        GameLinks::SetProfile(&profile);
        GameLinks::SetEvents(&events);
        profile.squad = {0, -1, -1};
        WriteFile("Skills/Hit.json", R"({"name": "Hit", "components": [{"type": "Skill", "m_title": "Hit",
            "m_melee": true, "m_minValue": 5, "m_maxValue": 6, "m_cooldown": 0}]})");
        WriteFile("Heroes/Hero_00.json", R"({"name": "Hero", "layer": 8, "components": [{"type": "HeroController",
            "m_ID": 0, "m_initiative": 50, "m_dodge": 0, "m_skills": [{"prefab": "Prefabs/Skills/Hit"}]}]})");
        WriteFile("Enemies/Foe.json", R"({"name": "Foe", "components": [{"type": "HeroController", "m_ID": 900,
            "m_dodge": 0, "m_skills": [{"prefab": "Prefabs/Skills/Hit"}]}]})");
        WriteFile("Rooms/Fights/Mars/Level_00.json", R"({"name": "Room",
            "components": [{"type": "RoomController", "m_enterPoints": [{"ref": "Enter"}],
              "m_standPoints": [{"ref": "Stand"}], "m_enemyHeroes": [{"ref": "Foe"}]}],
            "children": [{"name": "Enter", "position": [-11, 0, 0]}, {"name": "Stand", "position": [-3, 0, 0]},
                         {"name": "Foe", "prefab": "Prefabs/Enemies/Foe", "position": [3, 0, 0]}]})");
        // Three foes a tap can pick (a collider on the combatants' layer).
        WriteFile("Enemies/Pickable.json", R"({"name": "Pickable", "layer": 8, "components": [{"type": "HeroController",
            "m_ID": 901, "m_dodge": 0, "m_skills": [{"prefab": "Prefabs/Skills/Hit"}]},
            {"type": "SphereCollider", "radius": 0.75}]})");
        WriteFile("Rooms/Fights/Laguna/Level_00.json", R"({"name": "Room",
            "components": [{"type": "RoomController", "m_enterPoints": [{"ref": "Enter"}],
              "m_standPoints": [{"ref": "Stand"}], "m_enemyHeroes": [{"ref": "A"}, {"ref": "B"}, {"ref": "C"}]}],
            "children": [{"name": "Enter", "position": [-11, 0, 0]}, {"name": "Stand", "position": [-3, 0, 0]},
                         {"name": "A", "prefab": "Prefabs/Enemies/Pickable", "position": [3, 0, 0]},
                         {"name": "B", "prefab": "Prefabs/Enemies/Pickable", "position": [6, 0, 0]},
                         {"name": "C", "prefab": "Prefabs/Enemies/Pickable", "position": [9, 0, 0]}]})");
        WriteFile("Battle/Text.json", R"({"name": "Text", "components": [{"type": "FloatingText", "m_lifetime": 1},
            {"type": "TextMesh"}]})");
        WriteFile("Scenes/Game.json", R"({"name": "Game", "components": [{"type": "GameController",
            "m_playerHeroes": [{"prefab": "Prefabs/Heroes/Hero_00"}],
            "m_floatingTextBuff": {"prefab": "Prefabs/Battle/Text"}}]})");
        auto scene = engine::Resources::Load<engine::GameObject>("Prefabs/Scenes/Game");
        ASSERT_TRUE(engine->GetResources().Problems().empty()) << engine->GetResources().Problems().front();
        game = engine::Instantiate(scene.Get())->GetComponent<GameController>();
    }
    void TearDown() override {
        GameLinks::SetProfile(nullptr);
        GameLinks::SetEvents(nullptr);
        GetScene().Clear();
        EngineTest::TearDown();
    }

    // Loads the level and runs until the opening turn has started.
    void OpenBattle() {
        ASSERT_TRUE(game->LoadLevel(GameController::GalaxyLocation::Mars, 0).IsOk());
        for (int i = 0; i < 40 && events.turns.empty(); ++i) {
            Frames(1, 0.05f);
        }
        ASSERT_EQ(game->State(), State::Battle);
        ASSERT_EQ(events.turns.size(), 1u);
    }
    HeroController* Hero() const { return game->CurrentRoom()->GetPlayerHeroes().front(); }
    void RunFor(float seconds) {
        const double until = engine::Time::TimeAsDouble() + static_cast<double>(seconds) - 1e-6;
        while (engine::Time::TimeAsDouble() < until) {
            Frames(1, 0.05f);
        }
    }

    battle_testing::FakeProfile profile;
    battle_testing::FakeEvents events;
    GameController* game = nullptr;
};

TEST_F(GameControllerBattleTest, ALevelLoadsWalksInAndOpensWithTheFastestCombatant) {
    Frames(1, 0.0f);  // first active: the game starts on its home screen
    EXPECT_EQ(game->State(), State::HomeScreen);
    ASSERT_TRUE(game->LoadLevel(GameController::GalaxyLocation::Mars, 0).IsOk());
    EXPECT_EQ(game->State(), State::Transition);
    RunFor(0.95f);
    EXPECT_EQ(game->State(), State::Transition);
    RunFor(0.2f);
    EXPECT_EQ(game->State(), State::Battle);
    ASSERT_EQ(events.turns.size(), 1u);
    EXPECT_EQ(events.turns[0], Hero());  // initiative 50 against the foe's 1
    EXPECT_TRUE(game->CurrentRoom()->IsPlayersTurn());
}

TEST_F(GameControllerBattleTest, AQueuedAdvanceTakesRequestsOnceAndAForcedOneReplacesIt) {
    OpenBattle();
    game->NextTurn(false);
    game->NextTurn(false);  // dropped: one is queued
    RunFor(0.1f);
    game->NextTurn(true);  // cancels it and queues its own
    RunFor(0.2f);
    EXPECT_EQ(events.turns.size(), 1u);  // 0.25 s from the forced request, not from the first
    RunFor(0.1f);
    EXPECT_EQ(events.turns.size(), 2u);
    RunFor(1.0f);
    EXPECT_EQ(events.turns.size(), 2u);
    EXPECT_FALSE(game->IsNextTurnQueued());
}

TEST_F(GameControllerBattleTest, ASecondSkillPressInATurnIsIgnored) {
    OpenBattle();
    const int before = Hero()->Initiative();
    game->UseSkill(0);
    game->UseSkill(0);
    EXPECT_EQ(Hero()->Initiative(), before - 100);
    EXPECT_TRUE(game->IsActionRunning());
    EXPECT_THAT(events.skills, ::testing::ElementsAre("Hit"));
}

TEST_F(GameControllerBattleTest, AutoBattleCannotStartMidActionButStartsAPendingTurn) {
    OpenBattle();
    game->UseSkill(0);
    game->SwitchAutoBattle();  // an action runs: ignored
    EXPECT_FALSE(game->AutoBattle());
    for (int i = 0; i < 200 && events.turns.size() < 3; ++i) {
        Frames(1, 0.05f);  // the strike, the foe's turn, then the hero's again
    }
    ASSERT_TRUE(game->CurrentRoom()->IsPlayersTurn());
    game->SwitchAutoBattle();
    EXPECT_TRUE(game->AutoBattle());
    EXPECT_EQ(events.skills.size(), 3u);  // the hero acted at once
    game->SwitchAutoBattle();
    EXPECT_FALSE(game->AutoBattle());
}

TEST_F(GameControllerBattleTest, TheLastHeroDyingOnItsOwnTurnLosesOnceAndNoTurnFollows) {
    OpenBattle();
    game->UseSkill(0);
    RunFor(3.0f);  // the foe's turn
    Buff* burn = engine::GameObject::Create("Burn")->AddComponent<Buff>();
    burn->m_type = Buff::BuffType::PeriodicalDamage;
    burn->m_amount = 5.0f;
    burn->m_isNegative = true;
    Hero()->PushBuff(*burn, nullptr, 1);
    HeroController* hero = Hero();
    RunFor(3.0f);  // the hero's turn starts and the burn kills it
    EXPECT_THAT(events.deaths, ::testing::ElementsAre(hero));
    EXPECT_EQ(game->State(), State::Results);
    EXPECT_EQ(game->LastBattleResult(), GameController::BattleResult::Lost);
    const std::size_t turns = events.turns.size();
    game->Win();  // a late report changes nothing
    RunFor(3.0f);
    EXPECT_EQ(game->LastBattleResult(), GameController::BattleResult::Lost);
    EXPECT_EQ(events.turns.size(), turns);
}

// The foe falls to its own burn as its turn starts: its death hands the turn
// on at once, and the next turn reports the win (rather than the battle
// waiting for a turn nobody starts).
TEST_F(GameControllerBattleTest, AFoeDyingAtItsOwnTurnStartHandsTheTurnOn) {
    OpenBattle();
    Buff* burn = engine::GameObject::Create("Burn")->AddComponent<Buff>();
    burn->m_type = Buff::BuffType::PeriodicalDamage;
    burn->m_amount = 5.0f;
    burn->m_isNegative = true;
    HeroController* foe = game->CurrentRoom()->EnemyHeroes().front();
    foe->PushBuff(*burn, Hero(), 1);
    game->UseSkill(0);
    RunFor(4.0f);
    EXPECT_THAT(events.deaths, ::testing::ElementsAre(foe));
    EXPECT_EQ(game->LastBattleResult(), GameController::BattleResult::Won);
}

TEST_F(GameControllerBattleTest, PauseHoldsTheTurnAdvanceAndResumesAtTheChosenSpeed) {
    OpenBattle();
    game->SwitchGameSpeed();
    game->NextTurn(false);
    game->PauseUnpauseGame();
    EXPECT_FLOAT_EQ(engine::Time::TimeScale(), 0.0f);
    Frames(10, 0.1f);
    EXPECT_EQ(events.turns.size(), 1u);
    game->PauseUnpauseGame();
    EXPECT_FLOAT_EQ(engine::Time::TimeScale(), 2.0f);
    Frames(2, 0.1f);  // 0.25 s of game time in 0.2 s
    EXPECT_EQ(events.turns.size(), 2u);
    game->PauseUnpauseGame();
    game->Surrender();  // from the pause screen: resumes, then the battle is lost
    EXPECT_EQ(game->LastBattleResult(), GameController::BattleResult::Lost);
    EXPECT_FALSE(game->IsPaused());
    EXPECT_FLOAT_EQ(engine::Time::TimeScale(), 1.0f);  // the results run at normal speed
    EXPECT_TRUE(game->Is2x());                         // the player's choice waits for the next battle
}

// One button cycles the speed 1x, 2x, 3x and back; auto battle and the speed
// outlast a result and the ship, and the next battle opens with them.
TEST_F(GameControllerBattleTest, SpeedCyclesToThreeAndTheChoicesCarryToTheNextBattle) {
    OpenBattle();
    const float expected[] = {2.0f, 3.0f, 1.0f, 2.0f, 3.0f};
    for (const float speed : expected) {
        game->SwitchGameSpeed();
        EXPECT_FLOAT_EQ(game->GameSpeed(), speed);
        EXPECT_FLOAT_EQ(engine::Time::TimeScale(), speed);
        EXPECT_EQ(game->Is2x(), speed > 1.0f);
    }
    game->SwitchAutoBattle();
    Frames(5, 0.05f);
    game->Loss();
    ASSERT_EQ(game->State(), State::Results);
    EXPECT_TRUE(game->AutoBattle());
    EXPECT_FLOAT_EQ(engine::Time::TimeScale(), 1.0f);
    game->GoToShip(true);
    EXPECT_FLOAT_EQ(engine::Time::TimeScale(), 1.0f);
    events.turns.clear();
    OpenBattle();
    EXPECT_TRUE(game->AutoBattle());
    EXPECT_FLOAT_EQ(game->GameSpeed(), 3.0f);
    EXPECT_FLOAT_EQ(engine::Time::TimeScale(), 3.0f);
}

// A room that cannot be loaded is refused with its reason, and nothing of
// the game's state changes.
TEST_F(GameControllerBattleTest, ARoomThatCannotBeLoadedIsRefusedWithItsReason) {
    Frames(1, 0.0f);
    engine::GameObject* notARoom = GetScene().CreateObject("NotARoom");
    game->m_arenaLevels = {nullptr, notARoom};
    ArenaOpponent opponent;
    opponent.squadHeroes = {900, -1, -1};
    using Location = GameController::GalaxyLocation;
    struct Case {
        const char* what;
        std::function<services::Status()> load;
        services::ErrorCode code;
        std::string reason;
    };
    const std::vector<Case> cases = {
        {"past the last level", [&] { return game->LoadLevel(Location::Mars, 1); }, services::ErrorCode::NotFound,
         "Mars has no level 1"},
        {"a location with no levels, next level", [&] { return game->LoadLevel(Location::Forge, -1); },
         services::ErrorCode::NotFound, "Forge has no level -1"},
        {"an arena room out of range", [&] { return game->LoadArenaRoom(2, opponent); }, services::ErrorCode::NotFound,
         "there is no arena room 2"},
        {"an arena room whose template is missing", [&] { return game->LoadArenaRoom(0, opponent); },
         services::ErrorCode::NotFound, "arena room 0 has no room template"},
        {"an arena template without a room", [&] { return game->LoadArenaRoom(1, opponent); },
         services::ErrorCode::InvalidArgument, "arena room 1: the room template has no RoomController"},
    };
    for (const Case& c : cases) {
        const services::Status status = c.load();
        EXPECT_EQ(status.Code(), c.code) << c.what;
        EXPECT_EQ(status.Message(), c.reason) << c.what;
        EXPECT_EQ(game->State(), State::HomeScreen) << c.what;
        EXPECT_EQ(game->CurrentRoom(), nullptr) << c.what;
        EXPECT_EQ(game->CurrentLocation(), Location::Spaceship) << c.what;
    }
}

// A foe in its death delay is still on the field but no longer a target: a
// tap on it picks nothing, and a pick made before it fell reads as none.
TEST_F(GameControllerBattleTest, AFallingFoeCannotBePickedAndAPickOfItCountsAsNone) {
    ASSERT_TRUE(game->LoadLevel(GameController::GalaxyLocation::Laguna, 0).IsOk());
    for (int i = 0; i < 40 && events.turns.empty(); ++i) {
        Frames(1, 0.05f);
    }
    ASSERT_TRUE(game->CurrentRoom()->IsPlayersTurn());
    engine::Camera* camera = GetScene().CreateObject("Camera")->AddComponent<engine::Camera>();
    camera->GetTransform().SetPosition({0.0f, 0.0f, -15.0f});
    const std::vector<HeroController*> foes = game->CurrentRoom()->EnemyHeroes();
    ASSERT_EQ(foes.size(), 3u);
    const auto tap = [&](const HeroController* foe) {
        frontEnd->QueueClick(glm::vec2(camera->WorldToScreenPoint(foe->GetTransform().Position())));
        Frames(2, 0.016f);
    };

    tap(foes[1]);
    ASSERT_EQ(game->SelectedHero(), foes[1]) << "a standing foe is picked";
    foes[0]->SetHealth(0);  // falls; its body stays for the death delay
    tap(foes[0]);
    EXPECT_EQ(game->SelectedHero(), foes[1]) << "the falling foe is not picked";

    foes[1]->SetHealth(0);  // now the picked foe falls
    game->UseSkill(0);
    RunFor(3.0f);
    EXPECT_LT(foes[2]->Health(), foes[2]->MaxHealth()) << "the skill went to the foe still standing";
}

// Losing the network mid-pause sends the player to the ship: the pause ends
// there, with time and sound running again.
TEST_F(GameControllerBattleTest, GoingToTheShipEndsAPause) {
    OpenBattle();
    game->SwitchGameSpeed();
    game->PauseUnpauseGame();
    ASSERT_TRUE(engine::AudioListener::Pause());
    game->GoToShip(false);
    EXPECT_FALSE(game->IsPaused());
    EXPECT_FALSE(engine::AudioListener::Pause());
    EXPECT_FLOAT_EQ(engine::Time::TimeScale(), 1.0f);
    EXPECT_EQ(game->State(), State::HomeScreen);
}

// Tab's aim steps over fallen foes and wraps round; an aim at none (or at a
// fallen foe) starts from the first, or the last going backwards.
TEST_F(GameControllerBattleTest, TheAimStepsOverFallenFoesAndWrapsRound) {
    ASSERT_TRUE(game->LoadLevel(GameController::GalaxyLocation::Laguna, 0).IsOk());
    Frames(1, 0.05f);
    const std::vector<HeroController*> foes = game->CurrentRoom()->EnemyHeroes();
    ASSERT_EQ(foes.size(), 3u);
    foes[1]->SetHealth(0);
    struct Case {
        const HeroController* current;
        bool backwards;
        const HeroController* expected;
    };
    for (const Case& c : {Case{foes[0], false, foes[2]}, Case{foes[2], false, foes[0]}, Case{foes[0], true, foes[2]},
                          Case{nullptr, false, foes[0]}, Case{nullptr, true, foes[2]}, Case{foes[1], false, foes[0]}}) {
        EXPECT_EQ(BattleKeys::CycleTarget(foes, c.current, c.backwards), c.expected);
    }
    EXPECT_EQ(BattleKeys::CycleTarget({foes[1]}, nullptr, false), nullptr) << "nobody left to aim at";
}

TEST_F(GameControllerBattleTest, FloatingTextsReadAsTheGameWritesThem) {
    EXPECT_EQ(GameController::DamageText(25, true), "-25!");
    EXPECT_EQ(GameController::DamageText(7, false), "-7");
    EXPECT_EQ(GameController::HealingText(12), "+12");
    game->ShowBuffText("Sensor Jam", {1.0f, 2.0f, 3.0f});
    FloatingText* text = GetScene().FindObjectOfType<FloatingText>();
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->GetComponent<engine::TextMesh>()->text, "Sensor Jam");
    EXPECT_EQ(text->GetTransform().Position(), glm::vec3(1.0f, 2.0f, 3.0f));
    Frames(12, 0.1f);
    EXPECT_EQ(GetScene().FindObjectOfType<FloatingText>(), nullptr);  // gone after its lifetime
}

}  // namespace
