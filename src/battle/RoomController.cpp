#include "battle/RoomController.h"

#include <algorithm>
#include <cmath>

#include <spdlog/spdlog.h>

#include "battle/BattlePresentation.h"
#include "battle/GameLinks.h"
#include "battle/MathHelper.h"
#include "battle/Skill.h"
#include "battle/SkillButton.h"
#include "platform/engine/Camera.h"
#include "platform/engine/Instantiate.h"
#include "platform/engine/RenderSettings.h"

namespace {

template <class T>
void Erase(std::vector<engine::Handle<T>>& list, const T* item) {
    std::erase_if(list, [item](const engine::Handle<T>& h) { return h.Get() == item || !h; });
}

void CompareAndSwap(std::vector<HeroController*>& list, std::size_t left, std::size_t right) {
    if (list[left]->Initiative() > list[right]->Initiative()) {
        std::swap(list[left], list[right]);
    }
}

}  // namespace

void RoomController::VisitFields(engine::FieldVisitor& v) {
    v.Field("m_cameraPosition", m_cameraPosition);
    v.Field("m_customSkybox", m_customSkybox);
    v.Field("m_enterPoints", m_enterPoints);
    v.Field("m_standPoints", m_standPoints);
    v.Field("m_enemyHeroes", m_enemyHeroes);
    v.Field("m_dropTable", m_dropTable);
    v.Field("m_minMoneyReward", m_minMoneyReward);
    v.Field("m_maxMoneyReward", m_maxMoneyReward);
    v.Field("m_expReward", m_expReward);
}

void RoomController::Start() {
    if (engine::Camera* camera = engine::Camera::Main(); camera != nullptr) {
        if (const engine::GameObject* point = m_cameraPosition.Get()) {
            camera->GetTransform().SetPosition(point->GetTransform().Position());
            camera->GetTransform().SetRotation(point->GetTransform().Rotation());
        }
    }
    if (m_customSkybox) {
        engine::RenderSettings::SetSkybox(m_customSkybox);
    } else {
        GameLinks::BattleFlow().ResetSkybox();
    }
}

std::vector<HeroController*> RoomController::EnemyHeroes() const {
    return engine::LiveTargets(m_enemyHeroes);
}

std::vector<HeroController*> RoomController::GetPlayerHeroes() const {
    return engine::LiveTargets(m_playerHeroes);
}

std::vector<HeroController*> RoomController::GetHeroesOrder() const {
    return engine::LiveTargets(m_heroesOrder);
}

int RoomController::GetAliveHeroesCount() const {
    return static_cast<int>(GetPlayerHeroes().size());
}

bool RoomController::IsPlayersTurn() const {
    const HeroController* current = m_currentHero.Get();
    return current != nullptr && !current->IsAI();
}

bool RoomController::InOrder(const HeroController& hero) const {
    return std::any_of(m_heroesOrder.begin(), m_heroesOrder.end(),
                       [&hero](const engine::Handle<HeroController>& h) { return h.Get() == &hero; });
}

// ---- set-up ---------------------------------------------------------------------

void RoomController::SpawnHeroes(const ArenaOpponent* opponent) {
    const std::vector<HeroController*> squad = GameLinks::BattleFlow().GetSquadHeroes();
    for (std::size_t i = 0; i < m_enterPoints.size(); ++i) {
        HeroController* heroTemplate = i < squad.size() ? squad[i] : nullptr;
        const engine::GameObject* enter = m_enterPoints[i].Get();
        if (heroTemplate == nullptr || enter == nullptr) {
            continue;
        }
        const engine::GameObject& prefab = heroTemplate->GetGameObject();
        const glm::vec3 at = enter->GetTransform().Position();
        const glm::vec3 position(at.x, prefab.GetTransform().Position().y, at.z);
        engine::Handle<engine::GameObject> copy =
            engine::Instantiate(&prefab, position, prefab.GetTransform().Rotation(), &GetGameObject());
        HeroController* hero = copy ? copy->GetComponent<HeroController>() : nullptr;
        if (hero == nullptr) {
            continue;
        }
        m_playerHeroes.emplace_back(hero);
        m_heroesOrder.emplace_back(hero);
        copy->SetActive(true);
        const engine::GameObject* stand = i < m_standPoints.size() ? m_standPoints[i].Get() : nullptr;
        hero->RunToPoint(stand != nullptr ? stand->GetTransform().Position() : position, false, true);
    }

    if (opponent != nullptr) {
        SpawnArenaOpponent(*opponent);
    }

    const std::vector<HeroController*> players = GetPlayerHeroes();
    const std::vector<HeroController*> enemies = EnemyHeroes();
    const std::vector<int> levels = opponent == nullptr ? GetScaledEnemyLevels() : std::vector<int>{};
    for (std::size_t i = 0; i < enemies.size(); ++i) {
        HeroController* enemy = enemies[i];
        m_heroesOrder.emplace_back(enemy);
        enemy->SetTeamMembers(enemies);
        enemy->SetEnemyTeamMembers(players);
        if (opponent == nullptr) {
            enemy->SetLevel(levels[i]);
        }
        enemy->SetIsAI(true);
        enemy->GetGameObject().SetActive(true);
    }
    for (HeroController* player : players) {
        player->SetTeamMembers(players);
        player->SetEnemyTeamMembers(enemies);
        player->SetIsAI(false);
    }
    m_turnsCount = 0;
    StartCoroutine(BattleStartWait());
}

