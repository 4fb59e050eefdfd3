// Writing the profile into the own account node. Every save is one write of
// the parts it names, so the stored profile never holds half of an operation.

#include <spdlog/spdlog.h>

#include <map>

#include <nlohmann/json.hpp>

#include "profile/PlayerProfile.h"

void PlayerProfile::SyncLocationsList() {
    // The stored list follows the dictionary; it grows when a stored list was short.
    for (const auto& [location, count] : m_locationLevels) {
        const auto index = static_cast<std::size_t>(location);
        if (m_locationsData.locationLevels.size() <= index) {
            m_locationsData.locationLevels.resize(index + 1, 0);
        }
        m_locationsData.locationLevels[index] = count;
    }
}

void PlayerProfile::AddSaveParts(SaveMode saveMode, std::map<std::string, std::string>& parts) {
    const auto put = [&parts](const char* key, const nlohmann::json& value) { parts[key] = value.dump(); };
    switch (saveMode) {
        case SaveMode::All:
            put("nameChanged", m_nameChanged);
            put("username", m_userName);
            put("email", m_email);
            put("achievementsScore", m_achievementsScore);
            put("firstFightDone", m_firstFightDone);
            for (SaveMode part : {SaveMode::Inventory, SaveMode::Heroes, SaveMode::Money, SaveMode::Challenge,
                                  SaveMode::ArenaRating, SaveMode::Locations, SaveMode::Squad, SaveMode::LoginDays,
                                  SaveMode::DailyRewards, SaveMode::SocialRewards}) {
                AddSaveParts(part, parts);
            }
            break;
        case SaveMode::Inventory:
            put("InventoryData", ToJson(m_inventoryData));
            break;
        case SaveMode::Heroes:
            put("HeroesData", ToJson(m_heroesData));
            break;
        case SaveMode::Money:
            put("currency", m_money);
            break;
        case SaveMode::Challenge:
            put("ChallengeData", ToJson(m_challengeData));
            break;
        case SaveMode::ArenaRating:
            put("arenaRating", m_arenaRating);
            break;
        case SaveMode::Locations:
            SyncLocationsList();
            put("LevelsData", ToJson(m_levelsData));
            put("LocationsData", ToJson(m_locationsData));
            break;
        case SaveMode::Squad:
            put("SquadData", ToJson(m_squadData));
            break;
        case SaveMode::LoginDays:
            put("activeDaysInRow", m_loginDaysInRow);
            break;
        case SaveMode::DailyRewards:
            put("DailyRewardsData", ToJson(m_dailyRewardsState));
            break;
        case SaveMode::SocialRewards:
            put("fbRewardUsed", m_fbRewardUsed);
            put("discordRewardUsed", m_discordRewardUsed);
            break;
        case SaveMode::AchievementScore:
            put("achievementsScore", m_achievementsScore);
            break;
    }
}

void PlayerProfile::SaveProfile(SaveMode saveMode) {
    if (m_saveBatchDepth > 0) {
        m_batchedSaves.insert(saveMode);
        return;
    }
    WriteParts({saveMode});
}

void PlayerProfile::SaveProfile(std::initializer_list<SaveMode> saveModes) {
    for (SaveMode saveMode : saveModes) {
        m_batchedSaves.insert(saveMode);
    }
    if (m_saveBatchDepth == 0) {
        WriteParts(std::exchange(m_batchedSaves, {}));
    }
}

void PlayerProfile::BeginSaveBatch() {
    ++m_saveBatchDepth;
}

void PlayerProfile::EndSaveBatch() {
    if (m_saveBatchDepth > 0 && --m_saveBatchDepth == 0 && !m_batchedSaves.empty()) {
        WriteParts(std::exchange(m_batchedSaves, {}));
    }
}

void PlayerProfile::WriteParts(const std::set<SaveMode>& saveModes) {
    // Nothing is written before sign-in and load, so never under an empty user id.
    if (saveModes.empty() || !IsSignedIn() || !IsProfileLoaded() || m_userId.empty()) {
        return;
    }
    std::map<std::string, std::string> parts;
    for (SaveMode saveMode : saveModes) {
        AddSaveParts(saveMode, parts);
    }
    // The back end owns the stored rating (arena results change it there);
    // the profile only writes its first value. A refused rating must not take
    // the rest of the save with it, so it travels alone.
    if (const auto rating = parts.find("arenaRating"); rating != parts.end()) {
        parts.erase(rating);
        OwnNode()
            .Child("arenaRating")
            .SetValueAsync(std::int64_t{m_arenaRating})
            .ContinueWith([](const online::Task<online::Unit>& task) {
                if (task.IsFaulted()) {
                    spdlog::info("the stored arena rating was kept: {}", task.Error());
                }
            });
        if (parts.empty()) {
            return;
        }
    }
    const services::ChildWrites children(parts.begin(), parts.end());
    m_savesInFlight->fetch_add(1, std::memory_order_acq_rel);
    OwnNode().UpdateChildrenAsync(children).ContinueWith(
        [inFlight = m_savesInFlight, count = children.size()](const online::Task<online::Unit>& task) {
            if (task.IsFaulted()) {
                spdlog::error("saving {} parts of the profile failed: {}", count, task.Error());
            }
            inFlight->fetch_sub(1, std::memory_order_acq_rel);
        });
}
