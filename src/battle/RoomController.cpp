/*
 * Sets up a room's battle and supplies the rules around it: camera framing, spawning, enemy
 * levels, weighted drops and initiative sorting. SpawnHeroes copies the squad in, lets an arena
 * opponent's heroes take the enemy places, links the teams and then starts BattleStartWait, which
 * holds the first turn until m_open is set. The room stores combatants as handles and builds plain
 * pointer lists from them on request.
 */
#include "battle/RoomController.h"

#include <algorithm>
#include <cmath>

#include <spdlog/spdlog.h>

#include "battle/BattleCamera.h"
#include "battle/BattlePresentation.h"
#include "battle/GameLinks.h"
#include "battle/HealthBar.h"
#include "battle/MathHelper.h"
#include "battle/Skill.h"
#include "platform/engine/Camera.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Instantiate.h"
#include "platform/engine/RenderSettings.h"

namespace {

// Swaps only on a strictly greater initiative, so an equal pair stays put and the lower value ends
// up on the left.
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
    v.Field("m_recommendedPower", m_recommendedPower);
}

void RoomController::Start() {
    if (engine::Camera* camera = engine::Camera::Main(); camera != nullptr) {
        // The marker sets position and rotation first; FrameCombatants then works from that pose
        // and replaces only the position.
        if (const engine::GameObject* point = m_cameraPosition.Get()) {
            camera->GetTransform().SetPosition(point->GetTransform().Position());
            camera->GetTransform().SetRotation(point->GetTransform().Rotation());
        }
        FrameCombatants(*camera);
    }
    if (m_customSkybox) {
        engine::RenderSettings::SetSkybox(m_customSkybox);
    } else if (m_view != nullptr) {
        m_view->ResetSkybox();
    }
}

// Player heroes are represented by their stand points, where their entry run ends, so the framing
// does not depend on where they are at the moment. Enemies are taken at their current positions.
void RoomController::FrameCombatants(engine::Camera& camera) const {
    std::vector<battle_camera::Spot> spots;
    for (const auto& stand : m_standPoints) {
        if (const engine::GameObject* point = stand.Get()) {
            spots.push_back({point->GetTransform().Position()});
        }
    }
    for (const HeroController* enemy : EnemyHeroes()) {
        battle_camera::Spot spot{enemy->GetTransform().Position()};
        spot.radius *= BattlePresentation::ModelScale(*enemy);  // a boss's body reaches further
        if (const HealthBar* bar = enemy->GetHealthBar()) {
            // Room for the target marker over the bar.
            spot.top = std::max(spot.top, bar->GetTransform().Position().y - spot.feet.y + 0.6f);
        }
        spots.push_back(spot);
    }
    const glm::vec2 screen(engine::Engine::Current()->ScreenSize());
    // A screen of zero height has no aspect ratio, so the camera then stays at the marker.
    if (screen.y > 0.0f) {
        camera.GetTransform().SetPosition(battle_camera::FitPosition(camera, spots, screen.x / screen.y));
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
    // With no current hero the answer is false, the same as during an automatic combatant's turn.
    return current != nullptr && !current->IsAI();
}

bool RoomController::InOrder(const HeroController& hero) const {
    // Compares object identity, so another copy of the same catalog hero does not match.
    return std::any_of(m_heroesOrder.begin(), m_heroesOrder.end(),
                       [&hero](const engine::Handle<HeroController>& h) { return h.Get() == &hero; });
}

// ---- set-up ---------------------------------------------------------------------

void RoomController::SpawnHeroes(const std::vector<HeroController*>& squad, const ArenaOpponent* opponent) {
    for (std::size_t i = 0; i < m_enterPoints.size(); ++i) {
        // Squad slot and entry point share an index. A squad of A, null, B uses points 0 and 2,
        // and squad entries beyond the last entry point are not spawned.
        HeroController* heroTemplate = i < squad.size() ? squad[i] : nullptr;
        const engine::GameObject* enter = m_enterPoints[i].Get();
        if (heroTemplate == nullptr || enter == nullptr) {
            continue;
        }
        const engine::GameObject& prefab = heroTemplate->GetGameObject();
        const glm::vec3 at = enter->GetTransform().Position();
        // The marker gives only x and z; the height comes from the prefab.
        const glm::vec3 position(at.x, prefab.GetTransform().Position().y, at.z);
        engine::Handle<engine::GameObject> copy =
            engine::Instantiate(&prefab, position, prefab.GetTransform().Rotation(), &GetGameObject());
        HeroController* hero = copy ? copy->GetComponent<HeroController>() : nullptr;
        if (hero == nullptr) {
            continue;
        }
        m_playerHeroes.emplace_back(hero);
        m_heroesOrder.emplace_back(hero);
        // The link has to be in place before the run ends, because RunSequence reports HeroArrived
        // through it.
        hero->SetBattle(this);
        copy->SetActive(true);
        const engine::GameObject* stand = i < m_standPoints.size() ? m_standPoints[i].Get() : nullptr;
        // Without a stand point the hero runs to where it already is, so its arrival is still
        // reported and its battle start passives still fire. The false keeps this run from ending
        // a turn.
        hero->RunToPoint(stand != nullptr ? stand->GetTransform().Position() : position, false, true);
    }

    // Must come before the lists below are taken: it replaces entries of m_enemyHeroes, and the
    // teams and the turn order are built from the result.
    if (opponent != nullptr) {
        SpawnArenaOpponent(*opponent);
    }

    const std::vector<HeroController*> players = GetPlayerHeroes();
    const std::vector<HeroController*> enemies = EnemyHeroes();
    // Built from the same EnemyHeroes list, so levels[i] belongs to enemies[i]. Arena heroes skip
    // this, having got their level from the opponent's record.
    const std::vector<int> levels = opponent == nullptr ? GetScaledEnemyLevels(squad) : std::vector<int>{};
    for (std::size_t i = 0; i < enemies.size(); ++i) {
        HeroController* enemy = enemies[i];
        // Enemies join the order after the player heroes, which is the starting arrangement for
        // equal initiatives.
        m_heroesOrder.emplace_back(enemy);
        enemy->SetBattle(this);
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

// Replaces the room's placeholder enemies with copies of the opponent's heroes, using j as the
// next place to fill. Negative ids take no place, so squad -1, 7, 9 puts 7 in place 0 and 9 in
// place 1. An id without a catalog entry does use up its place and leaves the placeholder standing
// there.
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
        // Multiplying on the left turns the prefab's finished rotation by half a turn about the
        // vertical axis, so the copy faces opposite to the prefab.
        const glm::quat turned =
            glm::angleAxis(glm::radians(180.0f), glm::vec3(0.0f, 1.0f, 0.0f)) * prefab.GetTransform().Rotation();
        engine::Handle<engine::GameObject> copy = engine::Instantiate(&prefab, position, turned, &GetGameObject());
        HeroController* hero = copy ? copy->GetComponent<HeroController>() : nullptr;
        engine::Object::Destroy(&placeholder->GetGameObject());
        // The place now refers to the copy, or to nothing when no hero component came out of it.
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
            // Stops at the shorter of the two lists, so extra saved levels are ignored and skills
            // without one keep the level they have. Without a record no skill is touched.
            for (std::size_t k = 0; record && k < skills.size() && k < record->SkillLevels.size(); ++k) {
                skills[k]->SetSkillLevel(record->SkillLevels[k]);
            }
        }
        ++j;
    }
}

