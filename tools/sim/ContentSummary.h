#pragma once
// The few facts about the shipped content that the campaign model and the
// balance table need (levels with their enemies and rewards, the hero
// catalog, the arena rooms), read once through the engine's loaders and
// copied out as plain data.

#include <filesystem>
#include <string>
#include <vector>

class GameCatalogs;

namespace sim {

struct EnemyInfo {
    int id = 0;
    std::string title;
    int baseLevel = 1;
};

struct LevelInfo {
    std::string location;
    int index = 0;
    int expReward = 0;
    int minMoney = 0;
    int maxMoney = 0;
    std::vector<EnemyInfo> enemies;
};

struct SkillInfo {
    std::string title;
    bool upgradable = false;
    int maxLevel = 1;
};

struct HeroInfo {
    int id = 0;
    std::string title;
    int rarity = 0;  // 0 common .. 3 legendary
    int cost = 0;
    bool crafted = false;
    std::vector<SkillInfo> skills;
};

struct ContentSummary {
    std::vector<LevelInfo> levels;  // campaign order: location by location, level by level
    std::vector<HeroInfo> heroes;   // the player's hero catalog, in id order
    int arenaRooms = 0;
    std::vector<std::string> problems;  // loader problems, if any

    const HeroInfo* Hero(int id) const;
    const LevelInfo* Level(const std::string& location, int index) const;
    int LevelCount(const std::string& location) const;
};

// The campaign's locations in the order a player travels them.
const std::vector<std::string>& CampaignLocations();

ContentSummary ReadContentSummary(const std::filesystem::path& contentRoot);
// The same from catalogs already loaded (a battle runner's): no second load.
ContentSummary SummariseCatalogs(const GameCatalogs& catalogs);

}  // namespace sim