void RoomController::SpawnArenaOpponent(const ArenaOpponent& opponent) {
    const CatalogLinks& catalog = GameLinks::Catalog();
    std::size_t j = 0;
    for (int id : opponent.squadHeroes) {
        if (id < 0) {
            continue;
        }
        if (j >= m_enemyHeroes.size()) {
            spdlog::error("arena room has {} places; the opponent's hero {} has none", m_enemyHeroes.size(), id);
            break;
        }
        HeroController* heroTemplate = catalog.GetHeroByID(id);
        HeroController* placeholder = m_enemyHeroes[j].Get();
        if (heroTemplate == nullptr || placeholder == nullptr) {
            spdlog::error("arena opponent's hero {} is not in the hero catalog", id);
            ++j;
            continue;
        }
        const engine::GameObject& prefab = heroTemplate->GetGameObject();
        const glm::vec3 at = placeholder->GetTransform().Position();
        const glm::vec3 position(at.x, prefab.GetTransform().Position().y, at.z);
        const glm::quat turned =
            glm::angleAxis(glm::radians(180.0f), glm::vec3(0.0f, 1.0f, 0.0f)) * prefab.GetTransform().Rotation();
        engine::Handle<engine::GameObject> copy = engine::Instantiate(&prefab, position, turned, &GetGameObject());
        HeroController* hero = copy ? copy->GetComponent<HeroController>() : nullptr;
        engine::Object::Destroy(&placeholder->GetGameObject());
        m_enemyHeroes[j] = hero;
        if (hero != nullptr) {
            const std::shared_ptr<HeroData> record = opponent.FindHero(id);
            if (!record) {
                spdlog::error("arena opponent has no record of its hero {}; it fights at level 1", id);
            }
            hero->SetIsAI(true);
            hero->SetLevel(record ? record->Level : 1);
            copy->SetActive(true);
            const std::vector<Skill*> skills = hero->GetSkills();
            for (std::size_t k = 0; record && k < skills.size() && k < record->SkillLevels.size(); ++k) {
                skills[k]->SetSkillLevel(record->SkillLevels[k]);
            }
        }
        ++j;
    }
}

engine::Coroutine RoomController::BattleStartWait() {
    RefreshAllBuffs();
    engine::WaitUntil opened([] { return GameLinks::BattleFlow().IsBattleStarted(); });
    co_await opened;
    NextTurn();
}

std::vector<int> RoomController::GetScaledEnemyLevels() const {
    std::vector<int> baseLevels;
    for (const HeroController* enemy : EnemyHeroes()) {
        baseLevels.push_back(enemy->BaseLevel());
    }
    const std::vector<HeroController*> squad = GameLinks::BattleFlow().GetSquadHeroes();
    int squadSum = 0;
    for (const HeroController* hero : squad) {
        if (hero != nullptr) {
            squadSum += hero->Level();
        }
    }
    return ScaleEnemyLevels(baseLevels, squadSum, static_cast<int>(squad.size()));
}

std::vector<int> RoomController::ScaleEnemyLevels(std::vector<int> levels, int squadLevelSum, int squadSlots) {
    if (levels.empty() || squadSlots <= 0) {
        return levels;
    }
    int enemySum = 0;
    for (int level : levels) {
        enemySum += level;
    }
    const float enemyAverage = static_cast<float>(enemySum) / static_cast<float>(levels.size());
    // Empty slots count: a lone hero of level 9 in three slots averages 3.
    const float squadAverage = static_cast<float>(squadLevelSum) / static_cast<float>(squadSlots);
    if (squadAverage <= enemyAverage) {
        return levels;  // never scaled down
    }
    const int raise = MathHelper::CeilToInt((squadAverage - enemyAverage) * 0.5f);
    for (int& level : levels) {
        level += raise;
    }
    return levels;
}

