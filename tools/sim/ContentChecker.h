#pragma once
// Validates the game's content: everything under a content folder is loaded with the engine's typed loaders, whose
// field registry is the schema, and then checked for the rules the game relies on: references resolve, ids are unique
// per catalog, parallel lists match, values are in range, rooms fit the squad and the arena, the game scene's lists are
// set.

#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace content_check {

struct ContentCounts {
    int playerHeroes = 0;
    int enemyHeroes = 0;
    int skills = 0;
    int buffs = 0;
    int projectiles = 0;
    int items = 0;
    int recipes = 0;
    int arenaRooms = 0;
    std::map<std::string, int> levels;  // per location
};

class ContentChecker {
public:
    explicit ContentChecker(std::filesystem::path contentRoot);

    // Loads and checks everything; one line per problem, none when all is well.
    std::vector<std::string> Run();
    const ContentCounts& Counts() const { return m_counts; }

private:
    std::filesystem::path m_root;
    ContentCounts m_counts;
};

// "12 player heroes, 19 enemy heroes, ..." for the checker's report.
std::string Summary(const ContentCounts& counts);

// Registers the types the content names whose behaviour lives in folders the
// checker does not link (the hub's tap targets, which have no fields).
void RegisterFieldlessStandIns();

}  // namespace content_check
