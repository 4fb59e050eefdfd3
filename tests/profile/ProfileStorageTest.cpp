/*
 * Checks what a profile's saves write to its account node and what a load makes of the node it
 * finds. Operator reads and writes bypass the profile, so a test can prepare stored data or
 * inspect it independently of the code under test. The cases run from the keys of each save mode
 * through a full round trip, defaults and lenient reading to device claims, saves that must not
 * happen and the balance record. Writes finish when the back end is flushed, but a watch reaches
 * the profile only when a frame runs, so tests of live changes need both, in that order.
 */
#include <set>
#include <string>
#include <vector>

#include "platform/engine/PlayerPrefs.h"
#include "tests/profile/ProfileFixture.h"

namespace profile_testing {
namespace {

// A missing node, read as null, gives an empty set, so it compares as having no keys instead of
// failing.
std::set<std::string> KeysOf(const nlohmann::json& node) {
    std::set<std::string> keys;
    if (node.is_object()) {
        for (const auto& [key, value] : node.items()) {
            keys.insert(key);
        }
    }
    return keys;
}

// Non-empty records, so every key a save writes shows up in the tree.
void FillRecords(PlayerProfile& profile) {
    // The hero list is dereferenced here, so the profile must have been loaded first; loading a
    // new account creates it empty. The values differ from those of a newly created record (level
    // 1, locked, skill levels of 1), so a round trip cannot pass on defaults.
    profile.GetHeroesData().heroesData->push_back(
        std::make_shared<HeroData>(HeroData{0, 3, 40, 1, {2, 1, 1}, false, std::vector<int>{4, 4}}));
    profile.InventoryData().items = std::vector<InventoryCell>{{4, 8}, {7, 1}};
    profile.LevelsData().levelsInfo = std::vector<LevelInfo>{{1, 0, 5}};
    profile.GetDailyRewardsState().claimedSlots = std::vector<int>{0, 1};
    profile.LocationLevels()[GalaxyLocation::Mars] = 2;
    profile.ChallengeData().currentProgress = 4;
}

// Adds no state of its own; it gives these tests a suite name apart from the other users of the
// fixture.
class ProfileStorageTest : public ProfileTest {};

TEST_F(ProfileStorageTest, EverySaveModeWritesExactlyItsKeys) {
    PlayerProfile* profile = MakeProfile();
    // The comparison is exact, so it also shows that a whole save leaves out the device claim
    // (online, deviceId, onlineSeen).
    const std::set<std::string> all = {"nameChanged",       "username",   "email",          "arenaRating",
                                       "achievementsScore", "currency",   "firstFightDone", "fbRewardUsed",
                                       "discordRewardUsed", "HeroesData", "InventoryData",  "LevelsData",
                                       "LocationsData",     "SquadData",  "ChallengeData",  "DailyRewardsData",
                                       "activeDaysInRow"};
    const struct {
        SaveMode mode;
        std::set<std::string> keys;
    } cases[] = {
        {SaveMode::All, all},
        {SaveMode::Inventory, {"InventoryData"}},
        {SaveMode::Heroes, {"HeroesData"}},
        {SaveMode::Money, {"currency"}},
        {SaveMode::Challenge, {"ChallengeData"}},
        {SaveMode::ArenaRating, {"arenaRating"}},
        {SaveMode::Locations, {"LevelsData", "LocationsData"}},
        {SaveMode::Squad, {"SquadData"}},
        {SaveMode::LoginDays, {"activeDaysInRow"}},
        {SaveMode::DailyRewards, {"DailyRewardsData"}},
        {SaveMode::SocialRewards, {"fbRewardUsed", "discordRewardUsed"}},
        {SaveMode::AchievementScore, {"achievementsScore"}},
    };
    int account = 0;
    for (const auto& c : cases) {
        // Each mode gets its own account, saver0, saver1 and so on, so the node holds only what
        // that one save wrote.
        SignUp(*profile, "saver" + std::to_string(account++));
        profile->LoadProfileFromSnapshot(nullptr);  // a new account, loaded at once
        FillRecords(*profile);
        profile->SaveProfile(c.mode);
        EXPECT_EQ(KeysOf(Stored(*profile)), c.keys) << "mode " << static_cast<int>(c.mode);
    }
    profile->SaveProfile(static_cast<SaveMode>(42));  // not a mode: nothing
    // The profile is still signed in to the last case's account, whose only key came from the
    // AchievementScore save. An unknown mode that wrote something would show up beside it.
    EXPECT_EQ(KeysOf(Stored(*profile)), std::set<std::string>{"achievementsScore"});
}

TEST_F(ProfileStorageTest, AWholeSaveStoresTheFormsAndReadsBackInANewRun) {
    PlayerProfile* profile = MakeProfile();
    SignUp(*profile, "ann");
    Load(*profile);
    FillRecords(*profile);
    profile->SetNameChanged(true);
    // Only the arena changes a stored rating; a save writes it back as it stands.
    OperatorWrite("users/" + profile->UserId() + "/arenaRating", "1234");
    profile->SetArenaRating(1234);
    profile->SetAchievementsScore(20);
    profile->SetFirstFightDone(true);
    profile->SetSocialRewardsUsed(true, false);
    // Adds to the 1500 credits the test balance gives a new account, making the 2000 checked
    // below. AddMoney does not save by itself; the whole save that follows carries the amount.
    profile->AddMoney(500);
    profile->SetUserName("Vega");  // saves everything

    const nlohmann::json stored = Stored(*profile);
    EXPECT_EQ(stored["username"], "Vega");
    EXPECT_EQ(stored["email"], "")
        << "a new account keeps its e-mail out of the profile until the credentials are saved";
    EXPECT_EQ(stored["currency"], 2000);
    EXPECT_EQ(stored["arenaRating"], 1234);
    EXPECT_EQ(stored["nameChanged"], true);
    EXPECT_EQ(stored["fbRewardUsed"], true);
    EXPECT_EQ(stored["discordRewardUsed"], false);
    EXPECT_EQ(stored["activeDaysInRow"], 0);
    EXPECT_EQ(stored["HeroesData"], nlohmann::json::parse(R"({"heroesData":[{"ID":0,"Level":3,"Experience":40,
        "UpgradeLevel":1,"SkillLevels":[2,1,1],"Locked":false,"m_equippedItems":[4,4]}]})"));
    EXPECT_EQ(stored["InventoryData"],
              nlohmann::json::parse(R"({"items":[{"itemID":4,"amount":8},{"itemID":7,"amount":1}]})"));
    EXPECT_EQ(stored["LevelsData"],
              nlohmann::json::parse(R"({"levelsInfo":[{"locationID":1,"levelNumber":0,"bestResult":5}]})"));
    // The list is indexed by location and always written with a slot for each of the six, so Mars,
    // at index 1, holds the 2 and the untouched ones are 0.
    EXPECT_EQ(stored["LocationsData"], nlohmann::json::parse(R"({"locationLevels":[0,2,0,0,0,0]})"));
    EXPECT_EQ(stored["SquadData"], nlohmann::json::parse(R"({"squadHeroes":[0,2,1]})"));
    // Only the progress was set by FillRecords; the goal of 30 and the reward of 300 are what a
    // new account starts with.
    EXPECT_EQ(stored["ChallengeData"],
              nlohmann::json::parse(R"({"currentProgress":4,"neededProgress":30,"moneyReward":300})"));
    EXPECT_EQ(stored["DailyRewardsData"], nlohmann::json::parse(R"({"claimedSlots":[0,1]})"));

