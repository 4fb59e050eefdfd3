// The login streak in the device's local calendar, the daily reward claims
// and the one-time social rewards.

#include <cstdlib>
#include <ctime>

#include "tests/profile/ProfileFixture.h"

namespace profile_testing {
namespace {

// Three hours east of UTC, without daylight saving, written as a POSIX rule
// so no time zone database is needed.
constexpr const char* TestZone = "TST-3";
constexpr std::int64_t ZoneOffsetMs = 3 * 3'600'000;

class RetentionTest : public ProfileTest {
protected:
    void SetUp() override {
        const char* zone = std::getenv("TZ");
        m_oldZone = zone ? std::optional<std::string>(zone) : std::nullopt;
        setenv("TZ", TestZone, 1);
        tzset();
        ProfileTest::SetUp();
        OperatorWrite("dailyRewards", R"({"items":[{"itemID":4,"amount":2},{"itemID":900,"amount":100},
            {"itemID":4,"amount":3},{"itemID":900,"amount":200},{"itemID":7,"amount":1},
            {"itemID":900,"amount":300},{"itemID":900,"amount":500}]})");
    }
    void TearDown() override {
        ProfileTest::TearDown();
        if (m_oldZone) {
            setenv("TZ", m_oldZone->c_str(), 1);
        } else {
            unsetenv("TZ");
        }
        tzset();
    }

    // Milliseconds since the epoch of a local time in the test zone (day of March 2024).
    static std::int64_t LocalMs(int day, int hour, int minute) {
        std::tm fields{};
        fields.tm_year = 2024 - 1900;
        fields.tm_mon = 2;
        fields.tm_mday = day;
        fields.tm_hour = hour;
        fields.tm_min = minute;
        return std::int64_t{timegm(&fields)} * 1000 - ZoneOffsetMs;
    }

    // Signs a new account in with `stored` as its node, loads it with the
    // clock at `nowMs` and goes online; returns once the new login time is in.
    void LogInAt(PlayerProfile& profile, const std::string& name, const std::string& stored, std::int64_t nowMs) {
        SignUp(profile, name);
        OperatorWrite("users/" + profile.UserId(), stored);
        clock->Set(nowMs);
        Load(profile);
        ASSERT_TRUE(profile.IsProfileLoaded());
        ASSERT_TRUE(WaitFor([&] { return profile.IsDailyRewardsLoaded(); }));
        profile.SetOnline();
        ASSERT_TRUE(WaitFor([&] { return profile.IsRetentionDataLoaded() && profile.LastLoginTime() == nowMs; }));
        Settle();
    }

private:
    std::optional<std::string> m_oldZone;
};

TEST_F(RetentionTest, TheStreakFollowsTheLocalCalendarAndTheDaysBetweenLogins) {
    const struct {
        const char* what;
        std::int64_t previous;  // 0: never recorded (a new account)
        std::int64_t now;
        int streak;
        int expected;
        bool cleared;
    } cases[] = {
        {"21:00 then 08:00 the next day (11 h)", LocalMs(10, 21, 0), LocalMs(11, 8, 0), 2, 3, false},
        {"23:00 then 00:30 the next day (1.5 h)", LocalMs(10, 23, 0), LocalMs(11, 0, 30), 2, 3, false},
        {"09:00 then 10:00 the next day (25 h)", LocalMs(10, 9, 0), LocalMs(11, 10, 0), 2, 0, true},
        {"00:10 then 23:50 the same day", LocalMs(10, 0, 10), LocalMs(10, 23, 50), 2, 2, false},
        {"the last day of a 7-day list", LocalMs(10, 20, 0), LocalMs(11, 9, 0), 6, 7, false},
        {"the day after the list is done", LocalMs(10, 20, 0), LocalMs(11, 9, 0), 7, 0, true},
        {"a new account", 0, LocalMs(11, 9, 0), 0, 0, false},
    };
    PlayerProfile* profile = MakeProfile();
    int account = 0;
    for (const auto& c : cases) {
        std::string stored = R"({"username":"Vega","activeDaysInRow":)" + std::to_string(c.streak) +
                             R"(,"DailyRewardsData":{"claimedSlots":[0,1]})";
        if (c.previous != 0) {
            stored += R"(,"loginTime":)" + std::to_string(c.previous);
        }
        stored += "}";
        LogInAt(*profile, "streak" + std::to_string(account++), stored, c.now);
        EXPECT_EQ(profile->LoginDaysInRow(), c.expected) << c.what;
        EXPECT_EQ(Stored(*profile, "activeDaysInRow"), c.expected) << c.what;
        const std::vector<int> claimed = profile->GetDailyRewardsState().claimedSlots.value_or(std::vector<int>{});
        EXPECT_EQ(claimed, c.cleared ? std::vector<int>{} : std::vector<int>({0, 1})) << c.what;
        EXPECT_EQ(Stored(*profile, "loginTime"), c.now) << c.what;
        profile->Logout();  // the next account's login time is watched alone
    }
}

TEST_F(RetentionTest, AClaimedDayIsAppendedAndSaved) {
    PlayerProfile* profile = MakeProfile();
    LogInAt(*profile, "claimer", R"({"username":"Vega","DailyRewardsData":{"claimedSlots":[0]}})", StartMs);
    profile->DailyRewardClaimed(1);
    EXPECT_EQ(Stored(*profile, "DailyRewardsData"), nlohmann::json::parse(R"({"claimedSlots":[0,1]})"));
}

TEST_F(RetentionTest, EachSocialRewardIsPaidOnce) {
    PlayerProfile* profile = MakeProfile();
    LogInAt(*profile, "social", R"({"username":"Vega","currency":100})", StartMs);
    engine::GameObject* labels[4];
    for (auto& label : labels) {
        label = GetScene().CreateObject("Label");
    }
    profile->SetMenuRewardLabels(labels[0], labels[1], labels[2], labels[3]);
    profile->RefreshMenuRewardsButtons();
    EXPECT_TRUE(labels[0]->ActiveSelf());
    EXPECT_FALSE(labels[1]->ActiveSelf());

    profile->GetFacebookReward();
    Settle();
    EXPECT_EQ(profile->Money(), 1100);
    EXPECT_EQ(Stored(*profile, "currency"), 1100);
    EXPECT_EQ(Stored(*profile, "fbRewardUsed"), true);
    EXPECT_EQ(Stored(*profile, "discordRewardUsed"), false);
    EXPECT_FALSE(labels[0]->ActiveSelf());
    EXPECT_TRUE(labels[1]->ActiveSelf());
    EXPECT_TRUE(labels[2]->ActiveSelf());

    // The second press pays nothing and saves nothing.
    OperatorWrite("users/" + profile->UserId() + "/currency", "7");
    profile->GetFacebookReward();
    Settle();
    EXPECT_EQ(profile->Money(), 1100);
    EXPECT_EQ(Stored(*profile, "currency"), 7);

    profile->GetDiscordReward();
    profile->GetDiscordReward();
    Settle();
    EXPECT_EQ(profile->Money(), 2100);
    EXPECT_EQ(Stored(*profile, "discordRewardUsed"), true);
    EXPECT_TRUE(labels[3]->ActiveSelf());
    auto earned = backend->Core().Events().CountEvents(services::Caller::Operator(), "earn_virtual_currency");
    EXPECT_EQ(earned.Value(), 2);
}

}  // namespace
}  // namespace profile_testing
