#pragma once
// What the leaderboard screen shows: the best players and the player's own
// place with the neighbours just above and below.

#include <cstdint>
#include <string>
#include <vector>

struct LeaderboardRow {
    std::int64_t rank = 0;  // 1 = best
    std::string name;
    std::int64_t score = 0;
    bool isPlayer = false;
};

struct LeaderboardTable {
    std::string leaderboardId;
    std::vector<LeaderboardRow> top;           // the best 10, best first
    std::vector<LeaderboardRow> aroundPlayer;  // the player and its neighbours; empty while it has no score
    std::string error;                         // why nothing could be read; empty when fine
};
