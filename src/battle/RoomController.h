#pragma once
// One battle room: a component on the root of every room template (one per
// campaign level, and the arena rooms). It holds the room's editor data (the
// camera placement, the sky, where the squad enters and stands, the enemies
// placed in the room and the room's rewards) and runs one battle in it from
// spawn to result: it spawns the squad, levels the enemies, decides whose
// turn it is by initiative, paces the turns, starts player and automatic
// turns, takes the player's skill choice, removes the dead and reports the
// result. Whoever drives the battle (the game flow, the simulator's runner, a
// replay) hears of it through a BattleObserver and may show it through a
// BattleView; without a view the battle runs unseen.
//
// Set-up and turns are in RoomController.cpp, the pacing, deaths and result
// in RoomTurns.cpp.

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include <glm/glm.hpp>

#include "battle/ArenaOpponent.h"
#include "battle/BattleObserver.h"
#include "battle/BattleView.h"
#include "battle/Battlefield.h"
#include "battle/HeroController.h"
#include "platform/engine/BuiltinAssets.h"
#include "platform/engine/Component.h"
#include "platform/engine/Coroutine.h"
#include "platform/engine/Fields.h"
#include "platform/engine/Handle.h"

class Skill;
namespace engine {
class Camera;
}

class RoomController : public engine::Component, public Battlefield {
public:
    void Start() override;
    void VisitFields(engine::FieldVisitor& v) override;

    // Who hears of the battle and who shows it; set both before the first
    // frame (the sky is chosen then). Either may be null.
    void SetObserver(BattleObserver* observer) { m_observer = observer; }
    void SetView(BattleView* view) { m_view = view; }
    BattleView* View() const override { return m_view; }

    // Sets up the battle: the squad (the hero template of each squad slot,
    // null for an empty one) walks in, the enemies are levelled (the
    // opponent's heroes replace the placeholders in an arena room, `opponent`
    // null for a campaign room), then the room waits for OpenBattle.
    void SpawnHeroes(const std::vector<HeroController*>& squad, const ArenaOpponent* opponent);
    // The walk-in is over (and no dialog holds the battle): turns begin.
    void OpenBattle();
    // Turns are being played: opened and no result yet.
    bool IsBattleStarted() const { return m_open; }
    // Chooses and starts the next turn, or reports the result.
    void NextTurn();
    // A combatant's turn is over: the next one starts after TurnAdvanceDelay
    // (`forced`: a lost, stunned turn hands on, replacing a queued advance).
    void QueueNextTurn(bool forced);
    static constexpr float TurnAdvanceDelay = 0.25f;
    // The player uses live skill `number` of the acting combatant; a null
    // target picks one of the enemies at random.
    void UseSkill(int number, HeroController* target);
    Skill* GetSkill(int number) const;
    // `hero` takes the next turn again, if it is the acting combatant.
    void RepeatHeroTurn(const HeroController& hero) override;
    // An active skill began its action; it runs until the next turn starts.
    void ActionStarted() override { m_actionRunning = true; }
    void ActionEnded() { m_actionRunning = false; }
    bool IsActionRunning() const { return m_actionRunning; }
    bool IsNextTurnQueued() const { return m_nextTurnQueued; }
    // A squad combatant reached its stand point at the start of the battle.
    void HeroArrived() override;
    void HeroDied(HeroController& hero, float delay) override { RemoveHero(hero, delay); }
    void TurnEnded(bool forced) override;
    // A combatant died: it leaves the teams and the turn order now (the last
    // of the squad loses the battle), the turn moves on if it was acting, and
    // its object is destroyed after `delay`.
    void RemoveHero(HeroController& hero, float delay);
    // The player's combatants choose their skills themselves. Switching it
    // on plays the acting combatant's turn at once; while an action runs it
    // can only be switched off. False when the switch was refused.
    bool SwitchAutoBattle();
    void SetAutoBattle(bool on) { m_autoBattle = on; }
    bool AutoBattle() const { return m_autoBattle; }
    // The player gives up: the battle is lost.
    void Surrender();
    // Ends the battle with `outcome` and tells the observer; a later report
    // is ignored.
    void EndBattle(BattleOutcome outcome);
    std::optional<BattleOutcome> Outcome() const { return m_outcome; }
    // Stops the battle where it is, reporting nothing (the room is leaving).
    void CloseBattle();
    // The room's enemy levels against `squad` (hero templates per slot, null
    // for an empty one).
    std::vector<int> GetScaledEnemyLevels(const std::vector<HeroController*>& squad) const;
    // The scaling rule itself: enemies of `levels` (base levels, room order)
    // against a squad whose levels sum to `squadLevelSum` over `squadSlots`
    // slots, empty ones included. Not capped; SetLevel caps.
    static std::vector<int> ScaleEnemyLevels(std::vector<int> levels, int squadLevelSum, int squadSlots);
    // An item id drawn from the drop table by weight; -1 without a table.
    int GetRandomDrop() const;
    // The entry a draw `r` in [0, total weight] picks: the first whose running
    // sum of weights is above r; a draw of the total itself picks the first.
    static int PickDrop(const std::vector<glm::vec2>& table, float r);
    int GetAliveHeroesCount() const;
    HeroController* GetCurrentHero() const { return m_currentHero.Get(); }
    std::vector<HeroController*> GetPlayerHeroes() const;
    // Every living combatant, in the order of the last turn choice.
    std::vector<HeroController*> GetHeroesOrder() const;
    bool IsPlayersTurn() const;
    // A squad hero's turn whose action is still to be chosen by the player
    // (a turn played by the automatic choice counts as chosen).
    bool AwaitsPlayerChoice() const { return IsPlayersTurn() && !m_actionPerformed; }
    // Auto battle switched on during such a turn: the automatic choice plays it.
    void PlayAwaitedTurnByAI();

