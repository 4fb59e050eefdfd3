// The game service (local player, server authorization codes, achievements,
// leaderboards) and analytics intake.

#include <limits>

#include "services/protocol/GameWire.h"
#include "services/server/RequestFields.h"
#include "services/server/RequestHandler.h"

namespace services::server {

namespace {

// Checks the range before narrowing to int. With a 32-bit int, 3000000000 is above 2147483647 and
// is refused, where the bare cast would change its value. Negative numbers within the range pass
// this check.
Result<int> StepsField(const nlohmann::json& body) {
    auto steps = IntegerField(body, "steps");
    if (!steps) {
        return steps.GetStatus();
    }
    if (steps.Value() < std::numeric_limits<int>::min() || steps.Value() > std::numeric_limits<int>::max()) {
        return Status::Error(ErrorCode::InvalidArgument, "\"steps\" is out of range.");
    }
    return static_cast<int>(steps.Value());
}

// Turns a service result into a response: a failure passes its status on, a success is converted
// by the ToWire overload for T.
template <class T>
RequestHandler::Response Wired(const Result<T>& result) {
    if (!result) {
        return result.GetStatus();
    }
    return protocol::ToWire(result.Value());
}

}  // namespace

// Needs no playerToken, as this is where a client gets one: the token returned here is the field
// that the player's other requests send back.
RequestHandler::Response RequestHandler::GamesSignIn(ClientSession&, const protocol::Request& request) {
    // The key is the credential; the id only lets a device that signed in
    // before devices had keys claim its player once.
    auto key = TextField(request.body, "deviceKey");
    if (!key) {
        return key.GetStatus();
    }
    std::string legacyId;
    // The field is optional, but once present it must be valid: a bad deviceId fails the sign-in
    // and is not treated as absent.
    if (request.body.contains("deviceId")) {
        auto device = TextField(request.body, "deviceId");
        if (!device) {
            return device.GetStatus();
        }
        legacyId = device.Value();
    }
    auto player = m_core.Games().SignInLocalPlayer(key.Value(), legacyId);
    if (!player) {
        return player.GetStatus();
    }
    return nlohmann::ordered_json{
        {"playerId", player->playerId}, {"displayName", player->displayName}, {"playerToken", player->token}};
}

// The player is known by the token in the body, not by the connection, so the session goes unused
// here and in the other player requests.
RequestHandler::Response RequestHandler::GamesAuthCode(ClientSession&, const protocol::Request& request) {
    auto token = TextField(request.body, "playerToken");
    if (!token) {
        return token.GetStatus();
    }
    auto code = m_core.Games().GetServerAuthCode(token.Value());
    if (!code) {
        return code.GetStatus();
    }
    return nlohmann::ordered_json{{"code", code.Value()}};
}

// The definitions are not tied to a player, so no token is read.
RequestHandler::Response RequestHandler::AchievementDefinitions(ClientSession&, const protocol::Request&) {
    return protocol::ListToWire(m_core.Games().AchievementDefinitions());
}

RequestHandler::Response RequestHandler::Achievements(ClientSession&, const protocol::Request& request) {
    auto token = TextField(request.body, "playerToken");
    if (!token) {
        return token.GetStatus();
    }
    auto states = m_core.Games().AchievementStates(token.Value());
    if (!states) {
        return states.GetStatus();
    }
    return protocol::ListToWire(states.Value());
}

RequestHandler::Response RequestHandler::Unlock(ClientSession&, const protocol::Request& request) {
    auto token = TextField(request.body, "playerToken");
    auto id = TextField(request.body, "achievement");
    // The fields are read before any is tested, and the first bad one in this order is reported.
    // When both are missing, the client hears about playerToken only. The handlers below follow
    // the same pattern.
    if (!token || !id) {
        return !token ? token.GetStatus() : id.GetStatus();
    }
    return Wired(m_core.Games().Unlock(token.Value(), id.Value()));
}

// Takes the same fields and checks as SetSteps; the two differ only in the service call that
// receives the steps.
RequestHandler::Response RequestHandler::Increment(ClientSession&, const protocol::Request& request) {
    auto token = TextField(request.body, "playerToken");
    auto id = TextField(request.body, "achievement");
    auto steps = StepsField(request.body);
    if (!token || !id || !steps) {
        return !token ? token.GetStatus() : !id ? id.GetStatus() : steps.GetStatus();
    }
    return Wired(m_core.Games().Increment(token.Value(), id.Value(), steps.Value()));
}

RequestHandler::Response RequestHandler::SetSteps(ClientSession&, const protocol::Request& request) {
    auto token = TextField(request.body, "playerToken");
    auto id = TextField(request.body, "achievement");
    auto steps = StepsField(request.body);
    if (!token || !id || !steps) {
        return !token ? token.GetStatus() : !id ? id.GetStatus() : steps.GetStatus();
    }
    return Wired(m_core.Games().SetSteps(token.Value(), id.Value(), steps.Value()));
}

// The score is handed on as read, without the narrowing that steps go through. The reply carries
// the value the service returns as best, not an echo of the score sent.
RequestHandler::Response RequestHandler::SubmitScore(ClientSession&, const protocol::Request& request) {
    auto token = TextField(request.body, "playerToken");
    auto board = TextField(request.body, "leaderboard");
    auto score = IntegerField(request.body, "score");
    if (!token || !board || !score) {
        return !token ? token.GetStatus() : !board ? board.GetStatus() : score.GetStatus();
    }
    auto best = m_core.Games().SubmitScore(token.Value(), board.Value(), score.Value());
    if (!best) {
        return best.GetStatus();
    }
    return nlohmann::ordered_json{{"best", best.Value()}};
}

RequestHandler::Response RequestHandler::TopScores(ClientSession&, const protocol::Request& request) {
    auto board = TextField(request.body, "leaderboard");
    auto count = IntegerField(request.body, "count");
    if (!board || !count) {
        return !board ? board.GetStatus() : count.GetStatus();
    }
    // Must come before the cast to std::size_t, which is unsigned: -1 would turn into its largest
    // value and ask for a huge list. Both ends are allowed, so 0 and 1000 pass and 1001 is
    // refused.
    if (count.Value() < 0 || count.Value() > 1000) {
        return Status::Error(ErrorCode::InvalidArgument, "\"count\" must be from 0 to 1000.");
    }
    auto entries = m_core.Games().TopScores(board.Value(), static_cast<std::size_t>(count.Value()));
    if (!entries) {
        return entries.GetStatus();
    }
    return protocol::ListToWire(entries.Value());
}

RequestHandler::Response RequestHandler::PlayerCentered(ClientSession&, const protocol::Request& request) {
    auto token = TextField(request.body, "playerToken");
    auto board = TextField(request.body, "leaderboard");
    auto neighbours = IntegerField(request.body, "neighbours");
    if (!token || !board || !neighbours) {
        return !token ? token.GetStatus() : !board ? board.GetStatus() : neighbours.GetStatus();
    }
    // Guards the unsigned cast below in the same way as the count in TopScores, with 100 as the
    // highest value accepted.
    if (neighbours.Value() < 0 || neighbours.Value() > 100) {
        return Status::Error(ErrorCode::InvalidArgument, "\"neighbours\" must be from 0 to 100.");
    }
    auto ranking =
        m_core.Games().PlayerCentered(token.Value(), board.Value(), static_cast<std::size_t>(neighbours.Value()));
    if (!ranking) {
        return ranking.GetStatus();
    }
    return protocol::ToWire(ranking.Value());
}

// Unlike the player requests above, this one takes its identity from the session's caller and
// reads no playerToken.
RequestHandler::Response RequestHandler::LogEvent(ClientSession& session, const protocol::Request& request) {
    auto event = TextField(request.body, "event");
    if (!event) {
        return event.GetStatus();
    }
    const nlohmann::json& parameters = ValueField(request.body, "parameters");
    // Null parameters are replaced by an empty object, so the service does not receive null in
    // their place.
    Status status = m_core.Events().LogEvent(session.caller, event.Value(),
                                             parameters.is_null() ? nlohmann::json::object() : parameters);
    if (!status) {
        return status;
    }
    // A default-built JSON value is null: the event was taken and there is nothing to return.
    return nlohmann::ordered_json();
}

}  // namespace services::server
