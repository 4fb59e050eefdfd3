#pragma once
// Wire forms of the game service's records.

#include <vector>

#include <nlohmann/json.hpp>

#include "services/Status.h"
#include "services/api/GameRecords.h"

namespace services::protocol {

nlohmann::ordered_json ToWire(const AchievementDefinition& definition);
nlohmann::ordered_json ToWire(const AchievementState& state);
nlohmann::ordered_json ToWire(const LeaderboardEntry& entry);
nlohmann::ordered_json ToWire(const PlayerRanking& ranking);  // {"player": entry or null, "entries": [...]}

template <class Record>
nlohmann::ordered_json ListToWire(const std::vector<Record>& records) {
    nlohmann::ordered_json list = nlohmann::ordered_json::array();
    for (const Record& record : records) {
        list.push_back(ToWire(record));
    }
    return list;
}

// Refuse a record with missing or mistyped fields.
Result<AchievementDefinition> DefinitionFromWire(const nlohmann::ordered_json& wire);
Result<AchievementState> StateFromWire(const nlohmann::ordered_json& wire);
Result<LeaderboardEntry> EntryFromWire(const nlohmann::ordered_json& wire);
Result<PlayerRanking> RankingFromWire(const nlohmann::ordered_json& wire);

}  // namespace services::protocol
