/*
 * Runs the whole content check: it lists the JSON files, loads them through the game's own
 * resource code without a front end, and returns the problems as lines of text. A first stage
 * walks each file's JSON side by side with the object loaded from it, checks single components,
 * and collects items, recipes, heroes and rooms. A second stage uses those collections for rules
 * that span files, such as unique ids, references by id and complete level sequences. The second
 * stage reads what the first one gathered, so the order is fixed. Loader problems and the
 * checker's own are joined at the end.
 */
#include "tools/sim/ContentChecker.h"

#include "app/GameTypes.h"

#include <algorithm>
#include <fstream>
#include <set>
#include <sstream>

#include <nlohmann/json.hpp>

#include "battle/Ambience.h"
#include "battle/Buff.h"
#include "battle/Bullet.h"
#include "battle/CraftScheme.h"
#include "battle/FloatingText.h"
#include "battle/GameCatalogs.h"
#include "battle/HealthBar.h"
#include "battle/HeroController.h"
#include "battle/ItemData.h"
#include "battle/RoomController.h"
#include "battle/Skill.h"
#include "flow/FlowTypes.h"
#include "flow/GameController.h"
#include "platform/engine/Engine.h"
#include "platform/engine/NullFrontEnd.h"
#include "platform/engine/Registry.h"
#include "platform/engine/Resources.h"
#include "platform/engine/ui/Operations.h"
#include "profile/PlayerProfile.h"
#include "tools/sim/ComponentChecks.h"

namespace content_check {

using nlohmann::json;

namespace {

// The resource key of a path the code loads ("Prefabs/Scenes/Game" -> "Scenes/Game").
constexpr std::string_view KeyOf(std::string_view path) {
    // Cuts off the prefix's eight characters without comparing them, so each path passed in must
    // start with "Prefabs/". As the calls here are evaluated at compile time, a shorter path would
    // stop the build.
    return path.substr(std::string_view("Prefabs/").size());
}

constexpr std::string_view GameSceneKey = KeyOf(GameController::GameScenePath);

// Every file the code loads by a path written in it, and what it must be.
struct CodeNamedFile {
    std::string_view key;
    bool asset;  // a data asset, else an object template
};
// A file that the code loads by a fixed path needs an entry here, or its absence is noticed only
// if other content refers to it.
constexpr CodeNamedFile CodeNamedFiles[] = {
    {KeyOf(GameController::GameScenePath), false},
    {KeyOf(GameController::DefaultSkyPath), true},
};

// Fields the rules need that have no meaningful default (an id, a name, a
// kind): a file without them is reported, not read as zero or empty.
struct RequiredFields {
    // Compared with the type name written in the JSON, so an entry must use that exact spelling.
    std::string_view type;
    std::vector<std::string_view> fields;
};
const std::vector<RequiredFields>& RequiredByType() {
    static const std::vector<RequiredFields> table = {
        {"ItemData", {"m_ID", "m_name", "m_rarity", "m_type"}},
        {"CraftScheme", {"m_ID", "m_itemID", "m_resources", "m_resourcesAmount"}},
        {"HeroController", {"m_ID", "m_title", "m_rarity", "m_type"}},
    };
    return table;
}

// Looks at the JSON because a loaded object cannot show whether a value was written or is a
// default. Types without an entry in the table pass, and so does a listed field written as null,
// since only absence counts here.
void CheckRequiredFields(const CheckScope& scope, std::string_view type) {
    for (const RequiredFields& entry : RequiredByType()) {
        if (entry.type != type) {
            continue;
        }
        for (std::string_view field : entry.fields) {
            if (scope.Raw(field) == nullptr) {
                scope.Problem(field, "missing field (the game needs it and it has no default)");
            }
        }
    }
}
constexpr std::string_view FightsFolder = "Rooms/Fights/";
constexpr std::size_t ArenaPlaceholders = 3;
// Both bounds are included and apply to the heroes in the player catalog, not to enemies.
constexpr int PlayerSkillsMin = 2;
constexpr int PlayerSkillsMax = 4;

// The folder comes back without its final slash: "Items/Sword" gives "Items". A key with no slash
// gives an empty string.
std::string FolderOf(const std::string& key) {
    const auto slash = key.rfind('/');
    return slash == std::string::npos ? std::string() : key.substr(0, slash);
}

bool StartsWith(const std::string& text, std::string_view prefix) {
    // With position 0, rfind can match at the very start only, so it does not search the rest of
    // the text.
    return text.rfind(prefix, 0) == 0;
}

// Where a hero template, room or other root component sits in its file.
struct RootEntry {
    std::string key;
    // Holds a pointer to a JSON node inside the walker's m_raw, so an entry is usable only while
    // that map keeps the node.
    CheckScope scope;
};

// Works in two steps, LoadAndWalk and then CheckCatalogs, each meant to run once. It keeps
// references to the resources, the sink and the counts, and plain pointers to loaded objects, so
// all of these must outlive it.
class Walker {
public:
    Walker(engine::Resources& resources, ProblemSink& sink, ContentCounts& counts)
        : m_resources(resources), m_sink(sink), m_counts(counts) {}

