// Squad presets as stored in the preferences: read back whatever the file
// holds, and load without heroes the player does not have.

#include <gmock/gmock.h>

#include "screens/SquadPresets.h"

namespace {

TEST(SquadPresets, StoredTextReadsBackAsPositionsWithBadEntriesEmptied) {
    struct Case {
        std::string stored;
        std::vector<int> ids;
    };
    const Case cases[] = {
        {"", {}},
        {"0,2,1", {0, 2, 1}},
        {"0,-1,1", {0, -1, 1}},
        {"4,x,2", {4, -1, 2}},          // an edited file
        {"3abc,5", {-1, 5}},            // trailing garbage is no id
        {"1,2,3,4,5", {1, 2, 3}},       // never more than a squad
        {"99999999999999,1", {-1, 1}},  // out of range
    };
    for (const Case& c : cases) {
        EXPECT_EQ(SquadPresets::Parse(c.stored), c.ids) << c.stored;
    }
    EXPECT_EQ(SquadPresets::Parse(SquadPresets::Format({7, -1, 3})), (std::vector<int>{7, -1, 3}));
}

TEST(SquadPresets, AHeroThePlayerDoesNotHaveLoadsAsAnEmptyPosition) {
    const auto owned = [](int id) { return id == 0 || id == 2; };
    EXPECT_EQ(SquadPresets::Usable({0, 5, 2}, owned), (std::vector<int>{0, -1, 2}));
    EXPECT_EQ(SquadPresets::Name(0, {"Dax Orrin", "K-7"}), "1: Dax, K-7");
    EXPECT_EQ(SquadPresets::Name(2, {}), "3: empty");
}

}  // namespace