engine::Coroutine RoomController::BattleStartWait() {
    RefreshAllBuffs();
    // Set-up can finish well before the room opens; the coroutine waits here so that no turn
    // starts early.
    engine::WaitUntil opened([this] { return m_open; });
    co_await opened;
    NextTurn();
}

std::vector<int> RoomController::GetScaledEnemyLevels(const std::vector<HeroController*>& squad) const {
    std::vector<int> baseLevels;
    for (const HeroController* enemy : EnemyHeroes()) {
        // Base levels are used, not current ones, so the raise is always counted from the same
        // starting point.
        baseLevels.push_back(enemy->BaseLevel());
    }
    int squadSum = 0;
    for (const HeroController* hero : squad) {
        if (hero != nullptr) {
            squadSum += hero->Level();
        }
    }
    // Null slots add nothing to the sum but still count in the size, which lowers the squad's
    // average.
    return ScaleEnemyLevels(baseLevels, squadSum, static_cast<int>(squad.size()));
}

std::vector<int> RoomController::ScaleEnemyLevels(std::vector<int> levels, int squadLevelSum, int squadSlots) {
    // Also keeps both divisions below from dividing by zero.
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
    // Closes half the gap, rounded up, and gives every enemy the same raise so their differences
    // remain. Levels 2 and 4 average 3; a squad averaging 8 gives 2.5, so a raise of 3 and levels
    // 5 and 7.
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
        // The y values are relative weights and need not add up to 1, as the roll is made over
        // their total.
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
        // Strictly greater, so an entry of weight 0 is not picked here even when r is 0.
        if (sum > r) {
            return MathHelper::FloorToInt(entry.x);
        }
    }
    // Reached when r equals the total, which the inclusive float range allows, or when the weights
    // are all 0.
    return MathHelper::FloorToInt(table.front().x);
}

// ---- turns ------------------------------------------------------------------------

void RoomController::SortByInitiative(std::vector<HeroController*>& list) {
    // Sorts ascending by initiative, in place, and reads every entry, so the list must hold no
    // null pointers. Lists of 0 or 1 entries fall to the insertion sort, whose loop does not run.
    const std::size_t n = list.size();
    if (n == 2) {
        CompareAndSwap(list, 0, 1);
    } else if (n == 3) {
        // Three compare-and-swap steps; unlike the longer lists this can
        // reorder equal entries.
        CompareAndSwap(list, 0, 1);
        // After this step the lowest is in front. With A 5, B 5, C 3 it swaps A and C, leaving C,
        // B, A, so the tied B now precedes A.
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
        // The stable sort keeps equal entries in their previous order, as the insertion sort above
        // does.
        std::stable_sort(list.begin(), list.end(), [](const HeroController* a, const HeroController* b) {
            return a->Initiative() < b->Initiative();
        });
    }
}

void RoomController::RefreshAllBuffs() {
    if (!BattlePresentation::Shown()) {
        return;  // the buff icons are for the eyes only
    }
    // The turn order holds both sides, so one pass covers player heroes and enemies.
    for (HeroController* hero : GetHeroesOrder()) {
        hero->RefreshBuffsIndication();
    }
}
