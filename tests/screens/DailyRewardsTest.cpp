// The daily rewards calendar: which days can be claimed for a run of login
// days, credit and item rewards, and the screen closing after the last one.

#include <ctime>

#include "screens/DailyRewardSlot.h"
#include "screens/DailyRewardsScreen.h"
#include "tests/screens/ScreenFixture.h"

namespace {

using namespace screens_testing;

class DailyRewardsTest : public ScreenTest {
protected:
    DailyRewardsScreen* Calendar() { return Screen<DailyRewardsScreen>(game->Screens().m_dailyRewardsScreen); }
    DailyRewardSlot* Day(int index) { return Cells<DailyRewardSlot>(Calendar()->Slots()).at(index); }
    bool Claimable(int index) {
        return Day(index)->GetGameObject().GetComponent<engine::Button>()->interactable &&
               Day(index)->m_frame->ActiveSelf();
    }
};

TEST_F(DailyRewardsTest, DayNCanBeClaimedFromARunOfNDaysAndTheScreenClosesAfterTheLastOpenDay) {
    LoadAccount(R"({"username":"Vega","currency":100,"activeDaysInRow":3,"DailyRewardsData":{"claimedSlots":[0,1]}})");
    game->OpenDailyRewards();
    ASSERT_EQ(Calendar()->Slots().size(), 4u);
    EXPECT_FALSE(Claimable(0));
    EXPECT_TRUE(Day(0)->m_checkMark->ActiveSelf());
    EXPECT_TRUE(Claimable(2));
    EXPECT_TRUE(Claimable(3));
    EXPECT_EQ(Day(3)->m_dayLabel->text, "Day 4");

    Day(2)->ShowDescription();  // 30 resources
    EXPECT_EQ(profile->GetInventoryItemCount(Resource), 30);
    EXPECT_TRUE(game->Screens().IsDailyRewardsOpened());
    EXPECT_TRUE(Day(2)->m_checkMark->ActiveSelf());
    EXPECT_FALSE(Claimable(2));

    game->CloseDailyRewards();
    game->OpenDailyRewards();
    Day(3)->ShowDescription();  // 700 credits, the last open day
    EXPECT_EQ(profile->Money(), 800);
    EXPECT_FALSE(game->Screens().IsDailyRewardsOpened());
    Settle();
    EXPECT_EQ(Stored(*profile, "currency"), 800);
    EXPECT_EQ(Stored(*profile, "DailyRewardsData"), nlohmann::json::parse(R"({"claimedSlots":[0,1,2,3]})"));
}

TEST_F(DailyRewardsTest, OnArrivalTheCalendarOffersTheRunAfterTodaysLogin) {
    // Noon today; the last login was at 16:00 yesterday, and day 2 of the run is claimed.
    std::tm noon{};
    noon.tm_year = 2024 - 1900;
    noon.tm_mon = 2;
    noon.tm_mday = 11;
    noon.tm_hour = 12;
    noon.tm_isdst = -1;
    const std::int64_t now = std::int64_t{std::mktime(&noon)} * 1000;
    clock->Set(now);
    LoadAccount(R"({"username":"Vega","activeDaysInRow":1,"DailyRewardsData":{"claimedSlots":[0,1]},"loginTime":)" +
                std::to_string(now - std::int64_t{20} * 3'600'000) + "}");
    profile->SetOnline();
    game->OpenDailyRewards();  // shown while today's login is still being recorded
    for (int day = 0; day < 4; ++day) {
        EXPECT_FALSE(Claimable(day)) << day;
    }
    ASSERT_TRUE(WaitFor([&] { return !profile->IsLoginBeingRecorded(); }));
    Settle();
    EXPECT_EQ(profile->LoginDaysInRow(), 2);
    EXPECT_TRUE(Claimable(2));
    EXPECT_FALSE(Claimable(3));
}

TEST_F(DailyRewardsTest, AFirstLoginOffersOnlyDayOneAndDaysBeyondTheRunCannotBeClaimed) {
    LoadAccount(R"({"username":"Vega","currency":0,"activeDaysInRow":0})");
    game->OpenDailyRewards();
    EXPECT_TRUE(Claimable(0));
    for (int day = 1; day < 4; ++day) {
        EXPECT_FALSE(Claimable(day)) << day;
    }
    Day(1)->ShowDescription();  // a tap that arrives anyway pays nothing
    EXPECT_EQ(profile->Money(), 0);
    Day(0)->ShowDescription();  // two implants
    EXPECT_EQ(profile->GetInventoryItemCount(Implant), 2);
    EXPECT_FALSE(game->Screens().IsDailyRewardsOpened());
}

}  // namespace
