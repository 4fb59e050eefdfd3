/*
 * Fills the catalogs from content folders and answers lookups by scanning them in their current
 * order. LoadFromContent gathers the heroes and arena rooms and passes them to Load, which reads
 * the rest and replaces what was held before. FindLevel and FindArenaRoom both go through
 * FindRoom, which turns an unusable index or template into an error status. Colours arrive
 * separately through SetColors, so loading leaves them alone.
 */
#include "battle/GameCatalogs.h"

#include <utility>

#include "battle/HeroController.h"
#include "battle/RoomController.h"
#include "platform/engine/Resources.h"

// Searches the enum table by value, because its order differs from LocationLoadOrder. A value
// outside the table gives an empty name, and LocationFolder then returns only its prefix.
std::string_view GameCatalogs::LocationName(GalaxyLocation location) {
    for (const engine::EnumEntry& entry : engine::EnumTraits<GalaxyLocation>::Entries) {
        if (entry.value == static_cast<int>(location)) {
            return entry.name;
        }
    }
    return {};
}

std::string GameCatalogs::LocationFolder(GalaxyLocation location) {
    return "Prefabs/Rooms/Fights/" + std::string(LocationName(location));
}

void GameCatalogs::LoadFromContent() {
    Load(engine::Resources::LoadAll<engine::GameObject>(HeroesFolder),
         engine::Resources::LoadAll<engine::GameObject>(ArenaRoomsFolder));
}

void GameCatalogs::Load(std::vector<engine::Handle<engine::GameObject>> heroes,
                        std::vector<engine::Handle<engine::GameObject>> arenaRooms) {
    m_rooms.clear();
    for (GalaxyLocation location : LocationLoadOrder) {
        m_rooms[location] = engine::Resources::LoadAll<engine::GameObject>(LocationFolder(location));
    }
    m_items = engine::Resources::LoadAll<ItemData>(ItemsFolder);
    m_craftSchemes = engine::Resources::LoadAll<CraftScheme>(CraftSchemesFolder);
    m_heroes = std::move(heroes);
    m_arenaRooms = std::move(arenaRooms);
    m_heroControllers.clear();
    // Reads m_heroes, not the parameter, whose contents have just been moved out. An empty
    // template still adds a null controller, so both lists keep matching indexes, and GetHeroByID
    // skips the nulls.
    for (const auto& hero : m_heroes) {
        m_heroControllers.emplace_back(hero ? hero->GetComponent<HeroController>() : nullptr);
    }
}

void GameCatalogs::SetColors(std::vector<engine::Color> rarityColors, engine::Color buff, engine::Color debuff) {
    m_rarityColors = std::move(rarityColors);
    m_buffColor = buff;
    m_debuffColor = debuff;
}

std::shared_ptr<ItemData> GameCatalogs::GetItemByID(int id) const {
    for (const auto& item : m_items) {
        if (item->ID() == id) {
            return item;
        }
    }
    return nullptr;
}

HeroController* GameCatalogs::GetHeroByID(int id) const {
    for (const auto& hero : m_heroControllers) {
        if (hero && hero->ID() == id) {
            return hero.Get();
        }
    }
    return nullptr;
}

// If two recipes make the same item, the one nearer the front wins, so sorting through
// CraftSchemesForSorting can change the answer.
std::shared_ptr<CraftScheme> GameCatalogs::GetCraftSchemeForItem(int itemID) const {
    for (const auto& scheme : m_craftSchemes) {
        if (scheme->ItemID() == itemID) {
            return scheme;
        }
    }
    return nullptr;
}

bool GameCatalogs::CompareItemsTypes(ItemData::ItemType type, int itemID) const {
    const auto item = GetItemByID(itemID);
    // An unknown id therefore matches ArmorEnhancement and no other type.
    return type == (item ? item->Type() : ItemData::ItemType::ArmorEnhancement);
}

const std::vector<engine::Handle<engine::GameObject>>& GameCatalogs::GetLevels(GalaxyLocation location) const {
    // Static, so the returned reference stays valid after the call; a location gets this empty
    // list until Load has run.
    static const std::vector<engine::Handle<engine::GameObject>> None;
    const auto it = m_rooms.find(location);
    return it == m_rooms.end() ? None : it->second;
}

services::Result<const engine::GameObject*> GameCatalogs::FindRoom(
    const std::vector<engine::Handle<engine::GameObject>>& rooms, int index, const std::string& missing,
    const std::string& what) {
    // With three rooms, indexes 0 to 2 pass, while -1 and 3 both return the `missing` reason. The
    // range must be settled before the list is indexed below.
    if (index < 0 || static_cast<std::size_t>(index) >= rooms.size()) {
        return services::Status::Error(services::ErrorCode::NotFound, missing);
    }
    const engine::GameObject* room = rooms[static_cast<std::size_t>(index)].Get();
    if (room == nullptr) {
        return services::Status::Error(services::ErrorCode::NotFound, what + " has no room template");
    }
    // Uses a different code from the two checks above: the template exists but cannot serve as a
    // battle room.
    if (room->GetComponent<RoomController>() == nullptr) {
        return services::Status::Error(services::ErrorCode::InvalidArgument,
                                       what + ": the room template has no RoomController");
    }
    return room;
}

services::Result<const engine::GameObject*> GameCatalogs::FindLevel(GalaxyLocation location, int levelIdx) const {
    const std::string name(LocationName(location));
    const std::string index = std::to_string(levelIdx);
    // For Mars and level 7, an index out of range reads "Mars has no level 7", and an empty
    // template reads "Mars level 7 has no room template".
    return FindRoom(GetLevels(location), levelIdx, name + " has no level " + index, name + " level " + index);
}

services::Result<const engine::GameObject*> GameCatalogs::FindArenaRoom(int roomIdx) const {
    const std::string index = std::to_string(roomIdx);
    return FindRoom(m_arenaRooms, roomIdx, "there is no arena room " + index, "arena room " + index);
}
