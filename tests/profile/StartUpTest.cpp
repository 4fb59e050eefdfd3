// The profile's start-up when the online back end is missing, and its retry.

#include "tests/profile/ProfileFixture.h"

namespace profile_testing {
namespace {

class StartUpTest : public ProfileTest {};

TEST_F(StartUpTest, AMissingBackEndIsReportedAndARetryTakesTheOneOpenedSince) {
    online::Backend::SetDefault(nullptr);
    engine::GameObject* object = GetScene().CreateObject("PlayerProfile");
    PlayerProfile* profile = object->AddComponent<PlayerProfile>();
    Frames(3, 0.016f);
    EXPECT_FALSE(profile->IsDBLoaded());
    EXPECT_EQ(profile->BackendProblem(), "There is no online back end.");

    online::Backend::SetDefault(backend);
    profile->RetryBackend();
    ASSERT_TRUE(WaitFor([&] { return profile->IsDBLoaded() && profile->IsBalanceLoaded(); }));
    EXPECT_EQ(profile->BackendProblem(), "");
    EXPECT_EQ(profile->Balance().initialCurrencyCount, 1500);
}

}  // namespace
}  // namespace profile_testing
