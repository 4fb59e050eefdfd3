/*
 * Writes and reads the three numbers of the challenge bar.
 */
#include "profile/records/ChallengeInfo.h"

#include "profile/records/LenientJson.h"

nlohmann::ordered_json ToJson(const ChallengeInfo& challenge) {
    nlohmann::ordered_json json;
    json["currentProgress"] = challenge.currentProgress;
    json["neededProgress"] = challenge.neededProgress;
    json["moneyReward"] = challenge.moneyReward;
    return json;
}

ChallengeInfo ChallengeInfoFromJson(const nlohmann::json& json) {
    ChallengeInfo challenge;
    // A key that is missing or unreadable keeps the 0 from the struct, and numbers beyond the
    // range of int are clamped by ReadField.
    records::ReadField(json, "currentProgress", challenge.currentProgress);
    records::ReadField(json, "neededProgress", challenge.neededProgress);
    records::ReadField(json, "moneyReward", challenge.moneyReward);
    return challenge;
}