    // A new run signs in and reads it back. The load completes on a worker;
    // the data is read here only after the flag was seen (acquire/release).
    profile = ReplaceProfile(profile);
    // The old object is gone and the new profile has an empty credential store, so it has to sign
    // in explicitly, and the values below cannot be left over from the first object.
    profile->SignIn("ann@example.com", "correct horse");
    ASSERT_TRUE(WaitFor([&] { return profile->IsSignedIn(); }));
    Load(*profile);
    ASSERT_TRUE(profile->IsProfileLoaded());
    EXPECT_EQ(profile->UserName(), "Vega");
    EXPECT_TRUE(profile->NameChanged());
    EXPECT_EQ(profile->Money(), 2000);
    EXPECT_EQ(profile->ArenaRating(), 1234);
    EXPECT_EQ(profile->AchievementsScore(), 20);
    EXPECT_TRUE(profile->IsFirstFightDone());
    EXPECT_TRUE(profile->FbRewardUsed());
    EXPECT_EQ(profile->GetInventoryItemCount(4), 8);
    EXPECT_EQ(profile->GetLevelBestResult(1, 0), 5);
    EXPECT_EQ(profile->LocationLevels().at(GalaxyLocation::Mars), 2);
    EXPECT_EQ(profile->ChallengeData().currentProgress, 4);
    EXPECT_EQ(profile->GetDailyRewardsState().claimedSlots, (std::vector<int>{0, 1}));
    // GetHeroData would create a missing record, so getting one proves nothing by itself. The
    // skill levels {2, 1, 1} and the open lock do, since a created record would have {1, 1, 1} and
    // be locked.
    const std::shared_ptr<HeroData> hero = profile->GetHeroData(0);
    EXPECT_EQ(hero->SkillLevels, (std::vector<int>{2, 1, 1}));
    EXPECT_EQ(hero->EquippedItems(), (std::vector<int>{4, 4}));
    EXPECT_FALSE(hero->Locked);
}

