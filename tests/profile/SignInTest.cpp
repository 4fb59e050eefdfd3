// Signing in by e-mail and through the game service, account creation and
// its messages, the login-failure watch and the login screen.

#include "platform/engine/PlayerPrefs.h"
#include "tests/profile/ProfileFixture.h"

namespace profile_testing {
namespace {

class SignInTest : public ProfileTest {
protected:
    // A login screen with its two fields, bound to `profile` by its editor fields.
    void GiveLoginScreen(PlayerProfile& profile) {
        engine::GameObject* screen = GetScene().CreateObject("LoginScreen");
        screen->SetActive(false);
        loginField = GetScene().CreateObject("Email")->AddComponent<engine::InputField>();
        passField = GetScene().CreateObject("Password")->AddComponent<engine::InputField>();
        profile.SetLoginScreen(screen, loginField, passField);
        loginScreen = screen;
    }

    // Presses a login-screen button with these texts and waits for the attempt.
    void Press(PlayerProfile& profile, void (PlayerProfile::*button)(), const std::string& email,
               const std::string& password) {
        loginField->SetText(email);
        passField->SetText(password);
        (profile.*button)();
        ASSERT_TRUE(WaitFor([&] { return !profile.IsSigningIn(); }));
        Frames(2, 0.016f);  // the failure watch reacts on the main thread
    }

