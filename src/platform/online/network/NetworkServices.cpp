/*
 * Carries sign-in, game-service and analytics calls to the server through the shared
 * NetworkContext, and checks the shape of the answers before they become typed results. Two kinds
 * of state live in the context: the session, set by a successful StartSession, and the player
 * token, set by AuthenticateLocalUserAsync. Calls made for a player read that token when they are
 * called, so authentication has to finish first; a request already made keeps the token it was
 * built with. Handlers and decoders store such state before the task gets its result, so a
 * continuation can rely on it.
 */
#include <spdlog/spdlog.h>

#include "platform/online/network/NetworkCall.h"
#include "platform/online/network/NetworkClients.h"
#include "services/protocol/GameWire.h"

namespace online::network {

namespace {

using Json = nlohmann::ordered_json;
using services::protocol::ServerMessage;

const char* const NotSignedIn = "The game service is not signed in.";

// `fromWire` decodes one entry and returns a Result. The records keep the server's order, and an
// empty array gives an empty list, not an error.
template <class Record, class FromWire>
services::Result<std::vector<Record>> ListFromWire(const Json& wire, FromWire fromWire) {
    if (!wire.is_array()) {
        return services::Status::Error(services::ErrorCode::InvalidArgument, "The server sent no list.");
    }
    std::vector<Record> records;
    for (const Json& entry : wire) {
        auto record = fromWire(entry);
        // The first entry that fails to decode fails the whole list, so callers do not get a
        // partial one that looks complete.
        if (!record) {
            return record.GetStatus();
        }
        records.push_back(std::move(record).Value());
    }
    return records;
}

// Reads a required text field. A field of another type counts as missing: {"uid": 7} fails for
// "uid", with the name in the message. An empty text passes, so a caller that needs more must test
// for it.
services::Result<std::string> TextOf(const Json& wire, const char* name) {
    if (!wire.is_object() || !wire.contains(name) || !wire[name].is_string()) {
        return services::Status::Error(services::ErrorCode::InvalidArgument,
                                       std::string("The server's answer lacks \"") + name + "\".");
    }
    return wire[name].get<std::string>();
}

}  // namespace

// ---- authentication ----

Task<AuthResult> NetworkAuth::StartSession(Json request) {
    NetworkContext* context = m_context.get();
    TaskSource<AuthResult> source;
    context->Call(std::move(request), [source, context](const ServerMessage& message) mutable {
        if (!message.ok) {
            source.SetError(message.message);
            return;
        }
        auto uid = TextOf(message.value, "uid");
        auto token = TextOf(message.value, "token");
        // Both fields are checked before either is stored, so an incomplete answer leaves the
        // session as it was. If both are missing, the uid's message is the one reported.
        if (!uid || !token) {
            source.SetError(!uid ? uid.Message() : token.Message());
            return;
        }
        // The session is set before the task completes; the other way round, a continuation could
        // run while CurrentUserId still gave the old user.
        context->SetSession(uid.Value(), token.Value());
        source.SetResult(AuthResult{uid.Value()});
    });
    return source.GetTask();
}

Task<AuthResult> NetworkAuth::CreateUserWithEmailAndPasswordAsync(const std::string& email,
                                                                  const std::string& password) {
    return StartSession(Json{{"op", "signUp"}, {"email", email}, {"password", password}});
}

Task<AuthResult> NetworkAuth::SignInWithEmailAndPasswordAsync(const std::string& email, const std::string& password) {
    return StartSession(Json{{"op", "signIn"}, {"email", email}, {"password", password}});
}

Task<AuthResult> NetworkAuth::SignInWithCredentialAsync(const Credential& credential) {
    return StartSession(Json{{"op", "signInWithCode"}, {"code", credential.serverAuthCode}});
}

// Returns no task, so a refusal by the server is only logged and the session stays cleared on this
// side.
void NetworkAuth::SignOut() {
    // At once for the game; the server ends the session when the request arrives.
    m_context->ClearSession();
    m_context->Call(Json{{"op", "signOut"}}, [](const ServerMessage& message) {
        if (!message.ok) {
            spdlog::error("signing out at the server failed: {}", message.message);
        }
    });
}

// ---- game service ----

Task<LocalPlayer> NetworkGameService::AuthenticateLocalUserAsync() {
    NetworkContext* context = m_context.get();
    return CallFor<LocalPlayer>(
        *context, Json{{"op", "gamesSignIn"}, {"deviceKey", context->DeviceKey()}, {"deviceId", context->DeviceId()}},
        [context](const Json& wire) -> services::Result<LocalPlayer> {
            auto id = TextOf(wire, "playerId");
            auto name = TextOf(wire, "displayName");
            auto token = TextOf(wire, "playerToken");
            // All three fields must be present before the token is stored, so an incomplete record
            // does not replace a token from an earlier sign-in.
            if (!id || !name || !token) {
                return services::Status::Error(services::ErrorCode::InvalidArgument,
                                               "The server's player record is incomplete.");
            }
            // The token is kept in the context and is not part of the LocalPlayer handed to the
            // caller; later calls fetch it from there.
            context->SetPlayerToken(token.Value());
            return LocalPlayer{id.Value(), name.Value()};
        });
}

Task<std::string> NetworkGameService::GetServerAuthCodeAsync() {
    // Read once into a local, so the token tested is the token sent even if another thread changes
    // it in between.
    const std::string token = m_context->PlayerToken();
    if (token.empty()) {
        return Task<std::string>::FromError(NotSignedIn);
    }
    return CallFor<std::string>(*m_context, Json{{"op", "gamesAuthCode"}, {"playerToken", token}},
                                [](const Json& wire) { return TextOf(wire, "code"); });
}

// Unlike GetServerAuthCodeAsync, this does not test for an empty token: the request is made with
// whatever the context holds, and the server has to judge it. The other calls that carry the token
// do the same.
Task<std::vector<AchievementState>> NetworkGameService::LoadAchievementsAsync() {
    return CallFor<std::vector<AchievementState>>(
        *m_context, Json{{"op", "achievements"}, {"playerToken", m_context->PlayerToken()}},
        [](const Json& wire) { return ListFromWire<AchievementState>(wire, services::protocol::StateFromWire); });
}

// Carries no player token, so it does not depend on AuthenticateLocalUserAsync having run.
Task<std::vector<AchievementDescription>> NetworkGameService::LoadAchievementDescriptionsAsync() {
    return CallFor<std::vector<AchievementDescription>>(
        *m_context, Json{{"op", "achievementDefinitions"}}, [](const Json& wire) {
            return ListFromWire<AchievementDescription>(wire, services::protocol::DefinitionFromWire);
        });
}

// The answer is the achievement's state, decoded by the same function that LoadAchievementsAsync
// uses for each entry of its list.
Task<AchievementState> NetworkGameService::UnlockAchievementAsync(const std::string& id) {
    return CallFor<AchievementState>(
        *m_context, Json{{"op", "unlock"}, {"playerToken", m_context->PlayerToken()}, {"achievement", id}},
        services::protocol::StateFromWire);
}

Task<AchievementState> NetworkGameService::IncrementAchievementAsync(const std::string& id, int steps) {
    // Counting twice would be wrong: lost with the connection, it fails.
    return CallFor<AchievementState>(
        *m_context,
        Json{{"op", "increment"}, {"playerToken", m_context->PlayerToken()}, {"achievement", id}, {"steps", steps}},
        services::protocol::StateFromWire, /*resendable=*/false);
}

// Left resendable, unlike the increment: the request names a level to reach, not an amount to add.
// Sending 5 twice still means 5, where two increments of 5 would make 10.
Task<AchievementState> NetworkGameService::SetStepsAtLeastAsync(const std::string& id, int steps) {
    return CallFor<AchievementState>(
        *m_context,
        Json{{"op", "setSteps"}, {"playerToken", m_context->PlayerToken()}, {"achievement", id}, {"steps", steps}},
        services::protocol::StateFromWire);
}

Task<bool> NetworkGameService::ReportScoreAsync(const std::string& leaderboardId, std::int64_t score) {
    return CallFor<bool>(*m_context,
                         Json{{"op", "submitScore"},
                              {"playerToken", m_context->PlayerToken()},
                              {"leaderboard", leaderboardId},
                              {"score", score}},
                         [](const Json& wire) -> services::Result<bool> {
                             if (!wire.is_object() || !wire.contains("best") || !wire["best"].is_boolean()) {
                                 return services::Status::Error(services::ErrorCode::InvalidArgument,
                                                                "The server's answer lacks \"best\".");
                             }
                             // False is an ordinary answer and the task succeeds with it; only a
                             // missing or non-boolean "best" is an error.
                             return wire["best"].get<bool>();
                         });
}

// `count` is only passed on. The returned list is not cut or checked against it, so callers should
// go by the size they receive.
Task<std::vector<LeaderboardEntry>> NetworkGameService::LoadTopScoresAsync(const std::string& leaderboardId,
                                                                           std::size_t count) {
    return CallFor<std::vector<LeaderboardEntry>>(
        *m_context, Json{{"op", "topScores"}, {"leaderboard", leaderboardId}, {"count", count}},
        [](const Json& wire) { return ListFromWire<LeaderboardEntry>(wire, services::protocol::EntryFromWire); });
}

// The answer is one ranking object, not a list, so RankingFromWire decodes it whole. The player is
// identified by the token alone.
Task<PlayerRanking> NetworkGameService::LoadPlayerCenteredScoresAsync(const std::string& leaderboardId,
                                                                      std::size_t neighbours) {
    return CallFor<PlayerRanking>(*m_context,
                                  Json{{"op", "playerCentered"},
                                       {"playerToken", m_context->PlayerToken()},
                                       {"leaderboard", leaderboardId},
                                       {"neighbours", neighbours}},
                                  services::protocol::RankingFromWire);
}

// ---- analytics ----

Task<Unit> NetworkAnalytics::LogEvent(std::string_view event, const nlohmann::json& parameters) {
    return CallFor<Unit>(*m_context, Json{{"op", "logEvent"}, {"event", event}, {"parameters", Json(parameters)}},
                         [](const Json&) -> services::Result<Unit> { return Unit{}; });
}

}  // namespace online::network