TEST_F(ProfileStorageTest, ANodeHoldingOnlyTheEmailLoadsAsANewAccount) {
    // The node prepared below has no firstFightDone key, so the flag checked at the end cannot
    // have been read from the account.
    engine::PlayerPrefs::SetInt("firstFightDone", 1);
    PlayerProfile* profile = MakeProfile();
    SignUp(*profile, "new");
    OperatorWrite("users/" + profile->UserId() + "/email", R"("new@example.com")");
    Load(*profile);
    ASSERT_TRUE(profile->IsProfileLoaded());
    // The rating and the credits are initArenaRating and initialCurrencyCount from the test
    // balance.
    EXPECT_EQ(profile->ArenaRating(), 1000);
    EXPECT_EQ(profile->Money(), 1500);
    EXPECT_EQ(profile->SquadHeroes(), (std::vector<int>{0, 2, 1}));
    for (const auto& [location, count] : profile->LocationLevels()) {
        EXPECT_EQ(count, 0);
    }
    // Without this count the loop above would also pass on an empty map.
    EXPECT_EQ(profile->LocationLevels().size(), 6u);
    EXPECT_EQ(profile->ChallengeData().currentProgress, 0);
    EXPECT_EQ(profile->ChallengeData().neededProgress, 30);
    EXPECT_EQ(profile->ChallengeData().moneyReward, 300);
    EXPECT_EQ(profile->UserName(), PlayerProfile::DefaultUserName(profile->UserId()));
    // The stored address is not taken over: a node with nothing but an e-mail is treated as a new
    // account as a whole. In the next test, where other keys are present, the stored e-mail is
    // read.
    EXPECT_EQ(profile->Email(), "");
    EXPECT_TRUE(profile->IsFirstFightDone());
    EXPECT_TRUE(profile->GetHeroesData().heroesData && profile->GetHeroesData().heroesData->empty());
    EXPECT_TRUE(profile->InventoryData().items && profile->InventoryData().items->empty());
}

TEST_F(ProfileStorageTest, StoredValuesAreReadLenientlyAndMissingOnesTakeDefaults) {
    PlayerProfile* profile = MakeProfile();
    SignUp(*profile, "old");
    // Each value tests one tolerance: a number in a string, a whole number written as a float, a
    // flag as upper-case text, a location list that is too short and a record that is not an
    // object. The node is written before the load, which has to read it in this state.
    OperatorWrite("users/" + profile->UserId(), R"({"currency":"250","arenaRating":1200.0,"firstFightDone":"TRUE",
        "ChallengeData":{"currentProgress":3,"neededProgress":0,"moneyReward":5},
        "LocationsData":{"locationLevels":[3,2]},"HeroesData":"broken","email":"old@example.com"})");
    Load(*profile);
    ASSERT_TRUE(profile->IsProfileLoaded());
    EXPECT_EQ(profile->Money(), 250);
    EXPECT_EQ(profile->ArenaRating(), 1200);
    EXPECT_TRUE(profile->IsFirstFightDone());
    EXPECT_EQ(profile->Email(), "old@example.com");
    EXPECT_EQ(profile->UserName(), PlayerProfile::DefaultUserName(profile->UserId()));
    EXPECT_EQ(profile->AchievementsScore(), 0);
    // Defaults apply field by field: a goal of 0 is replaced by 30, while the stored reward of 5
    // beside it is kept.
    EXPECT_EQ(profile->ChallengeData().neededProgress, 30);
    EXPECT_EQ(profile->ChallengeData().moneyReward, 5);
    EXPECT_EQ(profile->LocationLevels().at(GalaxyLocation::Spaceship), 3);
    EXPECT_EQ(profile->LocationLevels().at(GalaxyLocation::Mars), 2);
    EXPECT_EQ(profile->LocationLevels().at(GalaxyLocation::Proxima), 0);
    EXPECT_TRUE(profile->GetHeroesData().heroesData && profile->GetHeroesData().heroesData->empty());
    EXPECT_TRUE(logs.Logged("the stored \"HeroesData\" is not a record; using the default"));

    // The short stored list grows to hold every location on the next save.
    profile->LocationLevels()[GalaxyLocation::Proxima] = 1;
    profile->SaveProfile(SaveMode::Locations);
    EXPECT_EQ(Stored(*profile, "LocationsData"), nlohmann::json::parse(R"({"locationLevels":[3,2,0,0,0,1]})"));
}

