/*
 * Declares three thin adapters that answer the game's online interfaces from one shared
 * EmbeddedContext. Calls that need the core return a task, while the current user id, the
 * authentication check and sign-out act on the context directly. Since the adapters keep no state
 * of their own, what one stores in the context is visible to the others built on the same one.
 */
#pragma once
// Authentication, game service and analytics of the in-process service core.

#include <memory>

#include "platform/online/AnalyticsClient.h"
#include "platform/online/AuthService.h"
#include "platform/online/GameServiceClient.h"
#include "platform/online/embedded/EmbeddedContext.h"

namespace online::embedded {

class EmbeddedAuth final : public AuthService {
public:
    explicit EmbeddedAuth(std::shared_ptr<EmbeddedContext> context) : m_context(std::move(context)) {}

    Task<AuthResult> CreateUserWithEmailAndPasswordAsync(const std::string& email,
                                                         const std::string& password) override;
    Task<AuthResult> SignInWithEmailAndPasswordAsync(const std::string& email, const std::string& password) override;
    Task<AuthResult> SignInWithCredentialAsync(const Credential& credential) override;
    void SignOut() override;
    // Answers from the context's session without a task, so it can be asked at any moment, also
    // while a sign-in is still running.
    std::string CurrentUserId() const override { return m_context->CurrentUserId(); }

private:
    // Shared with the other adapters. The session set by a sign-in here is the one the analytics
    // requests are made under.
    std::shared_ptr<EmbeddedContext> m_context;
};

class EmbeddedGameService final : public GameServiceClient {
public:
    explicit EmbeddedGameService(std::shared_ptr<EmbeddedContext> context) : m_context(std::move(context)) {}

    Task<LocalPlayer> AuthenticateLocalUserAsync() override;
    // Judged by the stored player token alone. The account session behind EmbeddedAuth is
    // separate, so being authenticated here does not mean that an account is signed in.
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
    // Holds the player token and gives access to the core and its worker.
    std::shared_ptr<EmbeddedContext> m_context;
};

class EmbeddedAnalytics final : public AnalyticsClient {
public:
    explicit EmbeddedAnalytics(std::shared_ptr<EmbeddedContext> context) : m_context(std::move(context)) {}
    // The event name may be a temporary view; it is copied before the call returns.
    Task<Unit> LogEvent(std::string_view event, const nlohmann::json& parameters) override;

private:
    std::shared_ptr<EmbeddedContext> m_context;
};

}  // namespace online::embedded
