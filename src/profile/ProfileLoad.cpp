// Reading the profile, the balance record and the daily reward table, with
// the fall-backs for a record that is missing or damaged.

#include <spdlog/spdlog.h>

#include "platform/engine/PlayerPrefs.h"
#include "profile/ProfileStorage.h"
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
    // The shortest JSON object, {}, takes 2 characters, so a shorter text cannot be a record and
    // counts as missing without an error in the log.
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

// The general form is only declared, so a field of a new type needs its own specialization. They
// share one rule: `field` is assigned only when a value is found and can be parsed, and otherwise
// keeps what it held. Callers therefore put the default into the field first.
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

// With `defaultProfile` the whole load runs inside this call and the profile is published before
// it returns. Otherwise the call only starts a read, and the profile is ready once
// IsProfileLoaded() turns true.
void ProfileStorage::LoadProfile(bool defaultProfile) {
    // The preference is read here, on the main thread, for the load that follows.
    const bool firstFightPreference = engine::PlayerPrefs::GetInt("firstFightDone") == 1;
    if (defaultProfile) {
        // A null snapshot makes every lookup come back empty, so each field ends up with its
        // default.
        LoadProfileFromSnapshot(nullptr, firstFightPreference);
        return;
    }
    if (m_context.userId.empty() || !m_context.usersRef.IsValid()) {
        spdlog::error("the profile cannot be read before an account is signed in");
        return;
    }
    m_context.OwnNode().GetValueAsync().ContinueWith(
        m_context.lifetime.Wrap([this, firstFightPreference](const online::Task<online::DataSnapshot>& task) {
            // A failed read assigns nothing and leaves `loadedProfile` as it was, so defaults
            // never pass for the data of an account that could not be read.
            if (!task.IsCompletedSuccessfully()) {
                spdlog::error("reading the profile failed: {}", task.Error());
                return;
            }
            LoadProfileFromSnapshot(&task.Result(), firstFightPreference);
        }));
}

// Reads the preference itself, so this form belongs on the main thread. The continuation in
// LoadProfile may run on a worker and uses the form below with a value read beforehand.
void ProfileStorage::LoadProfileFromSnapshot(const online::DataSnapshot* snapshot) {
    LoadProfileFromSnapshot(snapshot, engine::PlayerPrefs::GetInt("firstFightDone") == 1);
}