TEST_F(ProfileStorageTest, OneDevicePerAccount) {
    engine::GameObject* holder = GetScene().CreateObject("Loader");
    holder->SetActive(false);  // profiles that only load, with no services of their own
    // Another device's claim holds while its heartbeat is younger than the
    // presence timeout (90 s); without a heartbeat or older, it is free.
    const std::string fresh = R"("onlineSeen":)" + std::to_string(StartMs - 89'000);
    // The limit itself counts as expired: a heartbeat 90,000 ms old frees the account, while one
    // of 89,000 ms still holds it.
    const std::string stale = R"("onlineSeen":)" + std::to_string(StartMs - 90'000);
    // A load is refused only when the account is marked online, by another device, with a fresh
    // heartbeat. The first row meets all three conditions and each later row breaks one of them.
    const struct {
        std::string stored;
        bool refused;
    } cases[] = {
        {R"({"online":true,"deviceId":"device-B",)" + fresh + R"(,"currency":5})", true},
        {R"({"online":true,"deviceId":"device-B",)" + stale + R"(,"currency":5})", false},
        {R"({"online":true,"deviceId":"device-B","currency":5})", false},
        {R"({"online":true,"deviceId":"device-A",)" + fresh + R"(,"currency":5})", false},
        {R"({"online":false,"deviceId":"device-B",)" + fresh + R"(,"currency":5})", false},
        {R"({"online":"True",)" + fresh + R"(,"currency":5})", false},  // no device id: this device's
    };
    for (const auto& c : cases) {
        // A new component for each case keeps the flags and the error message of a refused load
        // from reaching the next one.
        PlayerProfile* loader = holder->AddComponent<PlayerProfile>();
        loader->UseClock(clock);
        loader->SetDeviceId("device-A");
        OperatorWrite("users/someone", c.stored);
        // Passing a snapshot directly makes the load finish within the call, so the results can be
        // checked without running frames.
        const online::DataSnapshot snapshot(
            backend->Core().Db().Read(services::Caller::Operator(), "users/someone").Value());
        loader->LoadProfileFromSnapshot(&snapshot);
        EXPECT_EQ(loader->IsProfileLoaded(), !c.refused) << c.stored;
        EXPECT_EQ(loader->SignInFailed(), c.refused) << c.stored;
        EXPECT_EQ(loader->CloseGameOnError(), c.refused) << c.stored;
        EXPECT_EQ(loader->LoginError(), c.refused ? PlayerProfile::AlreadyLoggedInMessage : "") << c.stored;
        if (!c.refused) {
            // The stored 5 credits show that the node was really read and not replaced by a new
            // account's values.
            EXPECT_EQ(loader->Money(), 5);
        }
    }

    // A refused device never writes to the account.
    PlayerProfile* profile = MakeProfile();
    // The profile's own id must differ from the device-B in the claim, or the load would count as
    // a return to its own session. The claim's heartbeat equals the clock's present time, so it is
    // as fresh as it can be.
    profile->SetDeviceId("device-A");
    SignUp(*profile, "shared");
    const std::string claimed =
        R"({"online":true,"deviceId":"device-B","onlineSeen":)" + std::to_string(StartMs) + R"(,"currency":5})";
    OperatorWrite("users/" + profile->UserId(), claimed);
    profile->LoadProfile(false);
    ASSERT_TRUE(WaitFor([&] { return profile->SignInFailed(); }));
    EXPECT_FALSE(profile->IsProfileLoaded());
    profile->SaveProfile(SaveMode::All);
    profile->SaveProfile(SaveMode::Money);
    // Comparing the whole node catches any added key as well as a changed value, so neither save,
    // nor the refused load before them, may have touched it.
    EXPECT_EQ(Stored(*profile), nlohmann::json::parse(claimed));
}

TEST_F(ProfileStorageTest, SavesBeforeSignInOrLoadWriteNothing) {
    PlayerProfile* profile = MakeProfile();
    profile->LoadProfile(true);  // the default profile, not signed in
    // The default profile is loaded when the call returns, so no frames are needed.
    ASSERT_TRUE(profile->IsProfileLoaded());
    profile->SaveProfile(SaveMode::All);
    profile->AddItemToInventory(4, 1);
    backend->Flush();
    // Nobody is signed in, so there is no account node to look at; reading the whole users tree
    // catches a write under any id.
    EXPECT_FALSE(backend->Core().Db().Read(services::Caller::Operator(), "users")->Exists());

    profile = ReplaceProfile(profile);
    SignUp(*profile, "early");  // signed in, not loaded
    profile->SaveProfile(SaveMode::All);
    // SetSquadHero saves on its own, so this checks that such built-in saves are held back before
    // a load, just like the explicit one above.
    profile->SetSquadHero(0, 5);
    EXPECT_TRUE(Stored(*profile).is_null());
}

TEST_F(ProfileStorageTest, BalanceIsReplacedLiveAndDailyRewardsAreRead) {
    OperatorWrite("dailyRewards", R"({"items":[{"itemID":4,"amount":2},{"itemID":999,"amount":100}]})");
    PlayerProfile* profile = MakeProfile();
    // MakeProfile waits only for the database and the balance, so the daily rewards need a wait of
    // their own.
    ASSERT_TRUE(WaitFor([&] { return profile->IsDailyRewardsLoaded() && profile->IsBalanceLoaded(); }));
    ASSERT_TRUE(profile->DailyRewardsData().items);
    // Item 999 is not in the catalog, yet its entry is kept: the list is read without being
    // checked against known items.
    ASSERT_EQ(profile->DailyRewardsData().items->size(), 2u);
    EXPECT_EQ((*profile->DailyRewardsData().items)[1].amount, 100);
    EXPECT_EQ(profile->Balance().version, 3);
    EXPECT_EQ(profile->UpgradeCostModEpic(), 1.5f);

    // Operators retune a running game: the watch replaces the whole record on the main thread.
    OperatorWrite("balance", R"({"initArenaRating":1200,"upgradeCostModEpic":1.75,"version":4})");
    // Flush waits for the back end but runs no frame, so the notification stays queued in the
    // dispatcher until RunFrame drains it.
    backend->Flush();
    EXPECT_EQ(profile->Balance().version, 3) << "nothing changes before the main thread runs the notification";
    engine->RunFrame(0.016f);
    EXPECT_EQ(profile->Balance().version, 4);
    EXPECT_EQ(profile->Balance().initArenaRating, 1200);
    EXPECT_EQ(profile->UpgradeCostModEpic(), 1.75f);
    EXPECT_EQ(profile->Balance().initialCurrencyCount, 1500) << "a value the record lacks is the seeded one";

    ASSERT_TRUE(backend->Core().Db().Remove(services::Caller::Operator(), "balance"));
    Settle();
    EXPECT_EQ(profile->Balance().initArenaRating, 1000);
    // Version 1 belongs to the seeded balance. Seeing it, and not 4 or the test balance's 3, shows
    // that removing the record drops every value read from it.
    EXPECT_EQ(profile->Balance().version, 1);
}

TEST_F(ProfileStorageTest, ANewAccountUnderABrokenBalanceStartsWithTheSeededCreditsAndStoresItsRating) {
    // Replaces the fixture's balance before the profile exists, so its first read already finds a
    // record with neither credits nor a rating. The 1500 and 1000 below therefore come from the
    // seeded values.
    OperatorWrite("balance", R"({"version":7})");
    engine::PlayerPrefs::SetInt("firstFightDone", 1);
    PlayerProfile* profile = MakeProfile();
    SignUp(*profile, "broken");
    Load(*profile);
    ASSERT_TRUE(profile->IsProfileLoaded());
    EXPECT_EQ(profile->Money(), 1500);
    EXPECT_EQ(profile->ArenaRating(), 1000);
    // Its first save: the services take the seeded rating as the initial one.
    profile->SaveProfile(SaveMode::All);
    // Each poll flushes and reads the node again, with a frame run between polls, so the rating
    // may take several rounds to appear.
    ASSERT_TRUE(WaitFor([&] { return Stored(*profile, "arenaRating") == 1000; })) << Stored(*profile, "arenaRating");
    EXPECT_EQ(Stored(*profile, "currency"), 1500);
}

}  // namespace
}  // namespace profile_testing
