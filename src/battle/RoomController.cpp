#include "battle/RoomController.h"

std::vector<HeroController*> RoomController::EnemyHeroes() const {
    std::vector<HeroController*> result;
    for (const auto& enemy : m_enemyHeroes) {
        if (HeroController* hero = enemy.Get()) {
            result.push_back(hero);
        }
    }
    return result;
}