    engine::GameObject* loginScreen = nullptr;
    engine::InputField* loginField = nullptr;
    engine::InputField* passField = nullptr;
};

TEST_F(SignInTest, TheLoginScreenReportsEachFailureWithItsOwnMessage) {
    PlayerProfile* profile = MakeProfile();
    GiveLoginScreen(*profile);
    SignUp(*profile, "taken");
    profile->SignOut();

    const struct {
        void (PlayerProfile::*button)();
        std::string email;
        std::string password;
        std::string message;
    } cases[] = {
        {&PlayerProfile::SignUp, "taken@example.com", "another horse", "Account with this email already exists"},
        {&PlayerProfile::SignUp, "new@example.com", "short", "Password should be at least 8 characters."},
        {&PlayerProfile::SignUp, "not-an-address", "correct horse", "The email address is badly formatted."},
        {&PlayerProfile::SignIn, "taken@example.com", "wrong horse", "The password is wrong."},
        {&PlayerProfile::SignIn, "nobody@example.com", "correct horse", "There is no account with this email."},
    };
    for (const auto& c : cases) {
        flow.messages.clear();
        loginScreen->SetActive(false);
        Press(*profile, c.button, c.email, c.password);
        // Each failure shows its own message once (never an earlier one) and reopens the login screen.
        ASSERT_EQ(flow.messages.size(), 1u) << c.email;
        EXPECT_EQ(flow.messages[0].first, "Login error");
        EXPECT_EQ(flow.messages[0].second, c.message) << c.email;
        EXPECT_TRUE(loginScreen->ActiveSelf()) << c.email;
        EXPECT_EQ(flow.closes, 0);
    }

    // After the failures both buttons still work: the right password signs in.
    flow.messages.clear();
    Press(*profile, &PlayerProfile::SignIn, "taken@example.com", "correct horse");
    EXPECT_TRUE(profile->IsSignedIn());
    EXPECT_TRUE(profile->IsSignedInByEmail());
    EXPECT_FALSE(profile->IsNewAccount());
    EXPECT_TRUE(flow.messages.empty());
}

TEST_F(SignInTest, AButtonPressedWhileAnAttemptIsUnderWayDoesNothing) {
    PlayerProfile* profile = MakeProfile();
    GiveLoginScreen(*profile);
    loginField->SetText("first@example.com");
    passField->SetText("correct horse");
    profile->SignUp();
    ASSERT_TRUE(profile->IsSigningIn());
    loginField->SetText("second@example.com");
    profile->SignUp();  // ignored: the first attempt is still under way
    profile->SignIn();
    ASSERT_TRUE(WaitFor([&] { return !profile->IsSigningIn(); }));
    EXPECT_TRUE(profile->IsNewAccount());
    EXPECT_EQ(Stored(*profile), nlohmann::json());  // nothing saved before the load
    auto second = backend->Core().Accounts().SignIn("second@example.com", "correct horse");
    EXPECT_EQ(second.Code(), services::ErrorCode::NotFound);
}

TEST_F(SignInTest, ALogoutEmptiesThePasswordFieldAndKeepsTheNextAccountFromThisOnesSaves) {
    PlayerProfile* profile = MakeProfile();
    GiveLoginScreen(*profile);
    Press(*profile, &PlayerProfile::SignUp, "leaving@example.com", "correct horse");
    ASSERT_TRUE(profile->IsSignedIn()) << profile->LoginError();
    profile->LoadProfile(true);
    profile->SetOnline();
    ASSERT_TRUE(profile->IsProfileLoaded());

    profile->Logout();
    EXPECT_FALSE(profile->IsSignedIn());
    EXPECT_FALSE(profile->IsProfileLoaded());
    EXPECT_FALSE(profile->IsLoginBeingRecorded());
    EXPECT_EQ(passField->GetText(), "");
    EXPECT_EQ(loginField->GetText(), "leaving@example.com");
    // Until the next account is loaded, nothing of this one is written.
    profile->AddMoney(500);
    profile->SaveProfile(SaveMode::Money);
    EXPECT_FALSE(profile->SavesPending());
}

TEST_F(SignInTest, TheStoredEmailIsTriedOnlyWhenItIsLongEnoughAndTheFirstFightIsDone) {
    const struct {
        std::string email;
        int firstFightDone;
        bool tried;
    } cases[] = {
        {"a@b", 1, true},  // 3 characters: tried (and fails: no such account)
        {"ab", 1, false},
        {"first@example.com", 0, false},
        {"", 1, false},
    };
    for (const auto& c : cases) {
        PlayerProfile* profile = MakeProfile();
        auto store = std::make_unique<MemoryCredentials>();
        (*store->values)["email"] = c.email;
        (*store->values)["pass"] = "correct horse";
        profile->UseCredentialStore(std::move(store));
        engine::PlayerPrefs::SetInt("firstFightDone", c.firstFightDone);
        EXPECT_EQ(profile->TrySignIn(), c.tried) << c.email;
        EXPECT_EQ(profile->IsFirstFightDone(), c.firstFightDone == 1) << c.email;
        EXPECT_EQ(profile->IsSigningIn(), c.tried) << c.email;
        ASSERT_TRUE(WaitFor([&] { return !profile->IsSigningIn(); }));
        engine::Object::Destroy(&profile->GetGameObject());
        Frames(1, 0.016f);
    }
}

TEST_F(SignInTest, StoredCredentialsSignInAndTheGameServiceAccountGetsAnEmptyEmail) {
    // A player signs up; the credentials are kept on the device and in the account.
    PlayerProfile* first = MakeProfile();
    auto store = std::make_unique<MemoryCredentials>();
    const auto device = store->values;
    first->UseCredentialStore(std::move(store));
    SignUp(*first, "keeper");
    first->SaveCredentials(false);
    ASSERT_TRUE(WaitFor([&] { return first->AreCredentialsSaved(); }));
    EXPECT_EQ((*device)["email"], "keeper@example.com");
    EXPECT_EQ((*device)["pass"], "correct horse");
    EXPECT_EQ(Stored(*first, "email"), "keeper@example.com");
    const std::string keeper = first->UserId();
    first->SignOut();

    // The next run signs in with them.
    PlayerProfile* second = ReplaceProfile(first);
    auto again = std::make_unique<MemoryCredentials>();
    *again->values = *device;
    second->UseCredentialStore(std::move(again));
    engine::PlayerPrefs::SetInt("firstFightDone", 1);
    ASSERT_TRUE(second->TrySignIn());
    ASSERT_TRUE(WaitFor([&] { return second->IsSignedIn(); }));
    EXPECT_EQ(second->UserId(), keeper);
    second->SignOut();

    // A device without credentials signs in with the game service's credential.
    PlayerProfile* third = ReplaceProfile(second);
    ASSERT_FALSE(third->TrySignIn());
    third->InitGP();
    ASSERT_TRUE(WaitFor([&] { return third->IsGooglePlayConnected() && third->IsAchievementsLoaded(); }));
    EXPECT_FALSE(third->AuthCode().empty());
    third->SignInGP();
    ASSERT_TRUE(WaitFor([&] { return third->IsSignedIn(); }));
    EXPECT_NE(third->UserId(), keeper);
    EXPECT_FALSE(third->IsSignedInByEmail());
    third->SaveCredentials(false);
    ASSERT_TRUE(WaitFor([&] { return third->AreCredentialsSaved(); }));
    EXPECT_EQ(Stored(*third, "email"), "");
}

}  // namespace
}  // namespace profile_testing
