/*
 * Turns each call of the sign-in, game service and analytics interfaces into a request for the
 * service core living in the same process. A method copies its arguments into a lambda,
 * RunOnServiceWorker posts it to the context's service worker, and the returned task ends with the
 * core's value or its error. The context is the shared state: sign-ins store the account session
 * there, local player authentication stores the player token, and later requests read them back.
 * AuthenticateLocalUserAsync therefore has to succeed before GetServerAuthCodeAsync can.
 */
#include "platform/online/embedded/EmbeddedServices.h"

#include <spdlog/spdlog.h>

namespace online::embedded {

namespace {
// Runs `request` on the service worker and completes the task with its result.
template <class T, class Request>
Task<T> RunOnServiceWorker(EmbeddedContext* context, Request request) {
    // Copies of a source complete the same task, so the worker's copy can finish what GetTask
    // hands to the caller below.
    TaskSource<T> source;
    // The lambda is mutable because completing the source changes the captured copy. It runs after
    // this function may have returned, so a request must own its arguments and hold no references
    // to the caller's.
    context->ServiceWorker().Post([source, request = std::move(request)]() mutable {
        auto result = request();
        if (result) {
            source.SetResult(std::move(result).Value());
        } else {
            // The core's error code travels with the message, so a caller can tell a missing
            // sign-in from other failures.
            source.SetError(result.Message(), result.Code());
        }
    });
    return source.GetTask();
}

const char* const NotSignedIn = "The game service is not signed in.";
}  // namespace

// ---- authentication ----

Task<AuthResult> EmbeddedAuth::CreateUserWithEmailAndPasswordAsync(const std::string& email,
                                                                   const std::string& password) {
    // The request captures this plain pointer and does not share ownership, so the context must
    // outlive the requests posted to its worker.
    EmbeddedContext* context = m_context.get();
    return RunOnServiceWorker<AuthResult>(context, [context, email, password]() -> services::Result<AuthResult> {
        auto session = context->Core().Accounts().CreateAccount(email, password);
        if (!session) {
            return session.GetStatus();
        }
        // The session is stored before the result is returned, and RunOnServiceWorker completes
        // the task only after that. Code that continues from the task therefore finds the new
        // account already set in the context.
        context->SetSession(session.Value());
        return AuthResult{session->uid};
    });
}

Task<AuthResult> EmbeddedAuth::SignInWithEmailAndPasswordAsync(const std::string& email, const std::string& password) {
    EmbeddedContext* context = m_context.get();
    return RunOnServiceWorker<AuthResult>(context, [context, email, password]() -> services::Result<AuthResult> {
        auto session = context->Core().Accounts().SignIn(email, password);
        // A failed sign-in returns before SetSession, so whatever session the context held stays
        // as it was.
        if (!session) {
            return session.GetStatus();
        }
        context->SetSession(session.Value());
        return AuthResult{session->uid};
    });
}

Task<AuthResult> EmbeddedAuth::SignInWithCredentialAsync(const Credential& credential) {
    EmbeddedContext* context = m_context.get();
    // Only the server auth code is needed, so the request copies that one string and not the whole
    // credential.
    const std::string code = credential.serverAuthCode;
    return RunOnServiceWorker<AuthResult>(context, [context, code]() -> services::Result<AuthResult> {
        // The code is exchanged for an account session; from here on the steps match the e-mail
        // sign-in.
        auto session = context->Core().Accounts().SignInWithServerAuthCode(code);
        if (!session) {
            return session.GetStatus();
        }
        context->SetSession(session.Value());
        return AuthResult{session->uid};
    });
}

// Works directly on the calling thread, without the worker and without a task to wait for, so the
// session is cleared when this returns.
void EmbeddedAuth::SignOut() {
    m_context->ClearSession();
}

// ---- game service ----

Task<LocalPlayer> EmbeddedGameService::AuthenticateLocalUserAsync() {
    EmbeddedContext* context = m_context.get();
    return RunOnServiceWorker<LocalPlayer>(context, [context]() -> services::Result<LocalPlayer> {
        // The local player is identified by the context's device key and device id, so no input
        // from the user takes part.
        auto player = context->Core().Games().SignInLocalPlayer(context->DeviceKey(), context->DeviceId());
        if (!player) {
            return player.GetStatus();
        }
        // The other game service requests pass this token to the core, so it has to be stored
        // before the task reports success.
        context->SetPlayerToken(player->token);
        return LocalPlayer{player->playerId, player->displayName};
    });
}

Task<std::string> EmbeddedGameService::GetServerAuthCodeAsync() {
    EmbeddedContext* context = m_context.get();
    return RunOnServiceWorker<std::string>(context, [context]() -> services::Result<std::string> {
        // The token is read once into a local, so the value tested for emptiness is the same one
        // passed to the core even if the context changes in between.
        const std::string token = context->PlayerToken();
        if (token.empty()) {
            return services::Status::Error(services::ErrorCode::Unauthenticated, NotSignedIn);
        }
        return context->Core().Games().GetServerAuthCode(token);
    });
}

// Like the other player requests, this reads the player token when it runs on the worker, not when
// it is queued. An authentication that completes in between is therefore taken into account.
Task<std::vector<AchievementState>> EmbeddedGameService::LoadAchievementsAsync() {
    EmbeddedContext* context = m_context.get();
    return RunOnServiceWorker<std::vector<AchievementState>>(
        context, [context] { return context->Core().Games().AchievementStates(context->PlayerToken()); });
}

Task<std::vector<AchievementDescription>> EmbeddedGameService::LoadAchievementDescriptionsAsync() {
    EmbeddedContext* context = m_context.get();
    return RunOnServiceWorker<std::vector<AchievementDescription>>(
        context, [context]() -> services::Result<std::vector<AchievementDescription>> {
            // Definitions do not depend on a player, so no token is passed. The lambda's declared
            // return type makes it yield a Result, which RunOnServiceWorker tests and unpacks.
            return context->Core().Games().AchievementDefinitions();
        });
}

Task<AchievementState> EmbeddedGameService::UnlockAchievementAsync(const std::string& id) {
    EmbeddedContext* context = m_context.get();
    return RunOnServiceWorker<AchievementState>(
        context, [context, id] { return context->Core().Games().Unlock(context->PlayerToken(), id); });
}

Task<AchievementState> EmbeddedGameService::IncrementAchievementAsync(const std::string& id, int steps) {
    EmbeddedContext* context = m_context.get();
    return RunOnServiceWorker<AchievementState>(
        context, [context, id, steps] { return context->Core().Games().Increment(context->PlayerToken(), id, steps); });
}

// Hands the core a step count to reach through SetSteps, while IncrementAchievementAsync hands it
// steps to add.
Task<AchievementState> EmbeddedGameService::SetStepsAtLeastAsync(const std::string& id, int steps) {
    EmbeddedContext* context = m_context.get();
    return RunOnServiceWorker<AchievementState>(
        context, [context, id, steps] { return context->Core().Games().SetSteps(context->PlayerToken(), id, steps); });
}

Task<bool> EmbeddedGameService::ReportScoreAsync(const std::string& leaderboardId, std::int64_t score) {
    EmbeddedContext* context = m_context.get();
    return RunOnServiceWorker<bool>(context, [context, leaderboardId, score] {
        return context->Core().Games().SubmitScore(context->PlayerToken(), leaderboardId, score);
    });
}

// Needs no player token, unlike the player-centred variant below, which has to know whose rank to
// centre on.
Task<std::vector<LeaderboardEntry>> EmbeddedGameService::LoadTopScoresAsync(const std::string& leaderboardId,
                                                                            std::size_t count) {
    EmbeddedContext* context = m_context.get();
    return RunOnServiceWorker<std::vector<LeaderboardEntry>>(
        context, [context, leaderboardId, count] { return context->Core().Games().TopScores(leaderboardId, count); });
}

Task<PlayerRanking> EmbeddedGameService::LoadPlayerCenteredScoresAsync(const std::string& leaderboardId,
                                                                       std::size_t neighbours) {
    EmbeddedContext* context = m_context.get();
    return RunOnServiceWorker<PlayerRanking>(context, [context, leaderboardId, neighbours] {
        return context->Core().Games().PlayerCentered(context->PlayerToken(), leaderboardId, neighbours);
    });
}

// ---- analytics ----

Task<Unit> EmbeddedAnalytics::LogEvent(std::string_view event, const nlohmann::json& parameters) {
    EmbeddedContext* context = m_context.get();
    return RunOnServiceWorker<Unit>(
        context, [context, name = std::string(event), parameters]() -> services::Result<Unit> {
            services::Status status = context->Core().Events().LogEvent(context->CurrentCaller(), name, parameters);
            // A refusal is logged here as well as returned, so it leaves a trace even when the
            // caller ignores the task.
            if (!status) {
                spdlog::error("analytics event {} refused: {}", name, status.Message());
                return status;
            }
            return Unit{};
        });
}

}  // namespace online::embedded
