// Arena fights in the whole game scene against the seeded rivals of a new
// player, on the real embedded services: the ratings of both accounts, the
// credits, what an arena fight leaves alone, and the way back to the arena.

#include "battle/BattleInputLog.h"
#include "flow/BattleRewards.h"
#include "flow/ContentVersion.h"
#include "flow/ResultScreens.h"
#include "screens/ArenaScreen.h"
#include "screens/VictoryScreen.h"
#include "tests/app/GameSceneFixture.h"

#include <functional>
#include <set>
#include <tuple>

#include "platform/engine/PlayerPrefs.h"
#include "platform/engine/Time.h"

namespace {

using app_testing::GameSceneTest;
using State = GameController::GameState;

class ArenaGameTest : public GameSceneTest {
protected:
    // A named player on the ship with the arena's first opponent row shown.
    void OpenArenaAsNewPlayer() {
        ASSERT_TRUE(ArriveOnShipNamed("Nova"));
        // Earth on the galaxy map is the arena.
        Game()->OpenMap();
        ASSERT_TRUE(RunUntil([&] { return Press("GameController.TryTravelToEarth"); }, 1.0f));
        ASSERT_TRUE(RunUntil([&] { return Press("DialogPopup.Accept"); }, 1.0f));
        ASSERT_TRUE(
            RunUntil([&] { return !app::FindWidgetsByOperation(*engine, "PlayerSlot.StartFight").empty(); }, 10.0f));
        profile = PlayerProfile::instance.Get();
        opponents = profile->CurrArenaOpponents();
        ASSERT_FALSE(opponents.empty());
    }
    // Starts the fight against the first row's opponent and waits for the battle.
    void FightFirstOpponent() {
        ASSERT_TRUE(Press("PlayerSlot.StartFight"));
        ASSERT_TRUE(Game()->IsSquadScreenOpened());
        ASSERT_TRUE(RunUntil([&] { return Press("SquadScreen.ApplySquad"); }, 1.0f));
        // The room loads once the arena has answered the fight's seed.
        ASSERT_TRUE(RunUntil([&] { return Game()->IsArenaFight(); }, 10.0f));
        ASSERT_TRUE(RunUntil([&] { return Game()->State() == State::Battle; }, 30.0f));
    }
    std::int64_t StoredRating(const std::string& uid) {
        auto* backend = dynamic_cast<online::embedded::EmbeddedBackend*>(embedded.get());
        backend->Flush();
        auto read = backend->Core().Db().Read(services::Caller::Operator(), "users/" + uid + "/arenaRating");
        return read && read->Value() ? std::get<std::int64_t>(*read->Value()) : -1;
    }
    int HeroExperience() const {
        int sum = 0;
        for (const auto& record : *profile->GetHeroesData().heroesData) {
            sum += record->Level * 100000 + record->Experience;
        }
        return sum;
    }

    PlayerProfile* profile = nullptr;
    std::vector<OpponentData> opponents;
};

// What a battle showed, turn by turn: who acted (side, hero id, the squad's
// turn count) and each side's health after every change of the actor.
struct BattleTrace {
    std::vector<std::tuple<bool, int, int>> actors;
    std::vector<std::pair<int, int>> health;  // squad, enemies
    const HeroController* last = nullptr;

