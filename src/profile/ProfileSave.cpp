// Writing the profile into the own account node. Every save is one write of
// the parts it names, so the stored profile never holds half of an operation.

#include <spdlog/spdlog.h>

#include <map>

#include <nlohmann/json.hpp>

#include "profile/ProfileStorage.h"

// Turns save modes into stored keys with JSON texts and sends them to the account node as one
// update. SaveProfile either passes its modes straight to WriteParts or, while a batch is open,
// only notes them in m_batchedSaves. The values are read from m_data when the write is made, so a
// batch stores the state at its outermost end. The arena rating leaves the common update and is
// written separately.
void ProfileStorage::AddSaveParts(SaveMode saveMode, std::map<std::string, std::string>& parts) {
    const auto put = [&parts](const char* key, const nlohmann::json& value) { parts[key] = value.dump(); };
    switch (saveMode) {
        case SaveMode::All:
            put("nameChanged", m_data.nameChanged);
            put("username", m_data.userName);
            put("email", m_data.email);
            put("achievementsScore", m_data.achievementsScore);
            put("firstFightDone", m_data.firstFightDone);
            // AchievementScore is missing from this list because its key is already put above.
            for (SaveMode part : {SaveMode::Inventory, SaveMode::Heroes, SaveMode::Money, SaveMode::Challenge,
                                  SaveMode::ArenaRating, SaveMode::Locations, SaveMode::Squad, SaveMode::LoginDays,
                                  SaveMode::DailyRewards, SaveMode::SocialRewards}) {
                AddSaveParts(part, parts);
            }
            break;
        case SaveMode::Inventory:
            put("InventoryData", ToJson(m_data.inventory));
            break;
        case SaveMode::Heroes:
            put("HeroesData", ToJson(m_data.heroes));
            break;
        case SaveMode::Money:
            put("currency", m_data.money);
            break;
        case SaveMode::Challenge:
            put("ChallengeData", ToJson(m_data.challenge));
            break;
        case SaveMode::ArenaRating:
            put("arenaRating", m_data.arenaRating);
            break;
        case SaveMode::Locations:
            // Must come before both puts, so the two texts are taken from the synchronised state.
            m_data.SyncLocationsList();
            put("LevelsData", ToJson(m_data.levels));
            put("LocationsData", ToJson(m_data.locations));
            break;
        case SaveMode::Squad:
            put("SquadData", ToJson(m_data.squad));
            break;
        case SaveMode::LoginDays:
            put("activeDaysInRow", m_data.loginDaysInRow);
            break;
        case SaveMode::DailyRewards:
            put("DailyRewardsData", ToJson(m_data.dailyRewardsState));
            break;
        case SaveMode::SocialRewards:
            put("fbRewardUsed", m_data.fbRewardUsed);
            put("discordRewardUsed", m_data.discordRewardUsed);
            break;
        case SaveMode::AchievementScore:
            put("achievementsScore", m_data.achievementsScore);
            break;
    }
}

void ProfileStorage::SaveProfile(SaveMode saveMode) {
    if (m_saveBatchDepth > 0) {
        // A set, so saving Money three times in one batch still writes "currency" once.
        m_batchedSaves.insert(saveMode);
        return;
    }
    WriteParts({saveMode});
}

void ProfileStorage::SaveProfile(std::initializer_list<SaveMode> saveModes) {
    for (SaveMode saveMode : saveModes) {
        m_batchedSaves.insert(saveMode);
    }
    // Inside a batch the modes just stay in the set; otherwise they are taken out and written now,
    // leaving the set empty for the next save.
    if (m_saveBatchDepth == 0) {
        WriteParts(std::exchange(m_batchedSaves, {}));
    }
}

void ProfileStorage::BeginSaveBatch() {
    ++m_saveBatchDepth;
}

void ProfileStorage::EndSaveBatch() {
    // With two nested batches the first End lowers the depth from 2 to 1 and writes nothing; the
    // second reaches 0 and writes. An End without a Begin leaves the depth at 0.
    if (m_saveBatchDepth > 0 && --m_saveBatchDepth == 0 && !m_batchedSaves.empty()) {
        WriteParts(std::exchange(m_batchedSaves, {}));
    }
}

void ProfileStorage::WriteParts(const std::set<SaveMode>& saveModes) {
    // Nothing is written before sign-in and load, so never under an empty user id.
    if (saveModes.empty() || !m_context.IsSignedIn() || !m_data.IsProfileLoaded() || m_context.userId.empty()) {
        // The modes are dropped here, not kept for later.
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
        m_context.OwnNode()
            .Child("arenaRating")
            .SetValueAsync(std::int64_t{m_data.arenaRating})
            .ContinueWith([](const online::Task<online::Unit>& task) {
                if (task.IsFaulted()) {
                    spdlog::info("the stored arena rating was kept: {}", task.Error());
                }
            });
        // A save of ArenaRating alone ends here. Its write is not counted in m_savesInFlight, so
        // SavesPending does not report it.
        if (parts.empty()) {
            return;
        }
    }
    const services::ChildWrites children(parts.begin(), parts.end());
    // Counted before the request starts; an answer that came at once would otherwise lower the
    // count first.
    m_savesInFlight->fetch_add(1, std::memory_order_acq_rel);
    m_context.OwnNode().UpdateChildrenAsync(children).ContinueWith(
        [inFlight = m_savesInFlight, count = children.size()](const online::Task<online::Unit>& task) {
            if (task.IsFaulted()) {
                spdlog::error("saving {} parts of the profile failed: {}", count, task.Error());
            }
            // Runs after a failure too, or SavesPending would stay true for good.
            inFlight->fetch_sub(1, std::memory_order_acq_rel);
        });
}
