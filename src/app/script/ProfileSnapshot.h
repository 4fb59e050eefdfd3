#pragma once
// The progress a player would call theirs, read from the running profile as
// JSON: the account, money, heroes with levels and experience, inventory,
// squad, levels won and the challenge bar. The monkey player compares these
// step by step (what changed, and was it earned) and across a relaunch
// (what the player sees again).

#include <map>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

class PlayerProfile;

namespace app {

// Null while no account is signed in with its profile loaded.
nlohmann::json TakeProfileSnapshot(PlayerProfile* profile);

// One line per part that differs ("money: 1500 before, 1700 after"); empty
// when the two are the same.
std::vector<std::string> SnapshotDifferences(const nlohmann::json& before, const nlohmann::json& after);

// `object[key]`; null when `object` is no object or has no such key.
nlohmann::json Field(const nlohmann::json& object, const char* key);

// Item id -> how many the player owns: in the inventory and equipped on heroes.
std::map<int, int> OwnedItems(const nlohmann::json& snapshot);

}  // namespace app