    int MinMoneyReward() const { return m_minMoneyReward; }
    int MaxMoneyReward() const { return m_maxMoneyReward; }
    int ExpReward() const { return m_expReward; }
    int TurnsCount() const { return m_turnsCount; }
    const std::vector<glm::vec2>& DropTable() const { return m_dropTable; }
    std::vector<HeroController*> EnemyHeroes() const;

    // Orders combatants by current initiative, ascending, in place. Up to 16
    // entries this is the game's own sort with its tie-breaks (see the
    // source); beyond that a stable sort, which orders exactly as the
    // insertion sort of 4 to 16 entries does.
    static void SortByInitiative(std::vector<HeroController*>& list);

    engine::Handle<engine::GameObject> m_cameraPosition;
    std::shared_ptr<engine::Material> m_customSkybox;  // none: the game's default sky
    // For squad slot i: where its hero is created and where it runs to.
    std::vector<engine::Handle<engine::GameObject>> m_enterPoints;
    std::vector<engine::Handle<engine::GameObject>> m_standPoints;
    std::vector<engine::Handle<HeroController>> m_enemyHeroes;  // in room order
    std::vector<glm::vec2> m_dropTable;                         // x = item id, y = weight
    int m_minMoneyReward = 100;                                 // both ends included
    int m_maxMoneyReward = 120;
    int m_expReward = 100;
    // The team power the level list recommends: that of a first-time
    // player's squad arriving here (tools/sim/set_recommended_power.py
    // writes it); 0 for none, when the list shows the enemies' power.
    int m_recommendedPower = 0;

private:
    // Moves the camera, at the room's angle, to frame every stand point and enemy.
    void FrameCombatants(engine::Camera& camera) const;

    engine::Coroutine BattleStartWait();
    engine::Coroutine TurnAdvance(std::uint64_t advance);
    void SpawnArenaOpponent(const ArenaOpponent& opponent);
    void RefreshTeams();
    void RefreshAllBuffs();
    void HideSkillButtons();
    bool InOrder(const HeroController& hero) const;
    // Takes `hero` out of the teams and the turn order; the last of the
    // squad loses the battle.
    void TakeOut(HeroController& hero);

    BattleObserver* m_observer = nullptr;
    BattleView* m_view = nullptr;
    bool m_open = false;
    std::optional<BattleOutcome> m_outcome;
    bool m_autoBattle = false;
    bool m_actionRunning = false;
    bool m_nextTurnQueued = false;
    std::uint64_t m_turnAdvance = 0;  // the queued advance that may still clear the flag
    bool m_advanceWaiting = false;    // a queued advance is in its pause
    engine::CoroutineHandle m_advance;

    std::vector<engine::Handle<HeroController>> m_playerHeroes;
    std::vector<engine::Handle<HeroController>> m_heroesOrder;
    engine::Handle<HeroController> m_currentHero;
    std::vector<engine::Handle<Skill>> m_currSkills;
    bool m_actionPerformed = false;
    bool m_forcedNextHero = false;
    int m_turnsCount = 0;
};
