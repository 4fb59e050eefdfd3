#pragma once
// The arena: the arena screen with its opponent search, the player cards,
// starting a fight against an opponent (the arena draws its seed), and the
// fight's input log, begun with the room and handed to the profile with the
// result. Owns the opponent being fought, the pending opening and the log.

#include <cstdint>
#include <optional>

#include "battle/ArenaOpponent.h"
#include "battle/BattleInputLog.h"
#include "platform/engine/Coroutine.h"
#include "platform/engine/Fwd.h"
#include "platform/engine/Handle.h"
#include "platform/online/Task.h"
#include "profile/records/OpponentData.h"

class GameController;
class HeroController;
class RoomController;

class ArenaFlow {
public:
    // The arena reaches the screens, the squad screen and the battle flow
    // through the game controller: a fight starts from all of them.
    explicit ArenaFlow(GameController& game) : m_game(game) {}
    ArenaFlow(const ArenaFlow&) = delete;
    ArenaFlow& operator=(const ArenaFlow&) = delete;

    void VisitFields(engine::FieldVisitor& v);

    void OpenArena();
    void CloseArena();
    void StartArenaFight(const OpponentData& opponent);
    const OpponentData& CurrentOpponent() const { return m_currArenaOpponent; }
    void OpenPlayerInfo(const OpponentData& info);
    void ClosePlayerInfo();

    // The fight's input log (ArenaFlowLog.cpp): filled where the player's
    // inputs are taken, and handed to the profile with the result, which
    // sends it to be refereed.
    void RecordArenaInput(LoggedInput input);
    void HandOverArenaLog();
    // A replay is no fight of the player's: no log runs meanwhile.
    void DropArenaLog() { m_arenaLog.reset(); }
    // The place of `target` among the room's enemies; -1 for none.
    static int EnemyPlace(const RoomController& room, const HeroController* target);

    // ---- editor fields ----
    engine::Handle<engine::GameObject> m_arenaScreen;
    engine::Handle<engine::GameObject> m_playerInfoScreen;

private:
    engine::Coroutine ArenaLoadingCoroutine();
    void RunArenaLevel();
    // Waits for the arena to open the fight and answer its seed.
    engine::Coroutine OpenArenaFight();
    // Loads an arena room for the fight against the current opponent, fought with `seed`.
    void LoadArenaFight(std::uint64_t seed);
    void BeginArenaLog(std::uint64_t seed, int roomIdx, const ArenaOpponent& opponent);

    GameController& m_game;
    OpponentData m_currArenaOpponent;
    // FIGHT was pressed: the arena's answer (the fight's seed) is awaited.
    std::optional<online::Task<std::uint64_t>> m_arenaOpening;
    std::optional<BattleInputLog> m_arenaLog;
    engine::CoroutineHandle m_matchmakingCoroutine;
};
