/*
 * Declares the clients that put the game's database, sign-in, game service and analytics
 * interfaces on one shared NetworkContext. Operations that need the server return a task, while
 * the user id and the authentication check are answered from what the context has stored. The
 * clients hold no other members, so connection, session and player token are common to those built
 * on the same context.
 */
#pragma once
// The game's service interfaces over a connection to starsquad-server.

#include <memory>

#include "platform/online/AnalyticsClient.h"
#include "platform/online/AuthService.h"
#include "platform/online/DatabaseClient.h"
#include "platform/online/GameServiceClient.h"
#include "platform/online/network/NetworkContext.h"

namespace online::network {

// Reads and writes address the tree by path. Set takes a single DatabaseValue, while SetJson and
// CompareAndSetJson take JSON text.
class NetworkDatabase final : public DatabaseClient {
public:
    explicit NetworkDatabase(std::shared_ptr<NetworkContext> context) : m_context(std::move(context)) {}

    Task<DataSnapshot> Read(const std::string& path) override;
    Task<DataSnapshot> Query(const std::string& path, const ChildQuery& query) override;
    Task<Unit> Set(const std::string& path, const DatabaseValue& value) override;
    Task<Unit> SetJson(const std::string& path, const std::string& jsonText) override;
    Task<Unit> UpdateJson(const std::string& path, const services::ChildWrites& children) override;
    // Returns an id at once instead of a task. Keep it, as it is the only handle by which Unwatch
    // can end the listener.
    ListenerId Watch(const std::string& path, ValueChangedHandler handler) override;
    void Unwatch(ListenerId id) override;
    Task<Unit> OnDisconnectSet(const std::string& path, const DatabaseValue& value) override;
    Task<Unit> CancelOnDisconnect(const std::string& path) override;
    // Takes the expected and the new content together, so comparing and writing form one operation
    // and not a read followed by a set.
    Task<CompareAndSetOutcome> CompareAndSetJson(const std::string& path, const std::string& expectedJson,
                                                 const std::string& newJson) override;

private:
    std::shared_ptr<NetworkContext> m_context;
};

// Signs accounts in and out. The session lives in the context, where it outlasts a dropped
// connection and is resumed on the next one.
class NetworkAuth final : public AuthService {
public:
    explicit NetworkAuth(std::shared_ptr<NetworkContext> context) : m_context(std::move(context)) {}

    Task<AuthResult> CreateUserWithEmailAndPasswordAsync(const std::string& email,
                                                         const std::string& password) override;
    Task<AuthResult> SignInWithEmailAndPasswordAsync(const std::string& email, const std::string& password) override;
    Task<AuthResult> SignInWithCredentialAsync(const Credential& credential) override;
    void SignOut() override;
    // Returns the context's copy under its lock, without a round trip to the server. It is empty
    // when no session is stored.
    std::string CurrentUserId() const override { return m_context->CurrentUserId(); }

private:
    // Takes a prepared request and gives the same AuthResult task as the public sign-in methods.
    Task<AuthResult> StartSession(nlohmann::ordered_json request);
    std::shared_ptr<NetworkContext> m_context;
};

// Serves the local player, who is known by a player token that is separate from the account
// session.
class NetworkGameService final : public GameServiceClient {
public:
    explicit NetworkGameService(std::shared_ptr<NetworkContext> context) : m_context(std::move(context)) {}

    Task<LocalPlayer> AuthenticateLocalUserAsync() override;
    // Looks only at whether a player token is stored, so it can be true while the connection is
    // down. Clearing the account session in the context leaves this token alone.
    bool IsAuthenticated() const override { return !m_context->PlayerToken().empty(); }
    Task<std::string> GetServerAuthCodeAsync() override;
    Task<std::vector<AchievementState>> LoadAchievementsAsync() override;
    Task<std::vector<AchievementDescription>> LoadAchievementDescriptionsAsync() override;
    Task<AchievementState> UnlockAchievementAsync(const std::string& id) override;
    Task<AchievementState> IncrementAchievementAsync(const std::string& id, int steps) override;
    Task<AchievementState> SetStepsAtLeastAsync(const std::string& id, int steps) override;
    Task<bool> ReportScoreAsync(const std::string& leaderboardId, std::int64_t score) override;
    Task<std::vector<LeaderboardEntry>> LoadTopScoresAsync(const std::string& leaderboardId,
                                                           std::size_t count) override;
    Task<PlayerRanking> LoadPlayerCenteredScoresAsync(const std::string& leaderboardId,
                                                      std::size_t neighbours) override;

private:
    // Shared with the other clients; it keeps the player token that IsAuthenticated tests.
    std::shared_ptr<NetworkContext> m_context;
};

class NetworkAnalytics final : public AnalyticsClient {
public:
    explicit NetworkAnalytics(std::shared_ptr<NetworkContext> context) : m_context(std::move(context)) {}
    Task<Unit> LogEvent(std::string_view event, const nlohmann::json& parameters) override;

private:
    // Shared, so events travel over the same connection as the other requests.
    std::shared_ptr<NetworkContext> m_context;
};

}  // namespace online::network
