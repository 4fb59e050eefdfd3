// The running battle of a room: opening it, pacing the turns, the player's
// skill choice and auto battle, the deaths and the result.

#include <algorithm>

#include "battle/GameLinks.h"
#include "battle/MathHelper.h"
#include "battle/RoomController.h"
#include "battle/Skill.h"

namespace {

template <class T>
void Erase(std::vector<engine::Handle<T>>& list, const T* item) {
    std::erase_if(list, [item](const engine::Handle<T>& h) { return h.Get() == item || !h; });
}

}  // namespace

// ---- opening and closing -------------------------------------------------------------

void RoomController::HeroArrived() {
    if (m_observer != nullptr) {
        m_observer->SquadArrived();
    }
}

void RoomController::OpenBattle() {
    if (!m_outcome) {
        m_open = true;
    }
}

void RoomController::EndBattle(BattleOutcome outcome) {
    if (m_outcome) {
        return;  // reported once
    }
    m_outcome = outcome;
    m_open = false;
    m_autoBattle = false;
    m_actionRunning = false;
    if (m_observer != nullptr) {
        m_observer->BattleEnded(outcome);
    }
}

void RoomController::Surrender() {
    EndBattle(BattleOutcome::Lost);
}

void RoomController::CloseBattle() {
    m_open = false;
    m_nextTurnQueued = false;
    m_advanceWaiting = false;
    ++m_turnAdvance;
    StopAllCoroutines();
}

// ---- turns ------------------------------------------------------------------------

void RoomController::HideSkillButtons() {
    if (m_view != nullptr) {
        m_view->HideSkillButtons();
    }
}

void RoomController::TurnEnded(bool forced) {
    if (m_observer != nullptr) {
        m_observer->TurnEnded(forced);
    }
    QueueNextTurn(forced);
}

void RoomController::QueueNextTurn(bool forced) {
    if (forced) {
        StopCoroutine(m_advance);  // the queued advance, if any
        m_nextTurnQueued = false;
        m_advanceWaiting = false;
    } else if (m_nextTurnQueued) {
        return;
    }
    if (!m_open) {
        return;
    }
    if (m_view != nullptr) {
        m_view->ClearTargetSelection();
    }
    m_nextTurnQueued = true;
    m_advance = StartCoroutine(TurnAdvance(++m_turnAdvance));
}

engine::Coroutine RoomController::TurnAdvance(std::uint64_t advance) {
    m_advanceWaiting = true;
    co_await engine::WaitForSeconds(TurnAdvanceDelay);
    m_advanceWaiting = false;
    NextTurn();
    // The next combatant's action may already have begun inside this turn.
    m_actionRunning = false;
    // A forced advance asked for inside that turn has queued itself; it owns the flag now.
    if (advance == m_turnAdvance) {
        m_nextTurnQueued = false;
    }
}

void RoomController::NextTurn() {
    if (!m_open) {
        return;  // the result has been reported
    }
    HideSkillButtons();
    if (m_playerHeroes.empty()) {
        EndBattle(BattleOutcome::Lost);
        return;
    }
    if (m_enemyHeroes.empty()) {
        EndBattle(BattleOutcome::Won);
        return;
    }
    RefreshAllBuffs();

    HeroController* current = m_currentHero.Get();
    if (m_forcedNextHero && current != nullptr && InOrder(*current)) {
        m_forcedNextHero = false;
    } else {
        m_forcedNextHero = false;
        std::vector<HeroController*> order = GetHeroesOrder();
        SortByInitiative(order);
        m_heroesOrder.assign(order.begin(), order.end());
        current = order.back();
        m_currentHero = current;
    }

    const bool stunned = current->StunCount() > 0;
    GameLinks::Events().TurnStarted(*current, stunned);
    current->OnTurnStart();
    if (stunned) {
        return;  // the turn start lowered the initiative and asked for the next turn
    }
    if (!InOrder(*current)) {
        return;  // it died at its turn start; its removal started the next turn
    }
    m_currSkills.clear();
    for (Skill* skill : current->GetSkills()) {
        m_currSkills.emplace_back(skill);
    }
    if (!current->IsAI()) {
        ++m_turnsCount;  // auto battle turns count too
    }
    const bool chosenHere = current->IsAI() || m_autoBattle;
    if (chosenHere) {
        current->AI_UseSkill();
    } else if (m_view != nullptr) {
        m_view->ShowSkillButtons(*current);
    }
    if (m_view != nullptr) {
        m_view->ShowActiveHeroIndicator();
    }
    // An automatic turn has chosen: no skill button may act in it as well.
    m_actionPerformed = chosenHere;
    if (m_enemyHeroes.empty()) {
        EndBattle(BattleOutcome::Won);
        return;
    }
    if (m_observer != nullptr) {
        m_observer->TurnStarted(*current);
        if (!chosenHere) {
            m_observer->PlayerTurn(*current);
        }
    }
}

