#pragma once
// The challenge bar ("ChallengeData"): {"currentProgress", "neededProgress",
// "moneyReward"}.

#include <nlohmann/json.hpp>

struct ChallengeInfo {
    int currentProgress = 0;
    int neededProgress = 0;
    int moneyReward = 0;
};

nlohmann::ordered_json ToJson(const ChallengeInfo& challenge);
ChallengeInfo ChallengeInfoFromJson(const nlohmann::json& json);