int RoomController::GetRandomDrop() const {
    if (m_dropTable.empty()) {
        return -1;
    }
    float total = 0.0f;
    for (const glm::vec2& entry : m_dropTable) {
        total += entry.y;
    }
    return PickDrop(m_dropTable, MathHelper::RandomRange(0.0f, total));
}

int RoomController::PickDrop(const std::vector<glm::vec2>& table, float r) {
    if (table.empty()) {
        return -1;
    }
    float sum = 0.0f;
    for (const glm::vec2& entry : table) {
        sum += entry.y;
        if (sum > r) {
            return MathHelper::FloorToInt(entry.x);
        }
    }
    return MathHelper::FloorToInt(table.front().x);
}

// ---- turns ------------------------------------------------------------------------

void RoomController::SortByInitiative(std::vector<HeroController*>& list) {
    const std::size_t n = list.size();
    if (n == 2) {
        CompareAndSwap(list, 0, 1);
    } else if (n == 3) {
        // Three compare-and-swap steps; unlike the longer lists this can
        // reorder equal entries.
        CompareAndSwap(list, 0, 1);
        CompareAndSwap(list, 0, 2);
        CompareAndSwap(list, 1, 2);
    } else if (n <= 16) {
        // Insertion sort: an entry moves left only past strictly greater ones.
        for (std::size_t i = 1; i < n; ++i) {
            HeroController* entry = list[i];
            std::size_t j = i;
            while (j > 0 && list[j - 1]->Initiative() > entry->Initiative()) {
                list[j] = list[j - 1];
                --j;
            }
            list[j] = entry;
        }
    } else {
        std::stable_sort(list.begin(), list.end(), [](const HeroController* a, const HeroController* b) {
            return a->Initiative() < b->Initiative();
        });
    }
}

void RoomController::RefreshAllBuffs() {
    if (!BattlePresentation::Shown()) {
        return;  // the buff icons are for the eyes only
    }
    for (HeroController* hero : GetHeroesOrder()) {
        hero->RefreshBuffsIndication();
    }
}

void RoomController::HideSkillButtons() {
    for (engine::GameObject* button : GameLinks::BattleFlow().GetSkillsButtons()) {
        if (button != nullptr) {
            button->SetActive(false);
        }
    }
}

void RoomController::ShowSkillButtons(const HeroController& hero) {
    const std::vector<engine::GameObject*> buttons = GameLinks::BattleFlow().GetSkillsButtons();
    const std::vector<Skill*> skills = hero.GetSkills();
    for (std::size_t k = 0; k < skills.size() && k < buttons.size(); ++k) {
        if (engine::GameObject* button = buttons[k]) {
            button->SetActive(true);
            if (SkillButton* state = button->GetComponent<SkillButton>()) {
                state->SetSkillState(*skills[k]);
            }
        }
    }
}

void RoomController::NextTurn() {
    BattleFlowLinks& flow = GameLinks::BattleFlow();
    if (!flow.IsBattleStarted()) {
        return;  // the result has been reported
    }
    HideSkillButtons();
    if (m_playerHeroes.empty()) {
        flow.Loss();
        return;
    }
    if (m_enemyHeroes.empty()) {
        flow.Win();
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
    const bool automatic = current->IsAI() || flow.AutoBattle();
    if (automatic) {
        current->AI_UseSkill();
    } else {
        ShowSkillButtons(*current);
    }
    flow.ShowActiveHeroIndicator();
    // An automatic turn has chosen: no skill button may act in it as well.
    m_actionPerformed = automatic;
    if (m_enemyHeroes.empty()) {
        flow.Win();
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
    const std::vector<engine::GameObject*> buttons = GameLinks::BattleFlow().GetSkillsButtons();
    if (static_cast<std::size_t>(number) < buttons.size() && buttons[static_cast<std::size_t>(number)]) {
        if (SkillButton* state = buttons[static_cast<std::size_t>(number)]->GetComponent<SkillButton>()) {
            state->SetSkillState(*skill);
        }
    }
    current->SetInitiative(current->Initiative() - 100);
    m_actionPerformed = true;
}

void RoomController::PlayAwaitedTurnByAI() {
    if (AwaitsPlayerChoice()) {
        m_actionPerformed = true;
        m_currentHero.Get()->AI_UseSkill();
    }
}

void RoomController::RepeatHeroTurn(const HeroController& hero) {
    if (m_currentHero.Get() == &hero) {
        m_forcedNextHero = true;
    }
}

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

void RoomController::RemoveHero(HeroController& hero) {
    Erase(m_heroesOrder, &hero);
    Erase(m_playerHeroes, &hero);
    Erase(m_enemyHeroes, &hero);
    RefreshTeams();
    if (m_playerHeroes.empty()) {
        GameLinks::BattleFlow().Loss();
    }
}