// Works in a fixed order: refuse a claimed account, fill the scalars, replace the records, repair
// gaps in them, then publish the flag. Nothing in `m_data` changes before the account check has
// passed.
void ProfileStorage::LoadProfileFromSnapshot(const online::DataSnapshot* snapshot, bool firstFightPreference) {
    // A node with fewer than 2 children (such as only the "email" of a new
    // account) is a new account.
    const bool existing = snapshot != nullptr && snapshot->Exists() && snapshot->ChildrenCount() >= 2;
    // From here on null means "nothing stored", so new accounts and the default profile take the
    // same path as existing ones. A node with 1 child gives null; one with 2 is read.
    const online::DataSnapshot* stored = existing ? snapshot : nullptr;

    // One device per account: a live claim of another device stops the load
    // before anything is taken, so this device never writes to the account.
    if (existing && m_accountCheck && m_accountCheck(*stored)) {
        // Leaves without setting `loadedProfile`, so waiting code does not take the refused
        // account for a loaded one.
        return;
    }

    ProfileData& d = m_data;
    // One copy serves the whole load: the starting rating, the credits and the challenge defaults
    // then come from the same record even if RefreshBalance swaps the balance meanwhile.
    const BalanceInfo balance = d.Balance();
    // Each scalar is reset before it is read because ReadStored leaves the field alone when
    // nothing usable is stored. Without the reset, a value of the account loaded before would
    // survive into this one.
    d.nameChanged = false;
    ReadStored(stored, "nameChanged", d.nameChanged);
    // Read apart from the other scalars because its default has to be built from the user id,
    // which is done only when no name is stored.
    std::optional<std::string> userName = StoredText(stored, "username");
    d.userName = userName ? *userName : ProfileData::DefaultUserName(m_context.userId);
    d.email.clear();
    ReadStored(stored, "email", d.email);
    d.arenaRating = balance.initArenaRating;
    ReadStored(stored, "arenaRating", d.arenaRating);
    d.money = balance.initialCurrencyCount;
    ReadStored(stored, "currency", d.money);
    d.achievementsScore = 0;
    ReadStored(stored, "achievementsScore", d.achievementsScore);
    d.lastLoginTime = 0;
    ReadStored(stored, "loginTime", d.lastLoginTime);
    d.loginDaysInRow = 0;
    ReadStored(stored, "activeDaysInRow", d.loginDaysInRow);
    // The device's preference is only the default here; a flag stored in the account overrides it.
    d.firstFightDone = firstFightPreference;
    ReadStored(stored, "firstFightDone", d.firstFightDone);
    d.fbRewardUsed = false;
    ReadStored(stored, "fbRewardUsed", d.fbRewardUsed);
    d.discordRewardUsed = false;
    ReadStored(stored, "discordRewardUsed", d.discordRewardUsed);

    // Each record is replaced whole, and StoredRecord gives none for a missing or damaged one. One
    // bad record thus falls back to its own default while the others still load.
    auto heroes = StoredRecord(stored, "HeroesData");
    d.heroes = heroes ? HeroesDataFromJson(*heroes) : HeroesData{};
    auto inventory = StoredRecord(stored, "InventoryData");
    d.inventory = inventory ? InventoryFromJson(*inventory) : Inventory{std::vector<InventoryCell>{}};
    auto daily = StoredRecord(stored, "DailyRewardsData");
    d.dailyRewardsState = daily ? DailyRewardsStateFromJson(*daily) : DailyRewardsState{std::vector<int>{}};
    auto levels = StoredRecord(stored, "LevelsData");
    d.levels = levels ? LevelsInfoFromJson(*levels) : LevelsInfo{};
    auto locations = StoredRecord(stored, "LocationsData");
    // The default list holds one 0 for each location.
    d.locations =
        locations ? LocationsInfoFromJson(*locations) : LocationsInfo{std::vector<int>(GalaxyLocationCount, 0)};
    auto squad = StoredRecord(stored, "SquadData");
    // The default squad puts hero 0 in cell 0, hero 2 in cell 1 and hero 1 in cell 2.
    d.squad = squad ? SquadInfoFromJson(*squad) : SquadInfo{std::vector<int>{0, 2, 1}};
    auto challenge = StoredRecord(stored, "ChallengeData");
    d.challenge = challenge ? ChallengeInfoFromJson(*challenge)
                            : ChallengeInfo{0, ProfileData::DefaultNeededProgress, balance.challengesCurrencyBase};
    // Has to follow the assignment of `d.locations`, since it fills `locationLevels`, the form the
    // game uses, from that list.
    d.TakeLocationsList();

    // A stored challenge can arrive with a needed progress of 0; it then gets the default of 30,
    // the same as a new challenge.
    if (d.challenge.neededProgress == 0) {
        d.challenge.neededProgress = ProfileData::DefaultNeededProgress;
    }
    // The list is optional and may be absent even when the record was read. An empty one is put in
    // its place, so after a load the list exists; the squad below gets the same treatment.
    if (!d.heroes.heroesData) {
        d.heroes.heroesData.emplace();
    }
    if (!d.squad.squadHeroes) {
        d.squad.squadHeroes.emplace();
    }
    // Must stay the last step. The main thread may read the profile as soon as it sees the flag,
    // so a field assigned after this store could be read while it is being written.
    d.loadedProfile.store(true, std::memory_order_release);
}

// ---- balance ----

void ProfileStorage::LoadBalance() {
    // This read and the watch set up in Open both end in RefreshBalance, so the balance becomes
    // available through whichever delivers first.
    m_balanceRef.GetValueAsync().ContinueWith(
        m_context.lifetime.Wrap([this](const online::Task<online::DataSnapshot>& task) {
            if (!task.IsCompletedSuccessfully()) {
                spdlog::error("reading the balance failed: {}", task.Error());
                return;
            }
            RefreshBalance(task.Result());
        }));
}

