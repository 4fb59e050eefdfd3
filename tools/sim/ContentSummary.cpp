#include "tools/sim/ContentSummary.h"

#include <memory>

#include "battle/HeroController.h"
#include "battle/RoomController.h"
#include "battle/Skill.h"
#include "flow/FlowTypes.h"
#include "flow/GameController.h"
#include "platform/engine/Engine.h"
#include "platform/engine/NullFrontEnd.h"
#include "platform/engine/Resources.h"
#include "tools/sim/ContentChecker.h"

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
    static const std::vector<std::string> locations = [] {
        std::vector<std::string> names;
        for (const engine::EnumEntry& entry : engine::EnumTraits<GameController::GalaxyLocation>::Entries) {
            names.emplace_back(entry.name);
        }
        return names;
    }();
    return locations;
}

ContentSummary ReadContentSummary(const std::filesystem::path& contentRoot) {
    RegisterFlowTypes();
    content_check::RegisterFieldlessStandIns();
    engine::Engine engine(std::make_unique<engine::NullFrontEnd>(), engine::EngineConfig{contentRoot, {}, {}});
    ContentSummary summary;

    for (std::size_t l = 0; l < std::size(GameController::LocationLoadOrder); ++l) {
        const auto location = static_cast<GameController::GalaxyLocation>(l);
        const std::string name(GameController::LocationName(location));
        int index = 0;
        for (const auto& room : engine::Resources::LoadAll<RoomController>(GameController::LocationFolder(location))) {
            LevelInfo level{name, index++, room->ExpReward(), room->MinMoneyReward(), room->MaxMoneyReward(), {}};
            for (const HeroController* enemy : room->EnemyHeroes()) {
                if (enemy != nullptr) {
                    level.enemies.push_back({enemy->ID(), enemy->Title(), enemy->BaseLevel()});
                }
            }
            summary.levels.push_back(std::move(level));
        }
    }

    const auto scene = engine::Resources::Load<GameController>("Prefabs/Scenes/Game");
    if (const GameController* game = scene.Get()) {
        summary.arenaRooms = static_cast<int>(game->m_arenaLevels.size());
        for (const auto& object : game->m_playerHeroes) {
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
                if (const Skill* s = skill.Get()) {
                    info.skills.push_back({s->Title(), s->IsUpgradable(), s->MaxUpgradeLevel()});
                }
            }
            summary.heroes.push_back(std::move(info));
        }
    }
    summary.problems = engine.GetResources().Problems();
    return summary;
}

}  // namespace sim
