// Reading the profile, the balance record and the daily reward table.

#include <spdlog/spdlog.h>

#include "platform/engine/PlayerPrefs.h"
#include "profile/PlayerProfile.h"
#include "profile/records/LenientJson.h"

namespace {
// A stored record: the JSON object at `key`, or none when the text is
// missing or shorter than 2 characters. A value that is not a record is
// logged and read as missing, so one broken record never stops a load.
std::optional<nlohmann::json> StoredRecord(const online::DataSnapshot* snapshot, const char* key) {
    if (snapshot == nullptr) {
        return std::nullopt;
    }
    const std::string text = snapshot->Child(key).GetRawJsonValue();
    if (text.size() < 2) {
        return std::nullopt;
    }
    std::optional<nlohmann::json> json = records::ParseObject(text);
    if (!json) {
        spdlog::error("the stored \"{}\" is not a record; using the default", key);
    }
    return json;
}

// A plain value at `key` through its text form.
std::optional<std::string> StoredText(const online::DataSnapshot* snapshot, const char* key) {
    if (snapshot == nullptr) {
        return std::nullopt;
    }
    return snapshot->Child(key).ValueText();
}

template <class T>
void ReadStored(const online::DataSnapshot* snapshot, const char* key, T& field);

template <>
void ReadStored(const online::DataSnapshot* snapshot, const char* key, int& field) {
    if (auto text = StoredText(snapshot, key)) {
        if (auto number = records::ParseInt64(*text)) {
            field = static_cast<int>(*number);
        }
    }
}

template <>
void ReadStored(const online::DataSnapshot* snapshot, const char* key, std::int64_t& field) {
    if (auto text = StoredText(snapshot, key)) {
        if (auto number = records::ParseInt64(*text)) {
            field = *number;
        }
    }
}

template <>
void ReadStored(const online::DataSnapshot* snapshot, const char* key, bool& field) {
    if (auto text = StoredText(snapshot, key)) {
        if (auto flag = records::ParseBool(*text)) {
            field = *flag;
        }
    }
}

template <>
void ReadStored(const online::DataSnapshot* snapshot, const char* key, std::string& field) {
    if (auto text = StoredText(snapshot, key)) {
        field = *text;
    }
}
}  // namespace

std::string PlayerProfile::DefaultUserName(const std::string& userId) {
    // FNV-1a: deterministic on every platform.
    std::uint32_t hash = 2166136261u;
    for (unsigned char c : userId) {
        hash = (hash ^ c) * 16777619u;
    }
    return "Player" + std::to_string(static_cast<std::int32_t>(hash));
}

void PlayerProfile::LoadProfile(bool defaultProfile) {
    // The preference is read here, on the main thread, for the load that follows.
    const bool firstFightPreference = engine::PlayerPrefs::GetInt("firstFightDone") == 1;
    if (defaultProfile) {
        LoadProfileFromSnapshot(nullptr, firstFightPreference);
        return;
    }
    if (m_userId.empty() || !m_usersRef.IsValid()) {
        spdlog::error("the profile cannot be read before an account is signed in");
        return;
    }
    OwnNode().GetValueAsync().ContinueWith(
        m_lifetime.Wrap([this, firstFightPreference](const online::Task<online::DataSnapshot>& task) {
            if (!task.IsCompletedSuccessfully()) {
                spdlog::error("reading the profile failed: {}", task.Error());
                return;
            }
            LoadProfileFromSnapshot(&task.Result(), firstFightPreference);
        }));
}

void PlayerProfile::LoadProfileFromSnapshot(const online::DataSnapshot* snapshot) {
    LoadProfileFromSnapshot(snapshot, engine::PlayerPrefs::GetInt("firstFightDone") == 1);
}

