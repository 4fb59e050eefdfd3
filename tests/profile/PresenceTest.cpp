// One device per account: the second device is refused while the first
// holds a live claim, and gets in once the claim is given up, lost with the
// connection or left without a heartbeat.

#include "platform/engine/PlayerPrefs.h"
#include "tests/profile/ProfileFixture.h"

namespace profile_testing {
namespace {

class PresenceTest : public ProfileTest {
protected:
    // A profile on its own client of the services, as on another device.
    PlayerProfile* OnDevice(const std::string& deviceId, std::shared_ptr<online::embedded::EmbeddedBackend>& client) {
        client = SecondDevice(deviceId);
        PlayerProfile* made = MakeProfile(client);
        made->SetDeviceId(deviceId);
        return made;
    }

    // Signs `profile` in with the stored credentials (which starts the failure watch) and loads.
    void SignInAndLoad(PlayerProfile& profile, const std::string& email) {
        auto store = std::make_unique<MemoryCredentials>();
        (*store->values)["email"] = email;
        (*store->values)["pass"] = "correct horse";
        profile.UseCredentialStore(std::move(store));
        engine::PlayerPrefs::SetInt("firstFightDone", 1);
        ASSERT_TRUE(profile.TrySignIn());
        ASSERT_TRUE(WaitFor([&] { return profile.IsSignedIn(); })) << profile.LoginError();
        Load(profile);
    }

    void Drop(PlayerProfile* profile) {
        engine::Object::Destroy(&profile->GetGameObject());
        engine->RunFrame(0.016f);
    }
};

TEST_F(PresenceTest, TheSecondDeviceIsToldAndClosedThreeSecondsLaterWritingNothing) {
    std::shared_ptr<online::embedded::EmbeddedBackend> clientA;
    std::shared_ptr<online::embedded::EmbeddedBackend> clientB;
    PlayerProfile* first = OnDevice("device-A", clientA);
    SignUp(*first, "shared");
    Load(*first);
    first->SetOnline();
    Settle();
    const nlohmann::json claimed = Stored(*first);
    ASSERT_EQ(claimed["online"], true);
    ASSERT_EQ(claimed["deviceId"], "device-A");
    ASSERT_TRUE(claimed.contains("onlineSeen"));

    PlayerProfile* second = OnDevice("device-B", clientB);
    SignInAndLoad(*second, "shared@example.com");
    EXPECT_FALSE(second->IsProfileLoaded());
    Frames(2, 0.016f);
    ASSERT_EQ(flow.messages.size(), 1u);
    EXPECT_EQ(flow.messages[0].first, "Login error");
    EXPECT_EQ(flow.messages[0].second, "Someone is already logged in your account. Game will be closed.");
    // Real time: a paused or slowed game still closes on time.
    engine::Time::SetTimeScale(0.0f);
    Frames(28, 0.1f);
    EXPECT_EQ(flow.closes, 0);
    Frames(3, 0.1f);
    EXPECT_EQ(flow.closes, 1);
    engine::Time::SetTimeScale(1.0f);

    second->OnApplicationPause(true);
    second->SaveProfile(SaveMode::All);
    second->OnApplicationQuit();
    Settle();
    EXPECT_EQ(Stored(*first), claimed);  // the first device keeps its claim
}

TEST_F(PresenceTest, TheSecondDeviceGetsInOnceTheClaimIsGivenUpLostOrStale) {
    enum class Release { Paused, LoggedOut, ConnectionEnded, HeartbeatStale };
    const struct {
        const char* how;
        Release release;
    } cases[] = {
        {"paused", Release::Paused},
        {"logged out", Release::LoggedOut},
        {"connection ended", Release::ConnectionEnded},
        {"heartbeat stale", Release::HeartbeatStale},
    };
    int account = 0;
    for (const auto& c : cases) {
        std::shared_ptr<online::embedded::EmbeddedBackend> clientA;
        std::shared_ptr<online::embedded::EmbeddedBackend> clientB;
        PlayerProfile* first = OnDevice("device-A", clientA);
        const std::string name = "player" + std::to_string(account++);
        SignUp(*first, name);
        const std::string uid = first->UserId();
        Load(*first);
        first->SetOnline();
        Settle();

        switch (c.release) {
            case Release::Paused:
                first->OnApplicationPause(true);
                break;
            case Release::LoggedOut:
                first->Logout();
                break;
            case Release::ConnectionEnded:
                // The game ends without quitting (killed): its client's kept write releases the claim.
                Drop(first);
                first = nullptr;
                clientA.reset();
                break;
            case Release::HeartbeatStale:
                clock->Advance(90'000);
                break;
        }
        Settle();
        PlayerProfile* second = OnDevice("device-B", clientB);
        SignInAndLoad(*second, name + "@example.com");
        EXPECT_TRUE(second->IsProfileLoaded()) << c.how;
        EXPECT_FALSE(second->CloseGameOnError()) << c.how;
        if (c.release == Release::HeartbeatStale) {
            EXPECT_TRUE(logs.Logged("device device-A was last seen 90 s ago; its claim counts as free"));
        }
        second->SetOnline();
        Settle();
        EXPECT_EQ(Stored(*second, "deviceId"), "device-B") << c.how;
        EXPECT_EQ(Stored(*second, "online"), true) << c.how;

        Drop(second);
        if (first != nullptr) {
            Drop(first);
        }
        flow.messages.clear();
    }
}

TEST_F(PresenceTest, TheHeartbeatKeepsTheClaimFreshWhileOnline) {
    std::shared_ptr<online::embedded::EmbeddedBackend> clientA;
    PlayerProfile* first = OnDevice("device-A", clientA);
    SignUp(*first, "beating");
    Load(*first);
    first->SetOnline();
    Settle();
    const std::int64_t seen = Stored(*first, "onlineSeen").get<std::int64_t>();
    clock->Advance(60'000);
    Frames(31, 1.0f);  // past one heartbeat period of real time
    Settle();
    EXPECT_EQ(Stored(*first, "onlineSeen").get<std::int64_t>(), seen + 60'000);

    // Pausing writes the claim off with one last heartbeat; resuming takes it again.
    clock->Advance(1'000);
    first->OnApplicationPause(true);
    Settle();
    EXPECT_EQ(Stored(*first, "online"), false);
    EXPECT_EQ(Stored(*first, "onlineSeen").get<std::int64_t>(), seen + 61'000);
    first->OnApplicationPause(false);
    Settle();
    EXPECT_EQ(Stored(*first, "online"), true);
}

}  // namespace
}  // namespace profile_testing