    void LoadAndWalk(const std::vector<std::string>& keys);
    void CheckCatalogs();

private:
    std::string File(const std::string& key) const { return m_resources.FileFor(key); }
    void WalkAsset(const std::string& key, const json& raw);
    void WalkObject(const std::string& key, const json& node, const std::string& pointer, engine::GameObject& object,
                    bool isRoot);
    void CheckComponent(const std::string& key, const CheckScope& scope, engine::Component& component, bool isRoot);
    void CheckHeroCatalogs();
    void CheckListMatchesFolder(const std::string& field, const std::vector<engine::Handle<engine::GameObject>>& list,
                                std::string_view folder);
    void CheckItemCatalogs();
    void CheckRooms();
    const RootEntry* HeroEntry(const engine::GameObject* root) const;

    engine::Resources& m_resources;
    ProblemSink& m_sink;
    ContentCounts& m_counts;
    // Scopes point into these values for the walker's whole life. A std::map never moves its
    // elements when others are added, so the pointers hold; a container that relocates its
    // elements would break them.
    std::map<std::string, json> m_raw;

    // Only items that lie directly in Items/ are entered, and likewise recipes from CraftSchemes/,
    // because the id checks are about those two catalogs.
    std::vector<std::pair<RootEntry, const ItemData*>> m_items;
    std::vector<std::pair<RootEntry, const CraftScheme*>> m_recipes;
    std::vector<std::pair<RootEntry, const HeroController*>> m_heroes;  // template roots
    std::vector<std::pair<RootEntry, const RoomController*>> m_rooms;   // template roots
    std::vector<RootEntry> m_nonRooms;                                  // templates under Rooms/Fights/ without a room
    std::map<const engine::GameObject*, std::string> m_keyOfRoot;
    // Set together with m_gameEntry, so a non-null m_game means that the entry exists as well.
    // Stays null when the game scene is missing or broken, and users of the scene's lists must
    // test it.
    const GameController* m_game = nullptr;
    std::unique_ptr<RootEntry> m_gameEntry;
};

// Goes over the keys twice: the first pass parses and loads each file, the second compares JSON
// with objects. No check therefore runs before all files have been through the loader.
void Walker::LoadAndWalk(const std::vector<std::string>& keys) {
    for (const std::string& key : keys) {
        std::ifstream in(m_resources.ContentRoot() / (key + ".json"), std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        // Broken files are reported by the loader; they are walked as nothing.
        m_raw[key] = json::parse(text.str(), nullptr, false);
        const json& raw = m_raw[key];
        // The presence of assetType alone separates assets from templates. A broken file is not an
        // object and so takes the template branch, where the loader gets to see it.
        if (raw.is_object() && raw.contains("assetType")) {
            m_resources.LoadAsset(key);
        } else if (engine::GameObject* root = m_resources.LoadTemplate(key)) {
            m_keyOfRoot[root] = key;
        }
    }
    for (const std::string& key : keys) {
        const json& raw = m_raw[key];
        if (raw.is_discarded()) {
            continue;
        }
        if (raw.is_object() && raw.contains("assetType")) {
            WalkAsset(key, raw);
        } else if (engine::GameObject* root = m_resources.LoadTemplate(key)) {
            WalkObject(key, raw, "", *root, true);
            // Remembered now and reported in CheckRooms, next to the other rules for battle rooms.
            if (StartsWith(key, FightsFolder) && root->GetComponent<RoomController>() == nullptr) {
                m_nonRooms.push_back({key, CheckScope(m_sink, File(key), "", &raw)});
            }
        }
    }
}

void Walker::WalkAsset(const std::string& key, const json& raw) {
    // An asset that does not load has no values to check, so it is left to the loader's own
    // report.
    const auto asset = m_resources.LoadAsset(key);
    if (!asset) {
        return;
    }
    const std::string folder = FolderOf(key);
    CheckScope scope(m_sink, File(key), "", &raw);
    if (const auto type = raw.find("assetType"); type != raw.end() && type->is_string()) {
        CheckRequiredFields(scope, type->get<std::string>());
    }
    const auto* item = dynamic_cast<const ItemData*>(asset.get());
    const auto* recipe = dynamic_cast<const CraftScheme*>(asset.get());
    // Both folders are loaded whole, so nothing else may live there.
    if (folder == "Items" && item == nullptr) {
        scope.Problem("assetType", "only ItemData assets belong in Items/");
    }
    if (folder == "CraftSchemes" && recipe == nullptr) {
        scope.Problem("assetType", "only CraftScheme assets belong in CraftSchemes/");
    }
    if (const auto* clip = dynamic_cast<const engine::AudioClip*>(asset.get()); clip != nullptr) {
        CheckClip(scope, *clip);
    }
    if (item != nullptr) {
        CheckItem(scope, *item);
        // An item outside this folder has its values checked but stays out of the catalog, so a
        // recipe or drop table cannot refer to it. The comparison is exact, so a subfolder of
        // Items/ does not count either.
        if (folder == "Items") {
            m_items.push_back({{key, scope}, item});
        }
    }
    if (recipe != nullptr) {
        CheckRecipe(scope, *recipe);
        if (folder == "CraftSchemes") {
            m_recipes.push_back({{key, scope}, recipe});
        }
    }
}

// Descends through the JSON and the loaded object together, since the JSON gives the position to
// report and the object gives the typed values. The pointer grows with each step, for example
// "/children/2/components/0". isRoot is true only for the outermost object of a file, which is
// what decides whether a hero or room enters the catalogs.
void Walker::WalkObject(const std::string& key, const json& node, const std::string& pointer,
                        engine::GameObject& object, bool isRoot) {
    if (!node.is_object()) {
        return;
    }
    if (node.contains("prefab")) {
        // An instance of another template: that file is checked on its own;
        // here only what the instance changes.
        const json* level = nullptr;
        if (auto o = node.find("overrides"); o != node.end() && o->is_object()) {
            if (auto h = o->find("HeroController"); h != o->end() && h->is_object() && h->contains("m_baseLevel")) {
                level = &(*h)["m_baseLevel"];
            }
        }
        // Checked only if the instance writes the level itself. The value comes from the loaded
        // object, which has the override applied.
        if (const HeroController* hero = object.GetComponent<HeroController>(); hero != nullptr && level) {
            // No JSON node is needed here, because AtLeast works on the value passed in and uses
            // the scope just for file and position.
            CheckScope(m_sink, File(key), pointer + "/overrides/HeroController", nullptr)
                .AtLeast("m_baseLevel", hero->m_baseLevel, 1);
        }
        return;
    }
    if (auto it = node.find("components"); it != node.end() && it->is_array()) {
        // Counts how often each type has occurred so far, so that the second JSON entry of a type
        // is paired with the second loaded component of that type. Pairing by position alone would
        // go wrong as soon as the loader left out an entry.
        std::map<std::string, int> seen;
        for (std::size_t j = 0; j < it->size(); ++j) {
            const json& entry = (*it)[j];
            if (!entry.is_object() || !entry.contains("type") || !entry["type"].is_string()) {
                continue;
            }
            const std::string type = entry["type"].get<std::string>();
            const int occurrence = seen[type]++;
            int n = 0;
            for (const auto& component : object.Components()) {
                const engine::Component& held = *component;
                // The name is compared first, so n advances only on components of the wanted type.
                // For occurrence 1 the first match compares 0 with 1 and raises n, and the second
                // match compares equal. An entry with no loaded counterpart finds no match and is
                // passed over.
                if (engine::TypeRegistry::Instance().NameOf(typeid(held)) == type && n++ == occurrence) {
                    const CheckScope scope(m_sink, File(key), pointer + "/components/" + std::to_string(j), &entry);
                    CheckRequiredFields(scope, type);
                    CheckComponent(key, scope, *component, isRoot);
                    break;
                }
            }
        }
    }
    if (auto it = node.find("children"); it != node.end() && it->is_array()) {
        // i counts JSON entries and k loaded children, which differ once an entry is skipped. In a
        // list of object, number, object, the last one has i = 2 and k = 1: it is compared with
        // the second child but reported at /children/2.
        std::size_t k = 0;
        const auto& children = object.Children();
        for (std::size_t i = 0; i < it->size(); ++i) {
            if (!(*it)[i].is_object()) {
                continue;  // the loader skipped it (and said so)
            }
            if (k < children.size()) {
                WalkObject(key, (*it)[i], pointer + "/children/" + std::to_string(i), *children[k], false);
            }
            ++k;
        }
    }
}

// Picks the check by the component's dynamic type, and the first cast that succeeds ends the
// chain. A class derived from one tested earlier would therefore have to be placed before it.
// Components of other types pass without a value check.
void Walker::CheckComponent(const std::string& key, const CheckScope& scope, engine::Component& component,
                            bool isRoot) {
    if (const auto* hero = dynamic_cast<const HeroController*>(&component)) {
        CheckHero(scope, *hero);
        if (isRoot) {
            m_heroes.push_back({{key, scope}, hero});
        }
    } else if (const auto* skill = dynamic_cast<const Skill*>(&component)) {
        CheckSkill(scope, *skill);
    } else if (const auto* buff = dynamic_cast<const Buff*>(&component)) {
        CheckBuff(scope, *buff);
    } else if (const auto* bullet = dynamic_cast<const Bullet*>(&component)) {
        CheckBullet(scope, *bullet);
    } else if (const auto* bar = dynamic_cast<const HealthBar*>(&component)) {
        CheckHealthBar(scope, *bar);
    } else if (const auto* text = dynamic_cast<const FloatingText*>(&component)) {
        CheckFloatingText(scope, *text);
    } else if (const auto* room = dynamic_cast<const RoomController*>(&component)) {
        // A root room is only collected here, because whether it counts as a battle room depends
        // on the arena list, and that is known for certain only after the walk. A nested room is
        // in neither group and is checked at once.
        if (isRoot) {
            m_rooms.push_back({{key, scope}, room});
        } else {
            CheckRoom(scope, *room, false);
        }
    } else if (const auto* binding = dynamic_cast<const engine::UiBinding*>(&component)) {
        CheckBinding(scope, *binding);
    } else if (const auto* game = dynamic_cast<const GameController*>(&component)) {
        // Any GameController has its fields checked, but only the one on the root of the game
        // scene supplies the hero and arena lists for the catalog checks.
        if (isRoot && key == GameSceneKey) {
            m_game = game;
            m_gameEntry = std::make_unique<RootEntry>(RootEntry{key, scope});
        }
        CheckGameScene(scope, *game);
    }
}

// Compares addresses, so a null root simply finds nothing. The result points into m_heroes, which
// no longer grows once the walk is over.
const RootEntry* Walker::HeroEntry(const engine::GameObject* root) const {
    for (const auto& [entry, hero] : m_heroes) {
        if (&hero->GetGameObject() == root) {
            return &entry;
        }
    }
    return nullptr;
}

// Needs the collections filled by LoadAndWalk. A missing game scene is reported once and does not
// stop the rest: enemies, items and rooms are still checked.
void Walker::CheckCatalogs() {
    for (const CodeNamedFile& named : CodeNamedFiles) {
        const std::string key(named.key);
        const std::string what = named.asset ? "data asset" : "object template";
        const bool loads =
            named.asset ? m_resources.LoadAsset(key) != nullptr : m_resources.LoadTemplate(key) != nullptr;
        if (!loads) {
            m_sink.Add(File(key), "/", "the game loads this " + what + " by name, and it is missing or broken");
        }
    }
    if (m_game == nullptr) {
        m_sink.Add(File(std::string(GameSceneKey)), "/",
                   "the game scene (a GameController on the root of Scenes/Game) is missing");
    }
    if (m_game != nullptr) {
        CheckListMatchesFolder("m_playerHeroes", m_game->m_playerHeroes, GameCatalogs::HeroesFolder);
        CheckListMatchesFolder("m_arenaLevels", m_game->m_arenaLevels, GameCatalogs::ArenaRoomsFolder);
    }
    CheckHeroCatalogs();
    CheckItemCatalogs();
    CheckRooms();
}

// The simulator and the services read the hero and arena catalogs from their
// folders, the game from its scene's lists: the two must name the same
// templates in the same order.
void Walker::CheckListMatchesFolder(const std::string& field,
                                    const std::vector<engine::Handle<engine::GameObject>>& list,
                                    std::string_view folder) {
    std::string base(folder);
    // ListFolder gets the name without a trailing slash; the message below adds one again.
    while (!base.empty() && base.back() == '/') {
        base.pop_back();
    }
    const std::vector<std::string> keys = m_resources.ListFolder(base);
    if (list.empty()) {
        return;  // an empty list is reported as such
    }
    // Different lengths settle the matter before the loop, which keeps both indexes in range. The
    // loop then stops at the first difference.
    bool same = keys.size() == list.size();
    for (std::size_t i = 0; same && i < keys.size(); ++i) {
        // Compares addresses, which relies on LoadTemplate returning the same object for a key as
        // the one the list's handle refers to.
        same = list[i].Get() == m_resources.LoadTemplate(keys[i]);
    }
    if (!same) {
        // m_gameEntry is set here, as CheckCatalogs calls this only when the game scene was found.
        m_gameEntry->scope.Problem(field, "must list every template of " + base + "/ in file-name order (" +
                                              std::to_string(keys.size()) + " there, " + std::to_string(list.size()) +
                                              " listed)");
    }
}

void Walker::CheckHeroCatalogs() {
    // Shared by both loops below, so an id used by a player hero and an enemy is found too.
    // Players come first and keep the id, and the clash is reported at the enemy.
    std::map<int, std::string> owners;  // id -> file of its first hero
    std::set<const engine::GameObject*> players;
    if (m_game != nullptr) {
        for (std::size_t i = 0; i < m_game->m_playerHeroes.size(); ++i) {
            const engine::GameObject* root = m_game->m_playerHeroes[i].Get();
            const RootEntry* entry = HeroEntry(root);
            if (entry == nullptr) {
                continue;  // the loader reported the reference
            }
            // Never null at this point: HeroEntry has just found a HeroController on this root.
            const HeroController& hero = *root->GetComponent<HeroController>();
            players.insert(root);
            // Counts list entries, so a hero listed twice counts twice; its second entry is then
            // reported as a repeated id, naming its own file.
            ++m_counts.playerHeroes;
            // FirstEnemyID splits the id range: players stay below it, while enemies start at it,
            // as the second loop checks.
            if (hero.m_ID >= HeroController::FirstEnemyID) {
                entry->scope.Problem("m_ID", "a player hero's id must be below " +
                                                 std::to_string(HeroController::FirstEnemyID) + ", found " +
                                                 std::to_string(hero.m_ID));
            }
            // emplace leaves an existing entry alone, so owner names the first user of the id
            // whether or not this hero was added.
            const auto [owner, fresh] = owners.emplace(hero.m_ID, File(entry->key));
            if (!fresh) {
                m_gameEntry->scope.Problem(
                    "m_playerHeroes/" + std::to_string(i),
                    "hero id " + std::to_string(hero.m_ID) + " is already used by " + owner->second);
            }
            const int skills = static_cast<int>(hero.m_skills.size());
            if (skills < PlayerSkillsMin || skills > PlayerSkillsMax) {
                entry->scope.Problem("m_skills", "a player hero has " + std::to_string(PlayerSkillsMin) + " to " +
                                                     std::to_string(PlayerSkillsMax) + " skills, found " +
                                                     std::to_string(skills));
            }
        }
    }
    for (const auto& [entry, hero] : m_heroes) {
        // Takes only templates directly in Enemies/ with the hero on their root; player heroes in
        // m_heroes are passed over here.
        if (FolderOf(entry.key) != "Enemies") {
            continue;
        }
        ++m_counts.enemyHeroes;
        if (hero->m_ID < HeroController::FirstEnemyID) {
            entry.scope.Problem("m_ID", "an enemy-only hero's id must be " +
                                            std::to_string(HeroController::FirstEnemyID) + " or more, found " +
                                            std::to_string(hero->m_ID));
        }
        const auto [owner, fresh] = owners.emplace(hero->m_ID, File(entry.key));
        if (!fresh) {
            entry.scope.Problem("m_ID", "id " + std::to_string(hero->m_ID) + " is already used by " + owner->second);
        }
    }
}

void Walker::CheckItemCatalogs() {
    std::map<int, const ItemData*> items;
    std::map<int, std::string> itemOwners;
    // The first item with an id is the one that recipes are checked against. Later ones are
    // reported and left out of items, so they cannot replace its type.
    for (const auto& [entry, item] : m_items) {
        const auto [owner, fresh] = itemOwners.emplace(item->m_ID, File(entry.key));
        if (!fresh) {
            entry.scope.Problem("m_ID",
                                "item id " + std::to_string(item->m_ID) + " is already used by " + owner->second);
        } else {
            items[item->m_ID] = item;
        }
    }
    // Counts files, so items or recipes with a repeated id are included.
    m_counts.items = static_cast<int>(m_items.size());
    m_counts.recipes = static_cast<int>(m_recipes.size());

    std::map<int, std::string> recipeOwners;
    for (const auto& [entry, recipe] : m_recipes) {
        const auto [owner, fresh] = recipeOwners.emplace(recipe->m_ID, File(entry.key));
        if (!fresh) {
            entry.scope.Problem("m_ID",
                                "recipe id " + std::to_string(recipe->m_ID) + " is already used by " + owner->second);
        }
        for (std::size_t i = 0; i < recipe->m_resources.size(); ++i) {
            const int id = recipe->m_resources[i];
            const auto it = items.find(id);
            const std::string at = "m_resources/" + std::to_string(i);
            if (it == items.end()) {
                // A resource must exist and also be of type Resource; the two cases exclude each
                // other, so one entry gives at most one problem.
                entry.scope.Problem(at, "no item with id " + std::to_string(id));
            } else if (it->second->m_type != ItemData::ItemType::Resource) {
                entry.scope.Problem(at, "item " + std::to_string(id) + " is not a Resource");
            }
        }
        // This flag decides what m_itemID refers to: a hero in the player catalog or an item. The
        // same number can be valid in one and unknown in the other.
        if (recipe->m_heroCraft) {
            const HeroController* made = nullptr;
            if (m_game != nullptr) {
                for (const auto& hero : m_game->m_playerHeroes) {
                    // Empty slots in the hero list are possible, so the handle is tested before
                    // use.
                    const HeroController* h = hero ? hero->GetComponent<HeroController>() : nullptr;
                    if (h != nullptr && h->m_ID == recipe->m_itemID) {
                        made = h;
                        break;
                    }
                }
            }
            // Without a game scene there are no player heroes to search, so each hero recipe is
            // reported here as well.
            if (made == nullptr) {
                entry.scope.Problem("m_itemID", "no player hero with id " + std::to_string(recipe->m_itemID));
            } else if (made->m_unlockType != HeroController::UnlockType::Craft) {
                entry.scope.Problem("m_itemID", "hero " + std::to_string(recipe->m_itemID) +
                                                    " is bought, not crafted (its m_unlockType is not Craft)");
            }
        } else if (items.count(recipe->m_itemID) == 0) {
            entry.scope.Problem("m_itemID", "no item with id " + std::to_string(recipe->m_itemID));
        }
    }

    // Drop tables name items too.
    for (const auto& [entry, room] : m_rooms) {
        for (std::size_t i = 0; i < room->m_dropTable.size(); ++i) {
            const float x = room->m_dropTable[i].x;
            // Negative ids are left to CheckRoom, which avoids a second line for them, and NaN
            // fails the comparison and is never converted. The conversion cuts off fractions, so
            // 12.5 is looked up as 12.
            if (x >= 0.0f && items.count(static_cast<int>(x)) == 0) {
                entry.scope.Problem("m_dropTable/" + std::to_string(i) + "/0", "no item with id " + FormatNumber(x));
            }
        }
    }
}

// Checks the rooms gathered during the walk, now that the arena list can be consulted. It also
// counts the rooms of each location and looks for gaps in the level numbering.
void Walker::CheckRooms() {
    // Kept as addresses so that each room's object can be looked up directly; empty slots are left
    // out.
    std::set<const engine::GameObject*> arena;
    if (m_game != nullptr) {
        for (const auto& room : m_game->m_arenaLevels) {
            if (room) {
                arena.insert(room.Get());
            }
        }
    }
    std::set<std::string> locations;
    for (GameController::GalaxyLocation location : GameController::LocationLoadOrder) {
        locations.insert(std::string(GameController::LocationName(location)));
        // Each location starts with an explicit 0. Without that, a location with no rooms would
        // have no entry and the last loop could not report it.
        m_counts.levels[std::string(GameController::LocationName(location))] = 0;
    }
    for (const auto& [entry, room] : m_rooms) {
        const bool inArena = arena.count(&room->GetGameObject()) > 0;
        const bool fight = StartsWith(entry.key, FightsFolder);
        // Either reason makes it a battle room, so an arena room outside Rooms/Fights/ must meet
        // the same demands.
        CheckRoom(entry.scope, *room, fight || inArena);
        if (inArena) {
            ++m_counts.arenaRooms;
            // Stricter than CheckRoom, which is content with one enemy. An arena room without
            // enemies gets both problems.
            if (room->m_enemyHeroes.size() < ArenaPlaceholders) {
                entry.scope.Problem("m_enemyHeroes",
                                    "an arena room needs at least " + std::to_string(ArenaPlaceholders) +
                                        " enemy placeholders, found " + std::to_string(room->m_enemyHeroes.size()));
            }
        }
        if (fight) {
            const std::string location = FolderOf(entry.key).substr(FightsFolder.size());
            if (locations.count(location) == 0) {
                entry.scope.Problem("", "\"" + location + "\" is not a galaxy location, so this room is never played");
            } else {
                ++m_counts.levels[location];
            }
        }
    }
    // Levels are played in file order: a missing file would shift every later level.
    std::map<std::string, std::vector<std::string>> levelFiles;
    for (const auto& [entry, room] : m_rooms) {
        if (StartsWith(entry.key, FightsFolder)) {
            // Keeps only the part after the last slash, which is what the expected names below are
            // compared with.
            levelFiles[FolderOf(entry.key)].push_back(entry.key.substr(entry.key.rfind('/') + 1));
        }
    }
    for (auto& [folder, names] : levelFiles) {
        std::sort(names.begin(), names.end());
        for (std::size_t i = 0; i < names.size(); ++i) {
            // Numbering starts at 0 and is padded to two digits: index 3 expects "Level_03", index
            // 12 expects "Level_12".
            const std::string expected = (i < 10 ? "Level_0" : "Level_") + std::to_string(i);
            if (names[i] != expected) {
                m_sink.Add(File(folder + "/" + names[i]), "/",
                           "level file " + expected + ".json is missing before it (levels are played in file order)");
                // Stops at the first gap, since each later file would be off as well. With
                // Level_00, Level_02 and Level_03, only Level_02 is reported, as the place where
                // Level_01 is missing.
                break;
            }
        }
    }
    for (const RootEntry& entry : m_nonRooms) {
        entry.scope.Problem("", "only battle rooms (a RoomController on the root) belong under Rooms/Fights/");
    }
    for (const auto& [location, count] : m_counts.levels) {
        if (count == 0) {
            m_sink.Add((m_resources.ContentRoot() / "Rooms/Fights" / location).string(), "/",
                       "location " + location + " has no battle rooms");
        }
    }
}

std::vector<std::string> ListContent(const std::filesystem::path& root) {
    std::vector<std::string> keys;
    std::error_code ec;
    // Uses the error_code forms, so a folder that cannot be read ends the listing instead of
    // throwing.
    for (auto it = std::filesystem::recursive_directory_iterator(root, ec);
         it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
        if (ec) {
            break;
        }
        // The generic form has forward slashes on every platform, which the prefix tests on keys
        // depend on.
        const auto relative = std::filesystem::relative(it->path(), root, ec).generic_string();
        if (it->is_regular_file() && it->path().extension() == ".json") {
            // Drops the five characters of ".json": "Items/Sword.json" becomes the key
            // "Items/Sword".
            keys.push_back(relative.substr(0, relative.size() - 5));
        }
    }
    // Directory order is unspecified, so sorting keeps the order of reports the same from run to
    // run.
    std::sort(keys.begin(), keys.end());
    return keys;
}

// The hub's tap targets have no fields; until the hub registers them, the
// checker knows them by name so that the hub room loads.
template <int N>
class FieldlessStandIn : public engine::Component {};

}  // namespace

// Adds only names that are still unknown, so a real component registered earlier is kept. Each
// name gets its own template number and thus its own C++ type, because the registry also looks
// names up by type.
void RegisterFieldlessStandIns() {
    engine::TypeRegistry& registry = engine::TypeRegistry::Instance();
    if (registry.FindComponent("MapTable") == nullptr) {
        registry.RegisterComponent<FieldlessStandIn<0>>("MapTable");
    }
    if (registry.FindComponent("OnboardPC") == nullptr) {
        registry.RegisterComponent<FieldlessStandIn<1>>("OnboardPC");
    }
    if (registry.FindComponent("Storage") == nullptr) {
        registry.RegisterComponent<FieldlessStandIn<2>>("Storage");
    }
    if (registry.FindComponent("Workbench") == nullptr) {
        registry.RegisterComponent<FieldlessStandIn<3>>("Workbench");
    }
}

ContentChecker::ContentChecker(std::filesystem::path contentRoot) : m_root(std::move(contentRoot)) {}

std::vector<std::string> ContentChecker::Run() {
    // Starts from zero, so a second Run does not add to the counts of the first.
    m_counts = ContentCounts{};
    if (!std::filesystem::is_directory(m_root)) {
        return {m_root.string() + ": /: the content folder does not exist"};
    }
    RegisterGameTypes();
    RegisterFieldlessStandIns();
    // Declared before the walker and therefore destroyed after it, as the walker points to objects
    // that the engine's resources hold.
    engine::Engine engine(std::make_unique<engine::NullFrontEnd>(), engine::EngineConfig{m_root, {}, {}});
    ProblemSink sink;
    const std::vector<std::string> keys = ListContent(m_root);
    for (const std::string& key : keys) {
        // These three are counted from file names alone, so broken files are included; heroes,
        // items and recipes are counted from what was loaded.
        if (StartsWith(key, "Skills/")) {
            ++m_counts.skills;
        } else if (StartsWith(key, "Buffs/")) {
            ++m_counts.buffs;
        } else if (StartsWith(key, "Projectiles/")) {
            ++m_counts.projectiles;
        }
    }
    Walker walker(engine.GetResources(), sink, m_counts);
    walker.LoadAndWalk(keys);
    walker.CheckCatalogs();
    // Every file the checker lists exists, so "file not found" only follows a
    // reference to a missing file, which is reported at the referring field.
    std::vector<std::string> problems;
    // Read only after both walker steps, because CheckCatalogs loads files too and can still add
    // loader problems.
    for (const std::string& line : engine.GetResources().Problems()) {
        // This also drops the loader's line for a missing file that the code loads by name, but
        // CheckCatalogs has put its own line for that in the sink.
        if (!line.ends_with(": /: file not found")) {
            problems.push_back(line);
        }
    }
    problems.insert(problems.end(), sink.lines.begin(), sink.lines.end());
    return problems;
}

std::string Summary(const ContentCounts& c) {
    std::string text = std::to_string(c.playerHeroes) + " player heroes, " + std::to_string(c.enemyHeroes) +
                       " enemy heroes, " + std::to_string(c.skills) + " skills, " + std::to_string(c.buffs) +
                       " buffs, " + std::to_string(c.projectiles) + " projectiles, " + std::to_string(c.items) +
                       " items, " + std::to_string(c.recipes) + " recipes, " + std::to_string(c.arenaRooms) +
                       " arena rooms; levels:";
    // Follows the load order of the locations, where the map would give them alphabetically.
    for (GameController::GalaxyLocation location : GameController::LocationLoadOrder) {
        const std::string name(GameController::LocationName(location));
        const auto it = c.levels.find(name);
        // A location without an entry is shown as 0, as happens with counts from a run that found
        // no content folder.
        text += " " + name + " " + std::to_string(it == c.levels.end() ? 0 : it->second);
    }
    return text;
}

}  // namespace content_check
