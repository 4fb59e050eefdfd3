// The arena fight's input log: what the player chose, in the order the
// choices were taken, beside the seed, the room and both squads. The
// services replay it to settle the fight (see services/Arena.h).

#include <algorithm>

#include "flow/ArenaFlow.h"
#include "flow/ContentVersion.h"
#include "flow/GameController.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Resources.h"

namespace {

// An id without a record is logged like an empty slot. The default entry is still returned, so
// later heroes keep their places in the squad.
LoggedHero LoggedFrom(int id, const HeroData* record) {
    LoggedHero hero;
    if (id < 0 || record == nullptr) {
        return hero;  // an empty slot
    }
    hero.id = id;
    hero.level = record->Level;
    hero.upgradeLevel = record->UpgradeLevel;
    hero.skillLevels = record->SkillLevels;
    hero.items = record->m_equippedItems.value_or(std::vector<int>{});
    return hero;
}

}  // namespace

// Called once the room has loaded, so a refused fight starts no log. The log is filled locally and
// then replaces whatever m_arenaLog held.
void ArenaFlow::BeginArenaLog(std::uint64_t seed, int roomIdx, const ArenaOpponent& opponent) {
    BattleInputLog log;
    if (engine::Engine* engine = engine::Engine::Current()) {
        log.contentVersion = ContentVersion(engine->GetResources().ContentRoot());
    }
    log.seed = seed;
    log.arenaRoom = roomIdx;
    log.autoAtStart = m_game.Battle().AutoBattle();
    for (int id : GameLinks::Profile().SquadHeroes()) {
        const std::shared_ptr<HeroData> record = id >= 0 ? GameLinks::Profile().GetHeroData(id) : nullptr;
        log.squad.push_back(LoggedFrom(id, record.get()));
    }
    for (int id : opponent.squadHeroes) {
        // Null records are skipped in the search, and an id that matches none becomes an empty
        // slot.
        const auto record = std::find_if(opponent.heroesData.begin(), opponent.heroesData.end(),
                                         [id](const auto& hero) { return hero && hero->ID == id; });
        log.opponent.push_back(LoggedFrom(id, record != opponent.heroesData.end() ? record->get() : nullptr));
    }
    m_arenaLog = std::move(log);
}

// Takes the input by value because it stamps the turn on its own copy. Inputs are ignored without
// a log, outside an arena fight and once the results show.
void ArenaFlow::RecordArenaInput(LoggedInput input) {
    const BattleFlow& battle = m_game.Battle();
    if (!m_arenaLog || !battle.IsArenaFight() || battle.State() == BattleFlow::GameState::Results) {
        return;
    }
    const RoomController* room = battle.CurrentRoom();
    // Overwrites instead of appending, so of several early switches only the last counts.
    if ((battle.State() != BattleFlow::GameState::Battle || room == nullptr) && input.kind == LoggedInput::Kind::Auto) {
        // Before the first turn: the fight starts with auto battle so.
        m_arenaLog->autoAtStart = input.on;
        return;
    }
    input.turn = room != nullptr ? room->TurnsCount() : 0;
    // Once the log is full, later inputs are dropped and the earliest ones stay.
    if (m_arenaLog->inputs.size() < BattleInputLog::MaxInputs) {
        m_arenaLog->inputs.push_back(input);
    }
}

void ArenaFlow::HandOverArenaLog() {
    // Emptying the member first means a second call hands over nothing, and a log that fails the
    // test below is discarded.
    std::optional<BattleInputLog> log = std::exchange(m_arenaLog, std::nullopt);
    PlayerProfile* profile = m_game.m_playerProfile.Get();
    if (log && m_game.Battle().IsArenaFight() && profile != nullptr) {
        profile->SetArenaFightLog(ToJson(*log).dump());
    }
}

// Compares pointers and counts from zero: the third enemy gives 2.
int ArenaFlow::EnemyPlace(const RoomController& room, const HeroController* target) {
    const std::vector<HeroController*> enemies = room.EnemyHeroes();
    const auto it = std::find(enemies.begin(), enemies.end(), target);
    return target == nullptr || it == enemies.end() ? -1 : static_cast<int>(it - enemies.begin());
}
