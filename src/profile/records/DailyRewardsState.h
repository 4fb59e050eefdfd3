#pragma once
// Claimed daily rewards ("DailyRewardsData"): {"claimedSlots": [0-based day
// indices claimed in the current streak]}.

#include <optional>
#include <vector>

#include <nlohmann/json.hpp>

struct DailyRewardsState {
    std::optional<std::vector<int>> claimedSlots;
};

nlohmann::ordered_json ToJson(const DailyRewardsState& state);
DailyRewardsState DailyRewardsStateFromJson(const nlohmann::json& json);