void PlayerProfile::LoadProfileFromSnapshot(const online::DataSnapshot* snapshot, bool firstFightPreference) {
    // A node with fewer than 2 children (such as only the "email" of a new
    // account) is a new account.
    const bool existing = snapshot != nullptr && snapshot->Exists() && snapshot->ChildrenCount() >= 2;
    const online::DataSnapshot* stored = existing ? snapshot : nullptr;

    // One device per account: a live claim of another device stops the load
    // before anything is taken, so this device never writes to the account.
    if (existing && ClaimedByAnotherDevice(*stored)) {
        m_closeGameOnError = true;
        m_loginError = AlreadyLoggedInMessage;
        m_signInFailed.store(true, std::memory_order_release);
        return;
    }

    const BalanceInfo balance = Balance();
    m_nameChanged = false;
    ReadStored(stored, "nameChanged", m_nameChanged);
    std::optional<std::string> userName = StoredText(stored, "username");
    m_userName = userName ? *userName : DefaultUserName(m_userId);
    m_email.clear();
    ReadStored(stored, "email", m_email);
    m_arenaRating = balance.initArenaRating;
    ReadStored(stored, "arenaRating", m_arenaRating);
    m_money = balance.initialCurrencyCount;
    ReadStored(stored, "currency", m_money);
    m_achievementsScore = 0;
    ReadStored(stored, "achievementsScore", m_achievementsScore);
    m_lastLoginTime = 0;
    ReadStored(stored, "loginTime", m_lastLoginTime);
    m_loginDaysInRow = 0;
    ReadStored(stored, "activeDaysInRow", m_loginDaysInRow);
    m_firstFightDone = firstFightPreference;
    ReadStored(stored, "firstFightDone", m_firstFightDone);
    m_fbRewardUsed = false;
    ReadStored(stored, "fbRewardUsed", m_fbRewardUsed);
    m_discordRewardUsed = false;
    ReadStored(stored, "discordRewardUsed", m_discordRewardUsed);

    auto heroes = StoredRecord(stored, "HeroesData");
    m_heroesData = heroes ? HeroesDataFromJson(*heroes) : HeroesData{};
    auto inventory = StoredRecord(stored, "InventoryData");
    m_inventoryData = inventory ? InventoryFromJson(*inventory) : Inventory{std::vector<InventoryCell>{}};
    auto daily = StoredRecord(stored, "DailyRewardsData");
    m_dailyRewardsState = daily ? DailyRewardsStateFromJson(*daily) : DailyRewardsState{std::vector<int>{}};
    auto levels = StoredRecord(stored, "LevelsData");
    m_levelsData = levels ? LevelsInfoFromJson(*levels) : LevelsInfo{};
    auto locations = StoredRecord(stored, "LocationsData");
    m_locationsData =
        locations ? LocationsInfoFromJson(*locations) : LocationsInfo{std::vector<int>(GalaxyLocationCount, 0)};
    auto squad = StoredRecord(stored, "SquadData");
    m_squadData = squad ? SquadInfoFromJson(*squad) : SquadInfo{std::vector<int>{0, 2, 1}};
    auto challenge = StoredRecord(stored, "ChallengeData");
    m_challengeData = challenge ? ChallengeInfoFromJson(*challenge)
                                : ChallengeInfo{0, DefaultNeededProgress, balance.challengesCurrencyBase};

    m_locationLevels.clear();
    for (GalaxyLocation location : {GalaxyLocation::Spaceship, GalaxyLocation::Forge, GalaxyLocation::Mars,
                                    GalaxyLocation::Laguna, GalaxyLocation::Pegasus, GalaxyLocation::Proxima}) {
        const auto index = static_cast<std::size_t>(location);
        m_locationLevels[location] =
            index < m_locationsData.locationLevels.size() ? m_locationsData.locationLevels[index] : 0;
    }

    if (m_challengeData.neededProgress == 0) {
        m_challengeData.neededProgress = DefaultNeededProgress;
    }
    if (!m_heroesData.heroesData) {
        m_heroesData.heroesData.emplace();
    }
    if (!m_squadData.squadHeroes) {
        m_squadData.squadHeroes.emplace();
    }
    m_loadedProfile.store(true, std::memory_order_release);
}

// ---- balance ----

void PlayerProfile::LoadBalance() {
    m_balanceRef.GetValueAsync().ContinueWith(m_lifetime.Wrap([this](const online::Task<online::DataSnapshot>& task) {
        if (!task.IsCompletedSuccessfully()) {
            spdlog::error("reading the balance failed: {}", task.Error());
            return;
        }
        RefreshBalance(task.Result());
    }));
}

void PlayerProfile::RefreshBalance(const online::DataSnapshot& snapshot) {
    const std::string text = snapshot.GetRawJsonValue();
    auto balance = std::make_shared<BalanceInfo>(SeededBalanceInfo());
    if (text.size() < 2) {
        spdlog::warn("no balance is stored: the seeded values are used");
    } else {
        std::optional<nlohmann::json> json = records::ParseObject(text);
        if (!json) {
            spdlog::error("the stored balance is not a balance record; the current values stay");
            if (IsBalanceLoaded()) {
                return;
            }
        } else {
            *balance = BalanceInfoFromJson(*json);
        }
    }
    m_balanceData.store(std::move(balance), std::memory_order_release);
    m_loadedBalance.store(true, std::memory_order_release);
}

void PlayerProfile::HandleBalanceValueChanged(const online::ValueChangedEventArgs& args) {
    if (args.error) {
        spdlog::error("balance watch: {}", args.error->message);
        return;
    }
    RefreshBalance(args.snapshot);
}

// ---- daily rewards ----

void PlayerProfile::LoadDailyRewards() {
    m_dailyRewardsRef.GetValueAsync().ContinueWith(
        m_lifetime.Wrap([this](const online::Task<online::DataSnapshot>& task) {
            if (!task.IsCompletedSuccessfully()) {
                spdlog::error("reading the daily rewards failed: {}", task.Error());
                return;
            }
            LoadDailyRewardsFromSnapshot(task.Result());
        }));
}

void PlayerProfile::LoadDailyRewardsFromSnapshot(const online::DataSnapshot& snapshot) {
    Inventory rewards{std::vector<InventoryCell>{}};
    const std::string text = snapshot.GetRawJsonValue();
    if (auto json = text.size() >= 2 ? records::ParseObject(text) : std::nullopt) {
        rewards = InventoryFromJson(*json);
        if (!rewards.items) {
            rewards.items.emplace();
        }
    }
    m_dailyRewards = std::move(rewards);
    m_dailyRewardsLoaded.store(true, std::memory_order_release);
}
