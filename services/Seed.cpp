#include "services/Seed.h"

#include <algorithm>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <vector>

#include <spdlog/spdlog.h>
#include <nlohmann/json.hpp>

#include "services/Node.h"
#include "services/ServiceCore.h"

namespace services {

namespace {

using Json = nlohmann::ordered_json;

class Problems {
public:
    void Add(const std::string& file, const std::string& pointer, const std::string& what) {
        m_lines.push_back(file + ": " + (pointer.empty() ? "/" : pointer) + ": " + what);
    }
    bool Empty() const { return m_lines.empty(); }
    std::string Text() const {
        std::string text = "The seed data has problems:";
        for (const std::string& line : m_lines) {
            text += "\n" + line;
        }
        return text;
    }

private:
    std::vector<std::string> m_lines;
};

Json ReadJson(const std::string& folder, const std::string& file, Problems& problems) {
    std::ifstream in(folder + "/" + file, std::ios::binary);
    if (!in) {
        problems.Add(file, "", "cannot be read");
        return nullptr;
    }
    std::stringstream text;
    text << in.rdbuf();
    Json json = Json::parse(text.str(), nullptr, false);
    if (json.is_discarded()) {
        problems.Add(file, "", "is not valid JSON");
        return nullptr;
    }
    return json;
}

bool IsInt(const Json& json) {
    return json.is_number_integer();
}

std::set<int> IntSet(const Json& json, const std::string& file, const std::string& pointer, Problems& problems) {
    std::set<int> values;
    if (!json.is_array()) {
        problems.Add(file, pointer, "must be a list of integers");
        return values;
    }
    for (std::size_t i = 0; i < json.size(); ++i) {
        if (!IsInt(json[i])) {
            problems.Add(file, pointer + "/" + std::to_string(i), "must be an integer");
        } else {
            values.insert(json[i].get<int>());
        }
    }
    return values;
}

struct Content {
    std::set<int> heroIds;
    std::set<int> itemIds;
    int creditsRewardItemId = -1;
    std::size_t skillLevelsPerHero = 3;
    std::map<int, std::size_t> skillLevelsByHero;  // heroes with another number of skills

