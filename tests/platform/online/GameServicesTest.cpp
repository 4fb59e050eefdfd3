/*
 * Checks signing in by password and by a game service's one-time code, then starting the client
 * where no database exists yet. Successful calls go through Await, while calls that must be
 * refused use Wait and then look for the fault. The current user id shows what each attempt did to
 * the session, with an empty id meaning that nobody is signed in.
 */
#include <string>

#include "platform/online/StartEmbeddedBackend.h"
#include "tests/platform/online/OnlineFixture.h"
#include "tests/support/DeviceKeys.h"

namespace online::testing {
namespace {

class GameServicesTest : public BackendTest {};

TEST_F(GameServicesTest, PasswordSignInRightAndWrong) {
    const std::string uid = SignUp("fay");
    backend->Auth().SignOut();
    EXPECT_EQ(backend->Auth().CurrentUserId(), "");

    Task<AuthResult> wrong = backend->Auth().SignInWithEmailAndPasswordAsync("fay@example.com", "wrong horse");
    wrong.Wait();
    EXPECT_TRUE(wrong.IsFaulted());
    EXPECT_FALSE(wrong.Error().empty());
    // A refused sign-in must leave the session as it was, here signed out.
    EXPECT_EQ(backend->Auth().CurrentUserId(), "");

    EXPECT_EQ(Await(backend->Auth().SignInWithEmailAndPasswordAsync("fay@example.com", "correct horse")).userId, uid);
    EXPECT_EQ(backend->Auth().CurrentUserId(), uid);

    // Signing up again is refused even with the right password; it does not turn into a sign-in.
    Task<AuthResult> again = backend->Auth().CreateUserWithEmailAndPasswordAsync("fay@example.com", "correct horse");
    again.Wait();
    EXPECT_TRUE(again.IsFaulted());
}

TEST_F(GameServicesTest, GameServiceCredentialSignsInTheSameAccountEachTime) {
    GameServiceClient& games = backend->Games();
    EXPECT_FALSE(games.IsAuthenticated());
    Task<std::string> early = games.GetServerAuthCodeAsync();
    early.Wait();
    EXPECT_TRUE(early.IsFaulted());

    Await(games.AuthenticateLocalUserAsync());
    EXPECT_TRUE(games.IsAuthenticated());
    const std::string first = Await(backend->Auth().SignInWithCredentialAsync(
                                        Credential::FromServerAuthCode(Await(games.GetServerAuthCodeAsync()))))
                                  .userId;
    // This is a fresh code for the same local player, so it must lead to the account the first
    // code gave.
    const std::string code = Await(games.GetServerAuthCodeAsync());
    EXPECT_EQ(Await(backend->Auth().SignInWithCredentialAsync(Credential::FromServerAuthCode(code))).userId, first);
    // Codes are single use.
    Task<AuthResult> reused = backend->Auth().SignInWithCredentialAsync(Credential::FromServerAuthCode(code));
    reused.Wait();
    EXPECT_TRUE(reused.IsFaulted());
}

TEST_F(GameServicesTest, StartingTheClientCreatesAndSeedsANewDatabase) {
    // The fixture's back end is closed first because this test starts its own. TearDown's later
    // reset of the empty pointer does nothing.
    backend.reset();
    TempDir data;
    auto started =
        StartEmbeddedBackend(data.Path() / "nested", "device-B", TestDeviceKey("device-B"), RepoSeedFolder()).backend;
    ASSERT_NE(started, nullptr);
    EXPECT_EQ(Backend::Default(), started);
    EXPECT_TRUE(std::filesystem::exists(data.Path() / "nested" / "starsquad.db"));
    DataSnapshot balance = Await(started->RootReference().Child("balance").GetValueAsync());
    EXPECT_EQ(balance.Child("initArenaRating").ValueText(), "1000");
    EXPECT_EQ(Await(started->CheckAndFixDependenciesAsync()), DependencyStatus::Available);
    // The default is shared by the whole process, so it is cleared before later tests run.
    // `started` is declared after `data` and so is released before the folder is deleted.
    Backend::SetDefault(nullptr);
}

}  // namespace
}  // namespace online::testing