// Builds the new record aside and swaps it in whole, so a reader gets either the old balance or
// the new one, never a mixture. Missing text gives the seeded values, a valid record gives its
// own.
void ProfileStorage::RefreshBalance(const online::DataSnapshot& snapshot) {
    const std::string text = snapshot.GetRawJsonValue();
    auto balance = std::make_shared<BalanceInfo>(SeededBalanceInfo());
    if (text.size() < 2) {
        spdlog::warn("no balance is stored: the seeded values are used");
    } else {
        std::optional<nlohmann::json> json = records::ParseObject(text);
        if (!json) {
            spdlog::error("the stored balance is not a balance record; the current values stay");
            // A damaged record does not displace a balance that is already loaded. If none is
            // loaded yet, the code goes on and publishes the seeded values, so waiting for the
            // balance still comes to an end.
            if (m_data.IsBalanceLoaded()) {
                return;
            }
        } else {
            *balance = BalanceInfoFromJson(*json);
        }
    }
    // The record is stored before the flag, so whoever sees the flag set also finds the balance
    // that belongs to it.
    m_data.balance.store(std::move(balance), std::memory_order_release);
    m_data.loadedBalance.store(true, std::memory_order_release);
}

void ProfileStorage::HandleBalanceValueChanged(const online::ValueChangedEventArgs& args) {
    // An error of the watch carries no new balance to apply, so the current one stays in use.
    if (args.error) {
        spdlog::error("balance watch: {}", args.error->message);
        return;
    }
    RefreshBalance(args.snapshot);
}

// ---- daily rewards ----

void ProfileStorage::LoadDailyRewards() {
    m_dailyRewardsRef.GetValueAsync().ContinueWith(
        m_context.lifetime.Wrap([this](const online::Task<online::DataSnapshot>& task) {
            // On failure `dailyRewardsLoaded` stays as it was, unlike a successful read that finds
            // no table, which counts as loaded with an empty list.
            if (!task.IsCompletedSuccessfully()) {
                spdlog::error("reading the daily rewards failed: {}", task.Error());
                return;
            }
            LoadDailyRewardsFromSnapshot(task.Result());
        }));
}

// Missing or damaged text gives an empty reward list and is still published as loaded. The table
// is built in a local and moved into place before the flag is set.
void ProfileStorage::LoadDailyRewardsFromSnapshot(const online::DataSnapshot& snapshot) {
    Inventory rewards{std::vector<InventoryCell>{}};
    const std::string text = snapshot.GetRawJsonValue();
    if (auto json = text.size() >= 2 ? records::ParseObject(text) : std::nullopt) {
        rewards = InventoryFromJson(*json);
        // A record without an item list gets an empty one, so `items` holds a list in every case.
        if (!rewards.items) {
            rewards.items.emplace();
        }
    }
    m_data.dailyRewards = std::move(rewards);
    m_data.dailyRewardsLoaded.store(true, std::memory_order_release);
}

// ---- opening ----

void ProfileStorage::Open(const online::DatabaseReference& root) {
    // Both references must be set before the loads below, which read through them.
    m_dailyRewardsRef = root.Child("dailyRewards");
    m_balanceRef = root.Child("balance");
    // The handler runs on the main thread.
    m_balanceWatch = m_balanceRef.SubscribeValueChanged(
        [this](const online::ValueChangedEventArgs& args) { HandleBalanceValueChanged(args); });
    LoadDailyRewards();
    LoadBalance();
}

void ProfileStorage::StopWatching() {
    // 0 means that no watch is active. Resetting the id after unsubscribing makes a second call do
    // nothing.
    if (m_balanceWatch != 0) {
        m_balanceRef.UnsubscribeValueChanged(m_balanceWatch);
        m_balanceWatch = 0;
    }
}
