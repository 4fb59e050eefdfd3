/*
 * Turns the running profile into one JSON value and works on such values afterwards.
 * TakeProfileSnapshot reads the profile; SnapshotDifferences and OwnedItems need only the
 * snapshots, so they can compare moments that have passed. Null stands for "no account loaded"
 * throughout, and the functions here accept it.
 */
#include "app/script/ProfileSnapshot.h"

#include "profile/PlayerProfile.h"

namespace app {
namespace {

// The records keep their fields in order; the comparisons need none.
nlohmann::json Plain(const nlohmann::ordered_json& record) {
    // Going through text gives objects with sorted keys, so two records with the same fields in
    // another order compare equal.
    return nlohmann::json::parse(record.dump());
}

}  // namespace

nlohmann::json Field(const nlohmann::json& object, const char* key) {
    return object.is_object() && object.contains(key) ? object.at(key) : nlohmann::json();
}

nlohmann::json TakeProfileSnapshot(PlayerProfile* profile) {
    if (profile == nullptr || !profile->IsSignedIn() || !profile->IsProfileLoaded() || profile->UserId().empty()) {
        return nullptr;
    }
    nlohmann::json heroes = nlohmann::json::array();
    if (const auto& records = profile->GetHeroesData().heroesData) {
        for (const auto& hero : *records) {
            if (hero) {
                heroes.push_back(Plain(ToJson(*hero)));
            }
        }
    }
    nlohmann::json locations = nlohmann::json::object();
    for (const auto& [location, count] : profile->LocationLevels()) {
        // JSON keys are text, so the location's number is written as a string.
        locations[std::to_string(static_cast<int>(location))] = count;
    }
    return {{"user", profile->UserId()},
            {"money", profile->Money()},
            {"heroes", std::move(heroes)},
            {"inventory", Plain(ToJson(profile->InventoryData()))},
            {"squad", Plain(ToJson(profile->SquadData()))},
            {"levels", Plain(ToJson(profile->LevelsData()))},
            {"locations", std::move(locations)},
            {"challenge", Plain(ToJson(profile->ChallengeData()))},
            {"dailyRewards", Plain(ToJson(profile->GetDailyRewardsState()))}};
}

std::vector<std::string> SnapshotDifferences(const nlohmann::json& before, const nlohmann::json& after) {
    if (before.is_null() || after.is_null()) {
        if (before.is_null() && after.is_null()) {
            return {};
        }
        // An account that appears or vanishes is reported as one line, not as a change in each
        // part.
        return {before.is_null() ? "no account was loaded before, one is now" : "an account was loaded, none is now"};
    }
    std::vector<std::string> differences;
    for (const auto& [key, value] : before.items()) {
        // A key that `after` lacks counts as null and so shows up as a difference, unless it was
        // null before.
        const nlohmann::json other = after.contains(key) ? after.at(key) : nlohmann::json();
        if (value != other) {
            differences.push_back(key + ": " + value.dump() + " before, " + other.dump() + " after");
        }
    }
    return differences;
}

// Adds up both places an item can be: cells of 2 and 3 with the same id and one equipped on a hero
// give 6. Entries of an unexpected type are skipped.
std::map<int, int> OwnedItems(const nlohmann::json& snapshot) {
    std::map<int, int> owned;
    if (snapshot.is_null()) {
        return owned;
    }
    const nlohmann::json cells = Field(Field(snapshot, "inventory"), "items");
    if (cells.is_array()) {
        for (const auto& cell : cells) {
            const nlohmann::json id = Field(cell, "itemID");
            const nlohmann::json amount = Field(cell, "amount");
            if (id.is_number_integer() && amount.is_number_integer()) {
                owned[id.get<int>()] += amount.get<int>();
            }
        }
    }
    const nlohmann::json heroes = Field(snapshot, "heroes");
    // Anything but an array is replaced by an empty one, so the loop has nothing to visit.
    for (const auto& hero : heroes.is_array() ? heroes : nlohmann::json::array()) {
        const nlohmann::json equipped = Field(hero, "m_equippedItems");
        if (equipped.is_array()) {
            for (const auto& item : equipped) {
                // Only ids above 0 count as an equipped item.
                if (item.is_number_integer() && item.get<int>() > 0) {
                    ++owned[item.get<int>()];
                }
            }
        }
    }
    // An id whose amounts add up to 0 is dropped, so it compares equal to an item that was never
    // there.
    std::erase_if(owned, [](const auto& entry) { return entry.second == 0; });
    return owned;
}

}  // namespace app
