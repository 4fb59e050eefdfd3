#pragma once
// The game's catalogs: the battle rooms of each location and of the arena,
// the hero templates, the items and the crafting recipes, with the colours
// the descriptions use. Loaded from the running engine's content alone (no
// game scene, no window), so the game, the simulator and the services'
// referee read the same catalogs. The returned templates live as long as the
// loaded content.

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "battle/CraftScheme.h"
#include "battle/GameLinks.h"
#include "battle/ItemData.h"
#include "platform/engine/Fields.h"
#include "platform/engine/Handle.h"
#include "profile/records/GalaxyLocation.h"  // a plain enumeration, shared with the profile's records
#include "services/Status.h"

class HeroController;
class RoomController;

class GameCatalogs final : public CatalogLinks {
public:
    // The locations in the order their room folders are loaded.
    static constexpr GalaxyLocation LocationLoadOrder[] = {GalaxyLocation::Spaceship, GalaxyLocation::Mars,
                                                           GalaxyLocation::Forge,     GalaxyLocation::Proxima,
                                                           GalaxyLocation::Laguna,    GalaxyLocation::Pegasus};
    static std::string_view LocationName(GalaxyLocation location);
    // "Prefabs/Rooms/Fights/" + the location's name.
    static std::string LocationFolder(GalaxyLocation location);
    static constexpr std::string_view HeroesFolder = "Prefabs/Heroes/";
    static constexpr std::string_view ArenaRoomsFolder = "Prefabs/Rooms/Arena/";
    static constexpr std::string_view ItemsFolder = "Prefabs/Items/";
    static constexpr std::string_view CraftSchemesFolder = "Prefabs/CraftSchemes/";

    // Everything from the content: the heroes and arena rooms from their
    // folders, in file-name order (the game scene lists the same).
    void LoadFromContent();
    // The rooms, items and recipes from their folders; the heroes and arena
    // rooms as the game scene lists them.
    void Load(std::vector<engine::Handle<engine::GameObject>> heroes,
              std::vector<engine::Handle<engine::GameObject>> arenaRooms);
    void SetColors(std::vector<engine::Color> rarityColors, engine::Color buff, engine::Color debuff);

    // Lookups: first match in catalog order; null when none.
    std::shared_ptr<ItemData> GetItemByID(int id) const override;
    HeroController* GetHeroByID(int id) const override;
    std::shared_ptr<CraftScheme> GetCraftSchemeForItem(int itemID) const;
    bool CompareItemsTypes(ItemData::ItemType type, int itemID) const override;
    // The room template of a campaign level or an arena room, or why it
    // cannot hold a battle (no such level or room, a missing template, a
    // template without a RoomController).
    services::Result<const engine::GameObject*> FindLevel(GalaxyLocation location, int levelIdx) const;
    services::Result<const engine::GameObject*> FindArenaRoom(int roomIdx) const;
    // The same for room `index` of `rooms`: `missing` is the reason for an
    // index out of range, `what` names the room in the other reasons.
    static services::Result<const engine::GameObject*> FindRoom(
        const std::vector<engine::Handle<engine::GameObject>>& rooms, int index, const std::string& missing,
        const std::string& what);

    const std::vector<engine::Handle<engine::GameObject>>& GetLevels(GalaxyLocation location) const;
    const std::vector<engine::Handle<engine::GameObject>>& GetArenaLevels() const { return m_arenaRooms; }
    const std::vector<engine::Handle<engine::GameObject>>& GetPlayerHeroes() const { return m_heroes; }
    const std::vector<std::shared_ptr<ItemData>>& GetItems() const { return m_items; }
    const std::vector<std::shared_ptr<CraftScheme>>& GetCraftSchemes() const { return m_craftSchemes; }
    // The workbench sorts the catalog in place (it keeps that order afterwards).
    std::vector<std::shared_ptr<CraftScheme>>& CraftSchemesForSorting() { return m_craftSchemes; }

    const std::vector<engine::Color>& RarityColors() const override { return m_rarityColors; }
    engine::Color BuffColor() const override { return m_buffColor; }
    engine::Color DebuffColor() const override { return m_debuffColor; }

private:
    std::map<GalaxyLocation, std::vector<engine::Handle<engine::GameObject>>> m_rooms;
    std::vector<engine::Handle<engine::GameObject>> m_arenaRooms;
    std::vector<engine::Handle<engine::GameObject>> m_heroes;
    std::vector<engine::Handle<HeroController>> m_heroControllers;
    std::vector<std::shared_ptr<ItemData>> m_items;
    std::vector<std::shared_ptr<CraftScheme>> m_craftSchemes;
    std::vector<engine::Color> m_rarityColors;
    engine::Color m_buffColor;
    engine::Color m_debuffColor;
};

template <>
struct engine::EnumTraits<GalaxyLocation> {
    static constexpr EnumEntry Entries[] = {{"Spaceship", 0}, {"Mars", 1},    {"Forge", 2},
                                            {"Laguna", 3},    {"Pegasus", 4}, {"Proxima", 5}};
};
