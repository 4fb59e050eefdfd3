/*
 * Exercises the changes a player makes to a loaded profile (inventory, squad, level results,
 * heroes, money) and compares the object in memory with what the back end holds afterwards. Tests
 * start from a new account that has been signed up and loaded, because a profile without both
 * steps saves nothing. They then call one operation and read the account's node through Stored,
 * which flushes pending writes before it reads. Some operations save by themselves and others
 * leave that to the caller, and the tests pin down which is which.
 */
#include <string>
#include <vector>

#include "tests/profile/ProfileFixture.h"

namespace profile_testing {
namespace {

// Keeps the cell order, so a comparison with the result also checks where units were placed. The
// item list must exist, since it is dereferenced unchecked.
std::vector<std::pair<int, int>> CellsOf(PlayerProfile& profile) {
    std::vector<std::pair<int, int>> cells;
    for (const InventoryCell& cell : *profile.InventoryData().items) {
        cells.emplace_back(cell.itemID, cell.amount);
    }
    return cells;
}

class ProfileOperationsTest : public ProfileTest {
protected:
    // A signed-in profile with a freshly loaded new account.
    PlayerProfile* SignedInProfile(const std::string& name) {
        // The order is fixed: MakeProfile waits for the balance that supplies a new account's
        // starting values, SignUp gives the account whose node is used, and Load reads that node.
        PlayerProfile* profile = MakeProfile();
        SignUp(*profile, name);
        Load(*profile);
        // Load also stops waiting when the sign-in is refused, so this tells a loaded profile from
        // a refused one. It is an EXPECT because a gtest ASSERT cannot be used in a function that
        // returns a value.
        EXPECT_TRUE(profile->IsProfileLoaded());
        return profile;
    }
};

TEST_F(ProfileOperationsTest, InventoryStacks) {
    using Cells = std::vector<std::pair<int, int>>;
    // In the first case 5 units meet a cell of 8: 2 fill it to 10 and the other 3 open a new cell.
    // In the fourth, removing 4 empties the cell of 2, which disappears, and takes 2 from the cell
    // of 5, leaving 3.
    const struct {
        const char* name;
        Cells before;
        int add;     // units of item 4 (stack size 10) to add, or
        int remove;  // to remove
        Cells after;
        int count;
    } cases[] = {
        {"tops up then opens a cell", {{4, 8}}, 5, 0, {{4, 10}, {4, 3}}, 13},
        {"fills the first cell with room", {{4, 10}, {4, 6}}, 3, 0, {{4, 10}, {4, 9}}, 19},
        {"other items are left alone", {{7, 1}, {4, 2}}, 9, 0, {{7, 1}, {4, 10}, {4, 1}}, 11},
        {"empties cells in order", {{4, 2}, {4, 5}}, 0, 4, {{4, 3}}, 3},
        {"removing more than held empties every cell", {{4, 2}, {7, 1}, {4, 5}}, 0, 9, {{7, 1}}, 0},
    };
    PlayerProfile* profile = SignedInProfile("stacker");
    for (const auto& c : cases) {
        // Starting each case from a new list lets all of them share one account without leftovers
        // from the case before.
        profile->InventoryData().items.emplace();
        for (const auto& [id, amount] : c.before) {
            profile->InventoryData().items->push_back({id, amount});
        }
        if (c.add > 0) {
            profile->AddItemToInventory(4, c.add);
        } else {
            profile->RemoveItemFromInventory(4, c.remove);
        }
        EXPECT_EQ(CellsOf(*profile), c.after) << c.name;
        EXPECT_EQ(profile->GetInventoryItemCount(4), c.count) << c.name;
        // Both operations always save the inventory.
        EXPECT_EQ(Stored(*profile, "InventoryData"), nlohmann::json(ToJson(profile->InventoryData()))) << c.name;
    }
    // A new cell is not split by the stack size.
    profile->InventoryData().items.emplace();
    // Item 7 has a stack size of 1, yet all five units land in one cell.
    profile->AddItemToInventory(7, 5);
    EXPECT_EQ(CellsOf(*profile), (Cells{{7, 5}}));
}

TEST_F(ProfileOperationsTest, SquadCells) {
    // A cell inside the list is replaced, and a cell equal to the list's size is appended, which
    // also covers the empty squad. Hero 7 is not in the catalog, so the setter accepts ids the
    // catalog lacks.
    const struct {
        std::vector<int> before;
        int cell;
        std::vector<int> after;
    } cases[] = {
        {{0, 2, 1}, 1, {0, 7, 1}},
        {{0, 2, 1}, 3, {0, 2, 1, 7}},
        {{}, 0, {7}},
    };
    PlayerProfile* profile = SignedInProfile("captain");
    for (const auto& c : cases) {
        profile->SquadData().squadHeroes = c.before;
        profile->SetSquadHero(c.cell, 7);
        EXPECT_EQ(profile->SquadHeroes(), c.after);
        EXPECT_EQ(Stored(*profile, "SquadData")["squadHeroes"], nlohmann::json(c.after));
    }
    // The last case left {7}; -1 overwrites that entry and the cell itself stays in the list.
    profile->SetSquadHero(0, -1);
    EXPECT_EQ(profile->SquadHeroes()[0], -1);
}

TEST_F(ProfileOperationsTest, LevelResultsKeepTheFewestTurnsAndSaveOnlyChanges) {
    PlayerProfile* profile = SignedInProfile("winner");
    profile->LevelCompleted(1, 2, 5);
    EXPECT_EQ(profile->GetLevelBestResult(1, 2), 5);
    EXPECT_EQ(Stored(*profile, "LevelsData"),
              nlohmann::json::parse(R"({"levelsInfo":[{"locationID":1,"levelNumber":2,"bestResult":5}]})"));
    EXPECT_FALSE(Stored(*profile, "LocationsData").is_null()) << "a level result saves the location counts too";

    // A slower win changes nothing and writes nothing.
    OperatorWrite("users/" + profile->UserId() + "/LevelsData", R"({"marker":1})");
    // The operator's marker replaced the stored node behind the profile's back, so it survives
    // only if this call saves nothing.
    profile->LevelCompleted(1, 2, 7);
    EXPECT_EQ(profile->GetLevelBestResult(1, 2), 5);
    EXPECT_EQ(Stored(*profile, "LevelsData"), nlohmann::json::parse(R"({"marker":1})"));

    // Fewer turns than the 5 on record count as a change, so the whole record is written and
    // replaces the marker.
    profile->LevelCompleted(1, 2, 4);
    EXPECT_EQ(profile->GetLevelBestResult(1, 2), 4);
    EXPECT_EQ(Stored(*profile, "LevelsData")["levelsInfo"][0]["bestResult"], 4);
    // A level that was never completed reads as 0, so 0 means no result and not a win in zero
    // turns.
    EXPECT_EQ(profile->GetLevelBestResult(2, 0), 0);

    // Stars keep the most of any win, independently of the turns, and a
    // record without them (as stored before they were kept) reads as none.
    EXPECT_EQ(profile->GetLevelBestStars(1, 2), 0);
    // Nine turns are worse than the best of 4, but three stars beat none, so the record is saved
    // with only the stars changed. The call with 3 turns and 1 star below is the reverse.
    profile->LevelCompleted(1, 2, 9, 3);
    EXPECT_EQ(profile->GetLevelBestStars(1, 2), 3);
    EXPECT_EQ(profile->GetLevelBestResult(1, 2), 4);
    EXPECT_EQ(Stored(*profile, "LevelsData")["levelsInfo"][0]["bestStars"], 3);
    profile->LevelCompleted(1, 2, 3, 1);
    EXPECT_EQ(profile->GetLevelBestStars(1, 2), 3);
    EXPECT_EQ(profile->GetLevelBestResult(1, 2), 3);
}

TEST_F(ProfileOperationsTest, HeroRecords) {
    PlayerProfile* profile = SignedInProfile("keeper");
    // Asking for a hero without a record creates one, with a skill level of 1 for each of the
    // catalog hero's skills: four for hero 2.
    const std::shared_ptr<HeroData> hero = profile->GetHeroData(2);
    EXPECT_EQ(hero->ID, 2);
    EXPECT_EQ(hero->Level, 1);
    EXPECT_EQ(hero->Experience, 0);
    EXPECT_TRUE(hero->Locked);
    EXPECT_EQ(hero->SkillLevels, (std::vector<int>{1, 1, 1, 1}));
    ASSERT_TRUE(hero->m_equippedItems);
    EXPECT_TRUE(hero->m_equippedItems->empty());
    // A second request returns the same shared record and adds no duplicate.
    EXPECT_EQ(profile->GetHeroData(2), hero);
    EXPECT_EQ(profile->GetHeroesData().heroesData->size(), 1u);

    // Saving a hero's state copies its progress, not its lock or skill levels.
    HeroData changed = *hero;
    changed.Level = 4;
    changed.Experience = 17;
    changed.UpgradeLevel = 2;
    changed.Locked = false;
    changed.SkillLevels = {9};
    changed.m_equippedItems = std::vector<int>{4};
    profile->SaveHeroState(changed);
    // The record is updated in place, so the pointer taken earlier sees the new progress.
    EXPECT_EQ(hero->Level, 4);
    EXPECT_EQ(hero->Experience, 17);
    EXPECT_EQ(hero->UpgradeLevel, 2);
    EXPECT_EQ(hero->EquippedItems(), (std::vector<int>{4}));
    EXPECT_TRUE(hero->Locked);
    EXPECT_EQ(hero->SkillLevels.size(), 4u);

    // A state without a record becomes a new locked record.
    HeroData stranger;
    stranger.ID = 5;
    stranger.Level = 3;
    profile->SaveHeroState(stranger);
    const std::shared_ptr<HeroData> added = profile->GetHeroData(5);
    EXPECT_EQ(added->Level, 3);
    EXPECT_TRUE(added->Locked);
    EXPECT_EQ(added->SkillLevels, (std::vector<int>{1, 1, 1}));

    profile->UnlockHero(1);  // no record yet: a new unlocked one
    EXPECT_FALSE(profile->GetHeroData(1)->Locked);
    profile->UnlockHero(2);
    EXPECT_FALSE(hero->Locked);
    profile->SaveProfile(SaveMode::Heroes);
    // The three records are heroes 2, 5 and 1, each created by a different call above.
    EXPECT_EQ(Stored(*profile, "HeroesData")["heroesData"].size(), 3u);
}

TEST_F(ProfileOperationsTest, UnlockingAHeroFromTheFourthOnTellsTheGameService) {
    ASSERT_TRUE(backend->Core().Games().DefineAchievement({"achievement_team_building", "Team building", "", 0}, 0));
    PlayerProfile* profile = SignedInProfile("builder");
    online::GameServiceClient& games = backend->Games();
    games.AuthenticateLocalUserAsync().Wait();
    // Waits for the answer before reading it, and treats an empty list as not unlocked so that the
    // first element is not read from nothing.
    auto unlocked = [&] {
        auto states = games.LoadAchievementsAsync();
        states.Wait();
        return !states.Result().empty() && states.Result()[0].completed;
    };
    profile->GetHeroData(1);
    profile->UnlockHero(1);
    // Without the flush, a request still on its way could make the check below pass too early.
    backend->Flush();
    EXPECT_FALSE(unlocked());
    profile->GetHeroData(5);
    profile->UnlockHero(5);
    backend->Flush();
    EXPECT_TRUE(unlocked());
}

TEST_F(ProfileOperationsTest, WritingMoneyShowsItAddingDoesNot) {
    PlayerProfile* profile = SignedInProfile("banker");
    engine::GameObject* labelObject = GetScene().CreateObject("MoneyLabel");
    engine::Text* label = labelObject->AddComponent<engine::Text>();
    profile->SetMoneyLabel(label);
    profile->SetMoney(2500);
    EXPECT_EQ(label->text, "2500");
    // The balance becomes 2600 while the label keeps 2500 until it is refreshed explicitly.
    profile->AddMoney(100);
    EXPECT_EQ(profile->Money(), 2600);
    EXPECT_EQ(label->text, "2500");
    profile->RefreshMoneyLabel();
    EXPECT_EQ(label->text, "2600");
    // Neither saves: the caller does.
    EXPECT_TRUE(Stored(*profile, "currency").is_null());
    profile->SaveProfile(SaveMode::Money);
    EXPECT_EQ(Stored(*profile, "currency"), 2600);
}

}  // namespace
}  // namespace profile_testing
