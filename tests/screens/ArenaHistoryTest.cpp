// The arena screen's lines of the player's last fights.

#include <gtest/gtest.h>

#include "screens/ArenaScreen.h"

namespace {

TEST(ArenaHistory, EachFightReadsAsWhoWhenAndTheResult) {
    constexpr std::int64_t Now = 1'700'000'000'000;
    constexpr std::int64_t Minute = 60'000;
    constexpr std::int64_t Hour = 60 * Minute;
    constexpr std::int64_t Day = 24 * Hour;
    const struct {
        online::ArenaFightRecord fight;
        const char* line;
    } cases[] = {
        {{"k", "me", "vex", true, true, 15, Now - 10'000, "Vex"}, "ATTACK on Vex, just now: WON +15"},
        {{"k", "ann", "me", false, false, -12, Now - 5 * Minute, "Ann"}, "DEFENCE against Ann, 5 min ago: LOST -12"},
        {{"k", "ann", "me", false, true, 9, Now - 3 * Hour, "Ann"}, "DEFENCE against Ann, 3 h ago: WON +9"},
        {{"k", "me", "x", true, false, -20, Now - 3 * Day, ""}, "ATTACK on a commander, 3 days ago: LOST -20"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ArenaScreen::HistoryLine(c.fight, Now), c.line);
    }
}

}  // namespace
