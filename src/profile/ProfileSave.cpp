// Writing the profile into the own account node, one part per save mode.

#include <spdlog/spdlog.h>

#include "profile/PlayerProfile.h"

void PlayerProfile::WriteValue(const char* key, const online::DatabaseValue& value) const {
    OwnNode().Child(key).SetValueAsync(value).ContinueWith([key](const online::Task<online::Unit>& task) {
        if (task.IsFaulted()) {
            spdlog::error("saving \"{}\" failed: {}", key, task.Error());
        }
    });
}

void PlayerProfile::WriteJson(const char* key, const std::string& jsonText) const {
    OwnNode().Child(key).SetRawJsonValueAsync(jsonText).ContinueWith([key](const online::Task<online::Unit>& task) {
        if (task.IsFaulted()) {
            spdlog::error("saving \"{}\" failed: {}", key, task.Error());
        }
    });
}

void PlayerProfile::WriteLocations() {
    WriteJson("LevelsData", ToJson(m_levelsData).dump());
    // The stored list follows the dictionary; it grows when a stored list was short.
    for (const auto& [location, count] : m_locationLevels) {
        const auto index = static_cast<std::size_t>(location);
        if (m_locationsData.locationLevels.size() <= index) {
            m_locationsData.locationLevels.resize(index + 1, 0);
        }
        m_locationsData.locationLevels[index] = count;
    }
    WriteJson("LocationsData", ToJson(m_locationsData).dump());
}

void PlayerProfile::SaveProfile(SaveMode saveMode) {
    // Nothing is written before sign-in and load, so never under an empty user id.
    if (!IsSignedIn() || !IsProfileLoaded() || m_userId.empty()) {
        return;
    }
    const auto integer = [](int value) { return online::DatabaseValue(std::int64_t{value}); };
    switch (saveMode) {
        case SaveMode::All:
            WriteValue("nameChanged", m_nameChanged);
            WriteValue("username", m_userName);
            WriteValue("email", m_email);
            WriteValue("arenaRating", integer(m_arenaRating));
            WriteValue("achievementsScore", integer(m_achievementsScore));
            WriteValue("currency", integer(m_money));
            WriteValue("firstFightDone", m_firstFightDone);
            WriteValue("fbRewardUsed", m_fbRewardUsed);
            WriteValue("discordRewardUsed", m_discordRewardUsed);
            WriteJson("HeroesData", ToJson(m_heroesData).dump());
            WriteJson("InventoryData", ToJson(m_inventoryData).dump());
            WriteLocations();
            WriteJson("SquadData", ToJson(m_squadData).dump());
            WriteJson("ChallengeData", ToJson(m_challengeData).dump());
            WriteJson("DailyRewardsData", ToJson(m_dailyRewardsState).dump());
            WriteValue("activeDaysInRow", integer(m_loginDaysInRow));
            break;
        case SaveMode::Inventory:
            WriteJson("InventoryData", ToJson(m_inventoryData).dump());
            break;
        case SaveMode::Heroes:
            WriteJson("HeroesData", ToJson(m_heroesData).dump());
            break;
        case SaveMode::Money:
            WriteValue("currency", integer(m_money));
            break;
        case SaveMode::Challenge:
            WriteJson("ChallengeData", ToJson(m_challengeData).dump());
            break;
        case SaveMode::ArenaRating:
            WriteValue("arenaRating", integer(m_arenaRating));
            break;
        case SaveMode::Locations:
            WriteLocations();
            break;
        case SaveMode::Squad:
            WriteJson("SquadData", ToJson(m_squadData).dump());
            break;
        case SaveMode::LoginDays:
            WriteValue("activeDaysInRow", integer(m_loginDaysInRow));
            break;
        case SaveMode::DailyRewards:
            WriteJson("DailyRewardsData", ToJson(m_dailyRewardsState).dump());
            break;
        case SaveMode::SocialRewards:
            WriteValue("fbRewardUsed", m_fbRewardUsed);
            WriteValue("discordRewardUsed", m_discordRewardUsed);
            break;
        case SaveMode::AchievementScore:
            WriteValue("achievementsScore", integer(m_achievementsScore));
            break;
    }
}
