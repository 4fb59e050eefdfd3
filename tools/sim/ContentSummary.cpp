/*
 * Copies the facts the simulator needs out of the loaded game catalogs into plain structs that
 * hold no engine objects. ReadContentSummary sets up a short-lived engine, loads the catalogs and
 * hands them to SummariseCatalogs, then adds the loader's problems. A caller that already has
 * catalogs goes to SummariseCatalogs directly. The lookups scan the finished vectors and return
 * pointers into them, so a result is valid only while the summary lives and its vectors are
 * unchanged.
 */
#include "tools/sim/ContentSummary.h"

#include <memory>

#include "battle/BattleTypes.h"
#include "battle/GameCatalogs.h"
#include "battle/HeroController.h"
#include "battle/RoomController.h"
#include "battle/Skill.h"
#include "platform/engine/Engine.h"
#include "platform/engine/NullFrontEnd.h"
#include "platform/engine/Resources.h"

namespace sim {

const HeroInfo* ContentSummary::Hero(int id) const {
    for (const HeroInfo& hero : heroes) {
        if (hero.id == id) {
            return &hero;
        }
    }
    return nullptr;
}

const LevelInfo* ContentSummary::Level(const std::string& location, int index) const {
    for (const LevelInfo& level : levels) {
        if (level.location == location && level.index == index) {
            return &level;
        }
    }
    return nullptr;
}

int ContentSummary::LevelCount(const std::string& location) const {
    int count = 0;
    for (const LevelInfo& level : levels) {
        count += level.location == location ? 1 : 0;
    }
    return count;
}

const std::vector<std::string>& CampaignLocations() {
    // Built by the first call and shared by the later ones, so the returned reference stays valid
    // until static destruction at program exit.
    static const std::vector<std::string> locations = [] {
        std::vector<std::string> names;
        for (const engine::EnumEntry& entry : engine::EnumTraits<GalaxyLocation>::Entries) {
            names.emplace_back(entry.name);
        }
        return names;
    }();
    return locations;
}

ContentSummary ReadContentSummary(const std::filesystem::path& contentRoot) {
    RegisterBattleTypes();
    // LoadFromContent takes no path: the content root goes in through this engine's config, so the
    // engine must be built first. Being declared before the catalogs, it is also destroyed after
    // them.
    engine::Engine engine(std::make_unique<engine::NullFrontEnd>(), engine::EngineConfig{contentRoot, {}, {}});
    // The catalogs as the battles read them, without the game scene.
    GameCatalogs catalogs;
    catalogs.LoadFromContent();
    ContentSummary summary = SummariseCatalogs(catalogs);
    // Read after the load, since SummariseCatalogs leaves this list empty.
    summary.problems = engine.GetResources().Problems();
    return summary;
}

ContentSummary SummariseCatalogs(const GameCatalogs& catalogs) {
    ContentSummary summary;
    // The array gives only the number of locations. Levels are stored by enum value, and the cast
    // needs those values to run from 0 without gaps.
    for (std::size_t l = 0; l < std::size(GameCatalogs::LocationLoadOrder); ++l) {
        const auto location = static_cast<GalaxyLocation>(l);
        const std::string name(GameCatalogs::LocationName(location));
        int index = 0;
        for (const auto& object : catalogs.GetLevels(location)) {
            const RoomController* room = object ? object->GetComponent<RoomController>() : nullptr;
            if (room == nullptr) {
                continue;
            }
            // The index advances only for objects that have a RoomController. If the second of
            // three objects has none, the first and third become levels 0 and 1.
            LevelInfo level{name, index++, room->ExpReward(), room->MinMoneyReward(), room->MaxMoneyReward(), {}};
            for (const HeroController* enemy : room->EnemyHeroes()) {
                // Empty enemy slots are dropped, so a position in the list need not be the slot in
                // the room.
                if (enemy != nullptr) {
                    level.enemies.push_back({enemy->ID(), enemy->Title(), enemy->BaseLevel()});
                }
            }
            summary.levels.push_back(std::move(level));
        }
    }

    summary.arenaRooms = static_cast<int>(catalogs.GetArenaLevels().size());
    for (const auto& object : catalogs.GetPlayerHeroes()) {
        const HeroController* hero = object ? object->GetComponent<HeroController>() : nullptr;
        if (hero == nullptr) {
            continue;
        }
        HeroInfo info{hero->ID(),
                      hero->Title(),
                      static_cast<int>(hero->Rarity()),
                      hero->Cost(),
                      hero->HeroUnlockType() == HeroController::UnlockType::Craft,
                      {}};
        for (const auto& skill : hero->m_skills) {
            // An unset skill reference is left out rather than listed as a blank skill.
            if (const Skill* s = skill.Get()) {
                info.skills.push_back({s->Title(), s->IsUpgradable(), s->MaxUpgradeLevel()});
            }
        }
        summary.heroes.push_back(std::move(info));
    }
    return summary;
}

}  // namespace sim