    std::size_t SkillLevels(int hero) const {
        auto it = skillLevelsByHero.find(hero);
        return it != skillLevelsByHero.end() ? it->second : skillLevelsPerHero;
    }
};

Content CheckContent(const Json& json, Problems& problems) {
    const std::string file = "content.json";
    Content content;
    if (!json.is_object()) {
        problems.Add(file, "", "must be an object");
        return content;
    }
    content.heroIds = IntSet(json.value("heroIds", Json()), file, "/heroIds", problems);
    content.itemIds = IntSet(json.value("itemIds", Json()), file, "/itemIds", problems);
    if (!IsInt(json.value("creditsRewardItemId", Json())) ||
        content.itemIds.count(json["creditsRewardItemId"].get<int>()) != 0) {
        problems.Add(file, "/creditsRewardItemId", "must be an integer that is no item id");
    } else {
        content.creditsRewardItemId = json["creditsRewardItemId"].get<int>();
    }
    if (!IsInt(json.value("skillLevelsPerHero", Json())) || json["skillLevelsPerHero"].get<int>() < 1) {
        problems.Add(file, "/skillLevelsPerHero", "must be a positive integer");
    } else {
        content.skillLevelsPerHero = json["skillLevelsPerHero"].get<std::size_t>();
    }
    const Json byHero = json.value("skillLevelsByHero", Json::object());
    if (!byHero.is_object()) {
        problems.Add(file, "/skillLevelsByHero", "must map hero ids to skill counts");
    } else {
        for (auto it = byHero.begin(); it != byHero.end(); ++it) {
            std::int64_t hero = 0;
            if (!IsIntegerKey(it.key(), &hero) || content.heroIds.count(static_cast<int>(hero)) == 0 ||
                !IsInt(it.value()) || it.value().get<int>() < 1) {
                problems.Add(file, "/skillLevelsByHero/" + it.key(), "must map a hero id to a positive skill count");
            } else {
                content.skillLevelsByHero[static_cast<int>(hero)] = it.value().get<std::size_t>();
            }
        }
    }
    return content;
}

void CheckBalance(const Json& json, Problems& problems) {
    const std::string file = "balance.json";
    static const std::vector<std::string> Ints = {
        "challengesCurrencyBase", "initialCurrencyCount", "initArenaRating", "ratingPerLossMin",
        "ratingPerVictoryMin",    "matchmakingGapMin",    "version"};
    static const std::vector<std::string> Floats = {"challengesCurrencyCoef",
                                                    "expForAliveHeroModArena",
                                                    "currencyModArena",
                                                    "currencyModCampaign",
                                                    "expModArena",
                                                    "expModCampaign",
                                                    "ratingPerRatingDiffMod",
                                                    "upgradeCostMod",
                                                    "upgradeCostModRare",
                                                    "upgradeCostModEpic",
                                                    "upgradeCostModLegendary"};
    if (!json.is_object()) {
        problems.Add(file, "", "must be an object");
        return;
    }
    for (const std::string& key : Ints) {
        if (!json.contains(key) || !IsInt(json[key])) {
            problems.Add(file, "/" + key, "must be an integer");
        }
    }
    for (const std::string& key : Floats) {
        if (!json.contains(key) || !json[key].is_number()) {
            problems.Add(file, "/" + key, "must be a number");
        }
    }
    for (auto it = json.begin(); it != json.end(); ++it) {
        if (std::find(Ints.begin(), Ints.end(), it.key()) == Ints.end() &&
            std::find(Floats.begin(), Floats.end(), it.key()) == Floats.end()) {
            problems.Add(file, "/" + it.key(), "is not a balance field");
        }
    }
}

void CheckDailyRewards(const Json& json, const Content& content, Problems& problems) {
    const std::string file = "dailyRewards.json";
    if (!json.is_object() || !json.contains("items") || !json["items"].is_array() || json["items"].size() != 7) {
        problems.Add(file, "/items", "must list 7 cells, one per day");
        return;
    }
    for (std::size_t i = 0; i < json["items"].size(); ++i) {
        const Json& cell = json["items"][i];
        const std::string at = "/items/" + std::to_string(i);
        if (!cell.is_object() || cell.size() != 2 || !IsInt(cell.value("itemID", Json())) ||
            !IsInt(cell.value("amount", Json()))) {
            problems.Add(file, at, "must be {\"itemID\": integer, \"amount\": integer}");
            continue;
        }
        const int item = cell["itemID"].get<int>();
        if (item != content.creditsRewardItemId && content.itemIds.count(item) == 0) {
            problems.Add(file, at + "/itemID", "is neither an item id nor the credits reward id");
        }
        if (cell["amount"].get<int>() <= 0) {
            problems.Add(file, at + "/amount", "must be positive");
        }
    }
}

const std::vector<std::string>& AchievementConstants() {
    static const std::vector<std::string> Names = {"achievement_am_i_rich",     "achievement_actually_rich",
                                                   "achievement_fighter",       "achievement_gladiator",
                                                   "achievement_champion",      "achievement_team_building",
                                                   "achievement_epic_gear",     "achievement_grade_my_upgrade",
                                                   "achievement_powerful_army", "achievement_defender_of_mars"};
    return Names;
}

void CheckAchievements(const Json& json, Problems& problems) {
    const std::string file = "achievements.json";
    std::set<std::string> seen;
    const Json achievements = json.is_object() ? json.value("achievements", Json()) : Json();
    if (!achievements.is_array()) {
        problems.Add(file, "/achievements", "must be a list");
    } else {
        for (std::size_t i = 0; i < achievements.size(); ++i) {
            const Json& a = achievements[i];
            const std::string at = "/achievements/" + std::to_string(i);
            const auto& names = AchievementConstants();
            if (!a.is_object() || !a.value("constant", Json()).is_string() ||
                std::find(names.begin(), names.end(), a["constant"].get<std::string>()) == names.end()) {
                problems.Add(file, at + "/constant", "must name one of the game's achievements");
                continue;
            }
            seen.insert(a["constant"].get<std::string>());
            for (const char* key : {"id", "title", "description"}) {
                if (!a.value(key, Json()).is_string() || a[key].get<std::string>().empty()) {
                    problems.Add(file, at + "/" + key, "must be a non-empty text");
                }
            }
            if (!IsInt(a.value("steps", Json())) || a["steps"].get<int>() < 0) {
                problems.Add(file, at + "/steps", "must be 0 (unlock) or the steps needed");
            }
        }
        for (const std::string& name : AchievementConstants()) {
            if (seen.count(name) == 0) {
                problems.Add(file, "/achievements", "lacks " + name);
            }
        }
    }
    const Json leaderboards = json.is_object() ? json.value("leaderboards", Json()) : Json();
    std::set<std::string> boards;
    if (!leaderboards.is_array()) {
        problems.Add(file, "/leaderboards", "must be a list");
        return;
    }
    for (std::size_t i = 0; i < leaderboards.size(); ++i) {
        const Json& l = leaderboards[i];
        const std::string at = "/leaderboards/" + std::to_string(i);
        for (const char* key : {"constant", "id", "title"}) {
            if (!l.is_object() || !l.value(key, Json()).is_string() || l[key].get<std::string>().empty()) {
                problems.Add(file, at + "/" + key, "must be a non-empty text");
            }
        }
        if (l.is_object() && l.value("constant", Json()).is_string()) {
            boards.insert(l["constant"].get<std::string>());
        }
    }
    for (const char* name : {"leaderboard_arena_rating", "leaderboard_team_power"}) {
        if (boards.count(name) == 0) {
            problems.Add(file, "/leaderboards", std::string("lacks ") + name);
        }
    }
}

bool IsBase62(const std::string& text) {
    return std::all_of(text.begin(), text.end(), [](char c) { return std::isalnum(static_cast<unsigned char>(c)); });
}

void CheckHeroes(const Json& heroes, const Content& content, const std::string& at, Problems& problems,
                 std::set<int>& unlocked) {
    const std::string file = "rivals.json";
    static const std::vector<std::string> Keys = {"ID",          "Level",  "Experience",     "UpgradeLevel",
                                                  "SkillLevels", "Locked", "m_equippedItems"};
    if (!heroes.is_object() || !heroes.value("heroesData", Json()).is_array()) {
        problems.Add(file, at, "must be {\"heroesData\": [...]}");
        return;
    }
    const Json& list = heroes["heroesData"];
    for (std::size_t i = 0; i < list.size(); ++i) {
        const Json& hero = list[i];
        const std::string here = at + "/heroesData/" + std::to_string(i);
        std::vector<std::string> keys;
        if (hero.is_object()) {
            for (auto it = hero.begin(); it != hero.end(); ++it) {
                keys.push_back(it.key());
            }
        }
        if (keys != Keys) {
            problems.Add(file, here,
                         "must hold ID, Level, Experience, UpgradeLevel, SkillLevels, Locked, "
                         "m_equippedItems in this order");
            continue;
        }
        if (!IsInt(hero["ID"]) || content.heroIds.count(hero["ID"].get<int>()) == 0) {
            problems.Add(file, here + "/ID", "is not a hero id of content.json");
        }
        for (const char* key : {"Level", "Experience", "UpgradeLevel"}) {
            if (!IsInt(hero[key]) || hero[key].get<int>() < (std::string(key) == "Level" ? 1 : 0)) {
                problems.Add(file, here + "/" + key, "must be a non-negative integer (Level at least 1)");
            }
        }
        const std::size_t skills = IsInt(hero["ID"]) ? content.SkillLevels(hero["ID"].get<int>()) : 0;
        if (!hero["SkillLevels"].is_array() || hero["SkillLevels"].size() != skills) {
            problems.Add(file, here + "/SkillLevels", "must list " + std::to_string(skills) + " skill levels");
        }
        if (!hero["Locked"].is_boolean()) {
            problems.Add(file, here + "/Locked", "must be true or false");
        } else if (!hero["Locked"].get<bool>() && IsInt(hero["ID"])) {
            unlocked.insert(hero["ID"].get<int>());
        }
        const std::set<int> items = IntSet(hero["m_equippedItems"], file, here + "/m_equippedItems", problems);
        for (int item : items) {
            if (content.itemIds.count(item) == 0) {
                problems.Add(file, here + "/m_equippedItems", "holds " + std::to_string(item) + ", not an item id");
            }
        }
    }
}

void CheckRivals(const Json& json, const Content& content, Problems& problems) {
    const std::string file = "rivals.json";
    const Json rivals = json.is_object() ? json.value("rivals", Json()) : Json();
    if (!rivals.is_array() || rivals.size() < 20) {
        problems.Add(file, "/rivals", "must list at least 20 rivals");
        return;
    }
    std::set<std::string> uids;
    for (std::size_t i = 0; i < rivals.size(); ++i) {
        const Json& rival = rivals[i];
        const std::string at = "/rivals/" + std::to_string(i);
        const Json uid = rival.is_object() ? rival.value("uid", Json()) : Json();
        if (!uid.is_string() || uid.get<std::string>().size() != 28 || !IsBase62(uid.get<std::string>()) ||
            !uids.insert(uid.get<std::string>()).second) {
            problems.Add(file, at + "/uid", "must be a unique user id of 28 base-62 characters");
        }
        const Json account = rival.is_object() ? rival.value("account", Json()) : Json();
        if (!account.is_object()) {
            problems.Add(file, at + "/account", "must be an account node");
            continue;
        }
        if (!account.value("username", Json()).is_string()) {
            problems.Add(file, at + "/account/username", "must be a text");
        }
        if (!IsInt(account.value("arenaRating", Json())) || account["arenaRating"].get<int>() < 0) {
            problems.Add(file, at + "/account/arenaRating", "must be an integer of at least 0");
        }
        std::set<int> unlocked;
        CheckHeroes(account.value("HeroesData", Json()), content, at + "/account/HeroesData", problems, unlocked);
        const Json squad = account.value("SquadData", Json());
        if (!squad.is_object() || !squad.value("squadHeroes", Json()).is_array()) {
            problems.Add(file, at + "/account/SquadData", "must be {\"squadHeroes\": [...]}");
            continue;
        }
        for (std::size_t k = 0; k < squad["squadHeroes"].size(); ++k) {
            const Json& id = squad["squadHeroes"][k];
            if (!IsInt(id) || (id.get<int>() != -1 && unlocked.count(id.get<int>()) == 0)) {
                problems.Add(file, at + "/account/SquadData/squadHeroes/" + std::to_string(k),
                             "must be -1 or an unlocked hero of this rival");
            }
        }
    }
}

bool AlreadySeeded(SharedConnection& connection) {
    std::lock_guard lock(connection.mutex);
    auto find = connection.db->Prepare("SELECT 1 FROM meta WHERE key = 'seeded'");
    return find->Step();
}

Status MarkSeeded(SharedConnection& connection, const std::string& folder, std::int64_t nowMs) {
    std::lock_guard lock(connection.mutex);
    auto mark = connection.db->Prepare(
        "INSERT INTO meta(key, value) VALUES('seeded', ?1) ON CONFLICT(key) DO UPDATE SET value = excluded.value");
    mark->Bind(1, std::string_view(folder + " at " + std::to_string(nowMs)));
    return mark->Run();
}

}  // namespace

// Reaches the shared connection without widening ServiceCore's public face.
struct SeedAccess {
    static SharedConnection& Connection(ServiceCore& core) { return *core.m_connection; }
};

Result<bool> LoadSeedIfNew(ServiceCore& core, const std::string& folder) {
    SharedConnection& connection = SeedAccess::Connection(core);
    if (AlreadySeeded(connection)) {
        return false;
    }
    Problems problems;
    const Json contentJson = ReadJson(folder, "content.json", problems);
    const Json balance = ReadJson(folder, "balance.json", problems);
    const Json dailyRewards = ReadJson(folder, "dailyRewards.json", problems);
    const Json achievements = ReadJson(folder, "achievements.json", problems);
    const Json rivals = ReadJson(folder, "rivals.json", problems);
    if (!problems.Empty()) {
        return Status::Error(ErrorCode::InvalidArgument, problems.Text());
    }
    const Content content = CheckContent(contentJson, problems);
    CheckBalance(balance, problems);
    CheckDailyRewards(dailyRewards, content, problems);
    CheckAchievements(achievements, problems);
    CheckRivals(rivals, content, problems);
    if (!problems.Empty()) {
        return Status::Error(ErrorCode::InvalidArgument, problems.Text());
    }

    const Caller operatorCaller = Caller::Operator();
    Database& db = core.Db();
    if (Status status = db.SetJson(operatorCaller, "balance", balance.dump()); !status) {
        return Status::Error(status.Code(), "balance.json: " + status.Message());
    }
    if (Status status = db.SetJson(operatorCaller, "dailyRewards", dailyRewards.dump()); !status) {
        return Status::Error(status.Code(), "dailyRewards.json: " + status.Message());
    }
    int order = 0;
    for (const Json& a : achievements["achievements"]) {
        AchievementDefinition definition{a["id"].get<std::string>(), a["title"].get<std::string>(),
                                         a["description"].get<std::string>(), a["steps"].get<int>()};
        if (Status status = core.Games().DefineAchievement(definition, order++); !status) {
            return status;
        }
    }
    order = 0;
    for (const Json& l : achievements["leaderboards"]) {
        if (Status status =
                core.Games().DefineLeaderboard({l["id"].get<std::string>(), l["title"].get<std::string>()}, order++);
            !status) {
            return status;
        }
    }
    for (const Json& rival : rivals["rivals"]) {
        const std::string uid = rival["uid"].get<std::string>();
        if (Status status = core.Accounts().AddAccountWithoutSignIn(uid); !status) {
            return status;
        }
        if (Status status = db.SetJson(operatorCaller, "users/" + uid, rival["account"].dump()); !status) {
            return Status::Error(status.Code(), "rivals.json: " + uid + ": " + status.Message());
        }
    }
    if (Status status = MarkSeeded(connection, folder, core.GetClock().NowMs()); !status) {
        return status;
    }
    spdlog::info("Seed data loaded from {} ({} arena rivals)", folder, rivals["rivals"].size());
    return true;
}

}  // namespace services
