#pragma once
// One battle room: a component on the root of every room template (one per
// campaign level, and the arena rooms). It holds the room's editor data (the
// camera placement, the sky, where the squad enters and stands, the enemies
// placed in the room and the room's rewards) and runs one battle in it: it
// spawns the squad, levels the enemies, decides whose turn it is by
// initiative, starts player and automatic turns, takes the player's skill
// choice, removes the dead and reports the result to the game flow.

#include <memory>
#include <vector>

#include <glm/glm.hpp>

#include "battle/ArenaOpponent.h"
#include "battle/HeroController.h"
#include "platform/engine/BuiltinAssets.h"
#include "platform/engine/Component.h"
#include "platform/engine/Coroutine.h"
#include "platform/engine/Fields.h"
#include "platform/engine/Handle.h"

class Skill;

class RoomController : public engine::Component {
public:
    void Start() override;
    void VisitFields(engine::FieldVisitor& v) override;

    // Sets up the battle: the squad walks in, the enemies are levelled (the
    // opponent's heroes replace the placeholders in an arena room, `opponent`
    // null for a campaign room), then the room waits for the battle to open.
    void SpawnHeroes(const ArenaOpponent* opponent);
    // Chooses and starts the next turn, or reports the result.
    void NextTurn();
    // The player uses live skill `number` of the acting combatant; a null
    // target picks one of the enemies at random.
    void UseSkill(int number, HeroController* target);
    Skill* GetSkill(int number) const;
    // `hero` takes the next turn again, if it is the acting combatant.
    void RepeatHeroTurn(const HeroController& hero);
    void RemoveHero(HeroController& hero);
    std::vector<int> GetScaledEnemyLevels() const;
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

private:
    engine::Coroutine BattleStartWait();
    void SpawnArenaOpponent(const ArenaOpponent& opponent);
    void RefreshTeams();
    void RefreshAllBuffs();
    void HideSkillButtons();
    void ShowSkillButtons(const HeroController& hero);
    bool InOrder(const HeroController& hero) const;

    std::vector<engine::Handle<HeroController>> m_playerHeroes;
    std::vector<engine::Handle<HeroController>> m_heroesOrder;
    engine::Handle<HeroController> m_currentHero;
    std::vector<engine::Handle<Skill>> m_currSkills;
    bool m_actionPerformed = false;
    bool m_forcedNextHero = false;
    int m_turnsCount = 0;
};
