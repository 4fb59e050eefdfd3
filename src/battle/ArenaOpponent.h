#pragma once
// What a battle room needs of an arena opponent: the squad as hero ids (below
// 0: an empty slot) and the opponent's hero records, which give each of its
// heroes its level and skill levels. The profile's opponent record is turned
// into this by the game flow.

#include <memory>
#include <vector>

#include "battle/HeroData.h"

struct ArenaOpponent {
    std::vector<int> squadHeroes;
    std::vector<std::shared_ptr<HeroData>> heroesData;

    // The first record with this id; null when there is none.
    std::shared_ptr<HeroData> FindHero(int id) const {
        for (const auto& record : heroesData) {
            if (record && record->ID == id) {
                return record;
            }
        }
        return nullptr;
    }
};