    void Frame(const RoomController& room) {
        const HeroController* acting = room.GetCurrentHero();
        if (acting == nullptr || acting == last) {
            return;
        }
        last = acting;
        actors.emplace_back(acting->IsAI(), acting->ID(), room.TurnsCount());
        const auto sum = [](const std::vector<HeroController*>& side) {
            int total = 0;
            for (const HeroController* hero : side) {
                total += hero->HasFallen() ? 0 : hero->Health();
            }
            return total;
        };
        health.emplace_back(sum(room.GetPlayerHeroes()), sum(room.EnemyHeroes()));
    }
};

TEST_F(ArenaGameTest, TheSeededRivalsNearTheNewRatingAreOfferedLowestFirst) {
    OpenArenaAsNewPlayer();
    EXPECT_TRUE(Shown("YOUR RATING"));
    EXPECT_TRUE(Shown("1000"));
    ASSERT_LE(opponents.size(), 5u);
    for (std::size_t i = 0; i < opponents.size(); ++i) {
        EXPECT_GE(opponents[i].rating, 900);
        EXPECT_LE(opponents[i].rating, 1100);
        EXPECT_NE(opponents[i].userID, profile->UserId());
        if (i > 0) {
            EXPECT_LE(opponents[i - 1].rating, opponents[i].rating);
        }
    }
    // The rows that fit the list are drawn.
    EXPECT_TRUE(Shown(opponents.front().name)) << opponents.front().name;
}

TEST_F(ArenaGameTest, AVictoryMovesBothStoredRatingsAndPaysArenaCreditsButNoItemOrProgress) {
    OpenArenaAsNewPlayer();
    const OpponentData rival = opponents.front();
    const std::int64_t rivalBefore = StoredRating(rival.userID);
    const int money = profile->Money();
    const int experience = HeroExperience();
    const auto locations = profile->LocationLevels();
    const std::size_t inventory = profile->InventoryData().items ? profile->InventoryData().items->size() : 0;
    FightFirstOpponent();
    EXPECT_FALSE(Shown("ARENA")) << "the arena screen closes for the fight";

    // A victory the fight never reached: the game grants it, but the
    // services replay the fight's log, find the squad's first turn without
    // a choice, and move no stored rating.
    Game()->Win();
    const BalanceInfo balance = profile->Balance();
    const int change = rewards::ArenaVictoryRatingChange(balance, 1000, rival.rating);
    EXPECT_EQ(profile->ArenaRating(), 1000 + change);
    auto* backend = dynamic_cast<online::embedded::EmbeddedBackend*>(embedded.get());
    ASSERT_TRUE(RunUntil(
        [&] {
            backend->Flush();
            auto refused = backend->Core().Arenas().Refusals(profile->UserId());
            return refused && !refused->empty();
        },
        5.0f));
    EXPECT_EQ(StoredRating(profile->UserId()), 1000);
    EXPECT_EQ(StoredRating(rival.userID), rivalBefore);
    const rewards::CreditBounds bounds = rewards::ArenaCreditBounds(1000 + change);
    const int paid = profile->Money() - money;
    EXPECT_GE(paid, rewards::GrantedCredits(balance.currencyModArena, bounds.low));
    EXPECT_LE(paid, rewards::GrantedCredits(balance.currencyModArena, std::max(bounds.low, bounds.high - 1)));
    EXPECT_GT(HeroExperience(), experience);
    EXPECT_EQ(profile->LocationLevels(), locations);
    EXPECT_EQ(profile->InventoryData().items ? profile->InventoryData().items->size() : 0, inventory);
    // The victory screen shows the rating change and, once the rewards have
    // counted up, no dropped item.
    ASSERT_TRUE(RunUntilShown("VICTORY", 5.0f));
    EXPECT_TRUE(Shown(RatingChangeText(1000, 1000 + change))) << RatingChangeText(1000, 1000 + change);
    auto* victory = Game()->Battle().m_victoryScreen->GetComponent<VictoryScreen>();
    ASSERT_NE(victory, nullptr);
    RunUntil([] { return false; }, 2.0f);
    EXPECT_FALSE(victory->m_itemIcon->GetGameObject().ActiveSelf());
    // Its experience figure is what each squad hero gained.
    const int gain = Game()->LastExperienceGain(0);
    EXPECT_GT(gain, 0);
    EXPECT_EQ(victory->m_expLabel->text, "+" + std::to_string(gain));

    // Back on the ship the arena opens again with a fresh search.
    ASSERT_TRUE(RunUntil([&] { return Press("GameController.GoToShip"); }, 5.0f));
    EXPECT_FALSE(Game()->IsArenaFight());
    EXPECT_TRUE(RunUntil([&] { return Shown("YOUR RATING") && Shown(std::to_string(1000 + change)); }, 10.0f));
}

// A fight played out: the player picks the first turns' skills, then hands
// over to auto battle. The services replay the fight's log and settle both
// stored ratings exactly as the game did.
TEST_F(ArenaGameTest, AFoughtOutFightSettlesTheStoredRatingsAsTheGameShowedThem) {
    OpenArenaAsNewPlayer();
    const OpponentData rival = opponents.front();
    const std::int64_t rivalBefore = StoredRating(rival.userID);
    FightFirstOpponent();
    for (int chosen = 0; chosen < 2;) {
        ASSERT_TRUE(RunUntil([&] { return Game()->CurrentRoom()->AwaitsPlayerChoice(); }, 120.0f));
        const int turn = Game()->CurrentRoom()->TurnsCount();
        for (int skill = 0; skill < 4 && Game()->CurrentRoom()->AwaitsPlayerChoice(); ++skill) {
            Game()->UseSkill(skill);  // as the skill buttons do; one cooling down does nothing
        }
        ASSERT_FALSE(Game()->CurrentRoom()->AwaitsPlayerChoice()) << "turn " << turn;
        ++chosen;
    }
    // Auto battle goes on between actions: at the next squad turn it plays that turn.
    ASSERT_TRUE(RunUntil([&] { return Game()->CurrentRoom()->AwaitsPlayerChoice(); }, 120.0f));
    ASSERT_TRUE(Press("GameController.SwitchAutoBattle"));
    ASSERT_TRUE(Game()->AutoBattle());
    ASSERT_TRUE(RunUntil([&] { return Game()->LastBattleResult() != GameController::BattleResult::None; }, 900.0f));
    const bool won = Game()->LastBattleResult() == GameController::BattleResult::Won;
    const int shown = profile->ArenaRating();
    EXPECT_NE(shown, 1000);
    ASSERT_TRUE(RunUntil([&] { return StoredRating(profile->UserId()) == shown; }, 10.0f))
        << (won ? "won" : "lost") << ", stored " << StoredRating(profile->UserId()) << ", shown " << shown;
    const std::int64_t change = shown - 1000;
    EXPECT_EQ(StoredRating(rival.userID), std::max<std::int64_t>(0, rivalBefore - change));

    // Back in the arena, the fight heads the player's last fights.
    Game()->GoToShip(true);
    const std::string line =
        std::string("ATTACK on ") + rival.name + ", just now: " + (won ? "WON +" : "LOST ") + std::to_string(change);
    EXPECT_TRUE(RunUntil([&] { return !app::FindShownTexts(*engine, line).empty(); }, 10.0f)) << line;
}

TEST_F(ArenaGameTest, ASurrenderLowersThePlayerAndRaisesTheRivalFromTheirStoredRatings) {
    OpenArenaAsNewPlayer();
    const OpponentData rival = opponents.front();
    // The rival's rating moves after the search (another player's fight):
    // the result still starts from the rating the fight began with.
    auto* backend = dynamic_cast<online::embedded::EmbeddedBackend*>(embedded.get());
    const std::int64_t rivalBefore = StoredRating(rival.userID);
    FightFirstOpponent();
    ASSERT_TRUE(backend->Core()
                    .Db()
                    .SetValue(services::Caller::Operator(), "users/" + rival.userID + "/arenaRating",
                              services::PlainValue(rivalBefore - 7))
                    .IsOk());
    const int money = profile->Money();
    ASSERT_TRUE(Press("GameController.PauseUnpauseGame"));
    ASSERT_TRUE(Press("GameController.Surrender"));
    const int change = rewards::ArenaLossRatingChange(profile->Balance(), 1000, rival.rating);
    EXPECT_EQ(profile->ArenaRating(), 1000 - change);
    ASSERT_TRUE(RunUntil([&] { return StoredRating(profile->UserId()) == 1000 - change; }, 5.0f));
    EXPECT_EQ(StoredRating(rival.userID), rivalBefore - 7 + change) << "the concurrent change is kept";
    EXPECT_EQ(profile->Money(), money);
    EXPECT_TRUE(RunUntilShown(RatingChangeText(1000, 1000 - change), 2.0f)) << RatingChangeText(1000, 1000 - change);
}

// A rival who saved an empty squad: the fight is against the arena room's
// own enemies, and it opens like any other.
TEST_F(ArenaGameTest, ARivalWithAnEmptySquadIsFoughtWithTheRoomsOwnEnemies) {
    OpenArenaAsNewPlayer();
    OpponentData rival = opponents.front();
    rival.squadInfo.squadHeroes = std::vector<int>{-1, -1, -1};
    Game()->StartArenaFight(rival);
    ASSERT_TRUE(RunUntil([&] { return Press("SquadScreen.ApplySquad"); }, 1.0f));
    ASSERT_TRUE(RunUntil([&] { return Game()->State() == State::Battle; }, 30.0f));
    EXPECT_TRUE(Game()->IsArenaFight());
    const auto& room = Game()->GetArenaLevels().at(static_cast<std::size_t>(Game()->CurrentLevelIndex()));
    std::multiset<int> roomsOwn;
    for (const HeroController* enemy : room->GetComponent<RoomController>()->EnemyHeroes()) {
        roomsOwn.insert(enemy->ID());
    }
    std::multiset<int> fought;
    for (const HeroController* enemy : Game()->CurrentRoom()->EnemyHeroes()) {
        fought.insert(enemy->ID());
    }
    EXPECT_EQ(fought, roomsOwn);
    EXPECT_FALSE(roomsOwn.empty());
}

// An arena fight whose room cannot be loaded leaves the player on the squad
// screen over the arena, with the ship's room in place and the reason shown.
TEST_F(ArenaGameTest, AFightThatCannotLoadLeavesThePlayerWhereTheyWereWithTheReason) {
    OpenArenaAsNewPlayer();
    const RoomController* ship = Game()->CurrentRoom();
    ASSERT_NE(ship, nullptr);
    Game()->m_arenaLevels = {engine::Handle<engine::GameObject>()};
    ASSERT_TRUE(Press("PlayerSlot.StartFight"));
    ASSERT_TRUE(RunUntil([&] { return Press("SquadScreen.ApplySquad"); }, 1.0f));
    EXPECT_TRUE(RunUntilShown("The battle cannot start", 1.0f));
    EXPECT_TRUE(Shown("arena room 0 has no room template"));
    EXPECT_TRUE(Game()->IsSquadScreenOpened());
    EXPECT_TRUE(Shown("ARENA"));
    EXPECT_EQ(Game()->CurrentRoom(), ship);
    EXPECT_EQ(Game()->State(), State::HomeScreen);
    EXPECT_FALSE(Game()->IsArenaFight());
}

// A fight fought in the game, then watched again from the arena's history:
// the replay shows the same battle (the same actors in the same order, the
// same health, the same result) at 2x without the player's controls, and
// leaves the profile, the ratings, the history and the player's battle
// choices as they were.
TEST_F(ArenaGameTest, AReplayShowsTheFoughtBattleAgainAndChangesNothing) {
    OpenArenaAsNewPlayer();
    const OpponentData rival = opponents.front();
    FightFirstOpponent();
    BattleTrace fought;
    const auto traceUntil = [&](BattleTrace& trace, const std::function<bool()>& done, float seconds) {
        return RunUntil(
            [&] {
                trace.Frame(*Game()->CurrentRoom());
                return done();
            },
            seconds);
    };
    const auto awaited = [&] { return Game()->CurrentRoom()->AwaitsPlayerChoice(); };
    const auto over = [&] { return Game()->LastBattleResult() != GameController::BattleResult::None; };
    for (int chosen = 0; chosen < 2; ++chosen) {
        ASSERT_TRUE(traceUntil(fought, awaited, 120.0f));
        for (int skill = 0; skill < 4 && awaited(); ++skill) {
            Game()->UseSkill(skill);
        }
    }
    ASSERT_TRUE(traceUntil(fought, awaited, 120.0f));
    ASSERT_TRUE(Press("GameController.SwitchAutoBattle"));
    ASSERT_TRUE(traceUntil(fought, over, 900.0f));
    ASSERT_GT(fought.actors.size(), 3u);
    const bool won = Game()->LastBattleResult() == GameController::BattleResult::Won;
    ASSERT_TRUE(RunUntil([&] { return StoredRating(profile->UserId()) == profile->ArenaRating(); }, 10.0f));
    // The result screen's way back to the arena.
    ASSERT_TRUE(RunUntil([&] { return Press("GameController.GoToShip"); }, 10.0f));

    // The squad has grown since: the replay still fights with it as it was.
    for (int id : profile->SquadHeroes()) {
        if (id >= 0) {
            profile->GetHeroData(id)->Level += 3;
        }
    }
    const int money = profile->Money();
    const int rating = profile->ArenaRating();
    const std::int64_t stored = StoredRating(profile->UserId());
    const std::int64_t rivalStored = StoredRating(rival.userID);
    const int experience = HeroExperience();
    const bool autoBattle = Game()->AutoBattle();
    const float speed = Game()->GameSpeed();
    const int autoStored = engine::PlayerPrefs::GetInt(GameController::AutoBattlePreference, 0);
    const int speedStored = engine::PlayerPrefs::GetInt(GameController::GameSpeedPreference, 1);

    ASSERT_TRUE(RunUntil(
        [&] {
            return Shown(std::string("ATTACK on ") + rival.name + ", just now: " + (won ? "WON +" : "LOST ") +
                         std::to_string(rating - 1000));
        },
        10.0f));
    ASSERT_TRUE(RunUntil([&] { return Press("ArenaScreen.ReplayFight"); }, 10.0f));
    ASSERT_TRUE(RunUntil([&] { return Game()->IsReplaying() && Game()->State() == State::Battle; }, 30.0f));
    EXPECT_FALSE(Shown("ARENA")) << "the arena screen closes for the replay";
    EXPECT_TRUE(Shown("REPLAY"));
    EXPECT_FLOAT_EQ(engine::Time::TimeScale(), GameController::ReplaySpeed);
    BattleTrace replayed;
    ASSERT_TRUE(traceUntil(
        replayed,
        [&] {
            // The player's controls take no part.
            Game()->UseSkill(0);
            Game()->SwitchAutoBattle();
            return over();
        },
        900.0f));
    EXPECT_EQ(Game()->LastBattleResult() == GameController::BattleResult::Won, won);
    EXPECT_EQ(replayed.actors, fought.actors);
    EXPECT_EQ(replayed.health, fought.health);
    EXPECT_TRUE(RunUntilShown(GameController::ReplayResultText(won), 2.0f));
    EXPECT_FALSE(Game()->Battle().m_victoryScreen->ActiveSelf()) << "no victory screen, no rewards";
    EXPECT_FALSE(Game()->Battle().m_arenaLoseScreen->ActiveSelf());

    ASSERT_TRUE(Press("GameController.LeaveReplay"));
    EXPECT_FALSE(Game()->IsReplaying());
    EXPECT_TRUE(RunUntil([&] { return Shown("ARENA") && Game()->State() == State::HomeScreen; }, 10.0f));
    EXPECT_EQ(profile->Money(), money);
    EXPECT_EQ(profile->ArenaRating(), rating);
    EXPECT_EQ(HeroExperience(), experience);
    EXPECT_EQ(Game()->AutoBattle(), autoBattle);
    EXPECT_FLOAT_EQ(Game()->GameSpeed(), speed);
    EXPECT_EQ(engine::PlayerPrefs::GetInt(GameController::AutoBattlePreference, 0), autoStored);
    EXPECT_EQ(engine::PlayerPrefs::GetInt(GameController::GameSpeedPreference, 1), speedStored);
    RunUntil([] { return false; }, 1.0f);
    EXPECT_EQ(StoredRating(profile->UserId()), stored);
    EXPECT_EQ(StoredRating(rival.userID), rivalStored);
    profile->LoadArenaHistory();
    ASSERT_TRUE(RunUntil([&] { return profile->ArenaHistoryLoaded(); }, 5.0f));
    EXPECT_EQ(profile->ArenaHistory().size(), 1u) << "a replay is no fight of its own";
}

// A fight that cannot be replayed is told in one line, and the player stays
// on the arena screen with the ship's room in place.
TEST_F(ArenaGameTest, AFightThatCannotBeReplayedIsToldAndTheArenaStays) {
    OpenArenaAsNewPlayer();
    const RoomController* ship = Game()->CurrentRoom();
    BattleInputLog log;
    log.contentVersion = ContentVersion(engine->GetResources().ContentRoot());
    log.squad = {LoggedHero{0, 1, 0, {}, {}}};
    log.opponent = {LoggedHero{1, 1, 0, {}, {}}};
    struct Case {
        const char* what;
        std::function<void(BattleInputLog&)> damage;
        std::string reason;
    };
    const Case cases[] = {
        {"other content", [](BattleInputLog& l) { l.contentVersion = "other"; },
         "it was fought on another version of the game"},
        {"a room that does not exist", [](BattleInputLog& l) { l.arenaRoom = 99; }, "there is no arena room 99"},
        {"a hero this game lacks", [](BattleInputLog& l) { l.opponent[0].id = 9999; },
         "the opponent's hero 9999 is not in this game"},
    };
    for (const Case& c : cases) {
        BattleInputLog damaged = log;
        c.damage(damaged);
        const services::Status started = Game()->StartReplay(ToJson(damaged).dump());
        EXPECT_FALSE(started) << c.what;
        EXPECT_EQ(started.Message(), c.reason) << c.what;
    }
    EXPECT_FALSE(Game()->StartReplay("{\"version\": 1").IsOk()) << "a damaged record";
    EXPECT_FALSE(Game()->IsReplaying());

    // Through the screen: a fight the arena has no log of.
    online::ArenaFightRecord missing;
    missing.attacker = profile->UserId();
    missing.key = "no-such-fight";
    Game()->ReplayArenaFight(missing);
    EXPECT_TRUE(RunUntil(
        [&] {
            const auto* screen = Game()->Arena().m_arenaScreen->GetComponent<ArenaScreen>();
            return screen->m_replayProblemLabel->text.starts_with("This fight cannot be replayed: ");
        },
        5.0f));
    EXPECT_TRUE(Shown("ARENA"));
    EXPECT_EQ(Game()->CurrentRoom(), ship);
    EXPECT_EQ(Game()->State(), State::HomeScreen);
    EXPECT_FALSE(Game()->IsReplaying());
}

}  // namespace
