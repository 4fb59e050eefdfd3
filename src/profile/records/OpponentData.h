#pragma once
// Another account as the arena and the player cards see it. Built from that
// account's node; never written as a whole.

#include <string>

#include "profile/records/HeroesData.h"
#include "profile/records/SquadInfo.h"

struct OpponentData {
    HeroesData heroesData;
    SquadInfo squadInfo;
    std::string name;
    std::string userID;
    int rating = 0;
    int achievementsScore = 0;
};