Skill* RoomController::GetSkill(int number) const {
    if (number < 0 || static_cast<std::size_t>(number) >= m_currSkills.size()) {
        return nullptr;
    }
    return m_currSkills[static_cast<std::size_t>(number)].Get();
}

void RoomController::UseSkill(int number, HeroController* target) {
    if (m_actionPerformed) {
        return;
    }
    Skill* skill = GetSkill(number);
    HeroController* current = m_currentHero.Get();
    if (skill == nullptr || current == nullptr || skill->IsPassive()) {
        return;
    }
    if (target == nullptr) {
        const std::vector<HeroController*> enemies = EnemyHeroes();
        if (enemies.empty()) {
            return;
        }
        target = MathHelper::GetRandomElement(enemies);
    }
    skill->PerformAction(*current, *target);
    if (m_view != nullptr) {
        m_view->RefreshSkillButton(number, *skill);
    }
    current->SetInitiative(current->Initiative() - 100);
    m_actionPerformed = true;
}

void RoomController::RepeatHeroTurn(const HeroController& hero) {
    if (m_currentHero.Get() == &hero) {
        m_forcedNextHero = true;
    }
}

bool RoomController::SwitchAutoBattle() {
    if (m_actionRunning && !m_autoBattle) {
        return false;  // can only be switched off while an action runs
    }
    m_autoBattle = !m_autoBattle;
    if (m_autoBattle) {
        // Only a squad hero still waiting for its choice is played now; any
        // other turn has chosen already (an enemy's must not act twice).
        PlayAwaitedTurnByAI();
        HideSkillButtons();
    }
    return true;
}

void RoomController::PlayAwaitedTurnByAI() {
    if (AwaitsPlayerChoice()) {
        m_actionPerformed = true;
        m_currentHero.Get()->AI_UseSkill();
    }
}

// ---- deaths -------------------------------------------------------------------------

void RoomController::RefreshTeams() {
    const std::vector<HeroController*> players = GetPlayerHeroes();
    const std::vector<HeroController*> enemies = EnemyHeroes();
    for (HeroController* enemy : enemies) {
        enemy->SetTeamMembers(enemies);
        enemy->SetEnemyTeamMembers(players);
    }
    for (HeroController* player : players) {
        player->SetTeamMembers(players);
        player->SetEnemyTeamMembers(enemies);
    }
}

void RoomController::TakeOut(HeroController& hero) {
    Erase(m_heroesOrder, &hero);
    Erase(m_playerHeroes, &hero);
    Erase(m_enemyHeroes, &hero);
    RefreshTeams();
    if (m_playerHeroes.empty()) {
        EndBattle(BattleOutcome::Lost);
    }
}

void RoomController::RemoveHero(HeroController& hero, float delay) {
    const bool wasActing = m_currentHero.Get() == &hero;
    TakeOut(hero);
    if (m_observer != nullptr) {
        m_observer->HeroRemoved(hero, delay);
    }
    // A turn advance still waiting hands the turn on; starting one more here
    // would give two turns for one. (One that is starting this very turn
    // does not: the death at the turn start ends it.)
    if (wasActing && !m_advanceWaiting) {
        NextTurn();
    }
    Destroy(&hero.GetGameObject(), delay);
}
