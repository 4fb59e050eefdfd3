#pragma once
// Reading and writing the profile's records through the online back end:
// the own account node part by part, the balance record (read once and
// watched) and the daily reward table, the save batches, and the fall-backs
// for a stored record that is missing or damaged.
//
// Threads: the reads complete on workers, whose continuations assign the
// records of ProfileData and then publish its flags. Saves are made on the
// main thread; their answers only count down `m_savesInFlight`, which they
// share, so an answer may arrive after the profile has gone. The balance
// watch delivers on the main thread.

#include <atomic>
#include <functional>
#include <initializer_list>
#include <map>
#include <memory>
#include <set>
#include <string>

#include "platform/online/Backend.h"
#include "profile/ProfileContext.h"
#include "profile/ProfileData.h"
#include "profile/records/SaveMode.h"

class ProfileStorage {
public:
    // Says whether a stored account may not be taken by this device (it is
    // claimed by another one); the load then stops before anything is taken.
    using AccountCheck = std::function<bool(const online::DataSnapshot& stored)>;

    ProfileStorage(ProfileContext& context, ProfileData& data) : m_context(context), m_data(data) {}
    ProfileStorage(const ProfileStorage&) = delete;
    ProfileStorage& operator=(const ProfileStorage&) = delete;

    void SetAccountCheck(AccountCheck check) { m_accountCheck = std::move(check); }
    // Takes the shared records' nodes under `root`, watches the balance and
    // starts the one-time reads of the daily rewards and the balance.
    void Open(const online::DatabaseReference& root);
    void StopWatching();

    // ---- loading ----
    // The default profile, or the own account node read on a worker.
    void LoadProfile(bool defaultProfile);
    // Null: no snapshot (a new account). Runs on the calling thread.
    void LoadProfileFromSnapshot(const online::DataSnapshot* snapshot);
    void LoadProfileFromSnapshot(const online::DataSnapshot* snapshot, bool firstFightPreference);
    void LoadBalance();
    void RefreshBalance(const online::DataSnapshot& snapshot);
    void HandleBalanceValueChanged(const online::ValueChangedEventArgs& args);
    void LoadDailyRewards();
    void LoadDailyRewardsFromSnapshot(const online::DataSnapshot& snapshot);

    // ---- saving ----
    // Writes the parts of `saveMode` as one write (or adds them to the open batch).
    void SaveProfile(SaveMode saveMode);
    // Writes the parts of all these modes as one write: all of them or none is stored.
    void SaveProfile(std::initializer_list<SaveMode> saveModes);
    // Between Begin and End every save is gathered and then written as one;
    // nested batches write at the outermost End.
    void BeginSaveBatch();
    void EndSaveBatch();
    bool SavesPending() const { return m_savesInFlight->load(std::memory_order_acquire) > 0; }

private:
    // The stored keys and JSON texts a save mode writes.
    void AddSaveParts(SaveMode saveMode, std::map<std::string, std::string>& parts);
    // Writes the parts of these modes as one write.
    void WriteParts(const std::set<SaveMode>& saveModes);

    ProfileContext& m_context;
    ProfileData& m_data;
    AccountCheck m_accountCheck;
    online::DatabaseReference m_dailyRewardsRef;
    online::DatabaseReference m_balanceRef;
    online::ListenerId m_balanceWatch = 0;  // main thread

    // Save batches (main thread).
    int m_saveBatchDepth = 0;
    std::set<SaveMode> m_batchedSaves;
    // Shared with the saves' continuations, which may outlive the profile.
    std::shared_ptr<std::atomic<int>> m_savesInFlight = std::make_shared<std::atomic<int>>(0);
};

// Gathers every save of one operation while it lives and writes them as one
// at its end, so the stored profile holds all of the operation or none of it.
class StorageSaveBatch {
public:
    explicit StorageSaveBatch(ProfileStorage& storage) : m_storage(storage) { m_storage.BeginSaveBatch(); }
    ~StorageSaveBatch() { m_storage.EndSaveBatch(); }
    StorageSaveBatch(const StorageSaveBatch&) = delete;
    StorageSaveBatch& operator=(const StorageSaveBatch&) = delete;

private:
    ProfileStorage& m_storage;
};
