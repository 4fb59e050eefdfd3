// The arena: opponent searches, and fights whose results the services apply
// to both accounts' ratings. Every rule (who may search, which opponents a
// fight may name, the rating change) is the service core's, as the caller
// the connection's session stands for.

#include "services/protocol/WireValue.h"
#include "services/server/RequestFields.h"
#include "services/server/RequestHandler.h"

namespace services::server {

// Reads the three numbers, asks the arena service as the session's caller, and answers with the
// found node in wire form.
RequestHandler::Response RequestHandler::ArenaOpponents(ClientSession& session, const protocol::Request& request) {
    auto low = IntegerField(request.body, "low");
    auto high = IntegerField(request.body, "high");
    auto limit = IntegerField(request.body, "limit");
    // Looks at the results in message order, so with several bad fields the first one is reported.
    // Value() is used only after all three have passed.
    for (const Status* status : {&low.GetStatus(), &high.GetStatus(), &limit.GetStatus()}) {
        if (!status->IsOk()) {
            return *status;
        }
    }
    // Must come before the cast to size_t below, where -1 would wrap round to the largest possible
    // count. The two bounds go to the service as they are, without a check that low is below high.
    if (limit.Value() < 0) {
        return Status::Error(ErrorCode::InvalidArgument, "\"limit\" must not be negative.");
    }
    auto found = m_core.Arenas().FindOpponents(session.caller, low.Value(), high.Value(),
                                               static_cast<std::size_t>(limit.Value()));
    if (!found) {
        return found.GetStatus();
    }
    // NodeToWire keeps the children in the order the node holds them, so the order of the
    // opponents found reaches the client.
    return protocol::NodeToWire(found->GetNode());
}

// Passes both texts on as the session's caller and answers with the seed the service returns. If
// both fields are bad, the fault in "fight" is the one reported.
RequestHandler::Response RequestHandler::ArenaStart(ClientSession& session, const protocol::Request& request) {
    auto fight = TextField(request.body, "fight");
    auto opponent = TextField(request.body, "opponent");
    if (!fight || !opponent) {
        return !fight ? fight.GetStatus() : opponent.GetStatus();
    }
    Result<std::uint64_t> seed = m_core.Arenas().StartFight(session.caller, fight.Value(), opponent.Value());
    if (!seed) {
        return seed.GetStatus();
    }
    // Written as an unsigned JSON integer, so the digits of a seed above the int64 range go out
    // unchanged.
    return nlohmann::ordered_json{{"seed", seed.Value()}};
}

// The message supplies only the fight and its log. The rating change and both ratings in the
// answer come from the service's result, so a verdict or rating sent by the client is not read
// here.
RequestHandler::Response RequestHandler::ArenaFinish(ClientSession& session, const protocol::Request& request) {
    auto fight = TextField(request.body, "fight");
    if (!fight) {
        return fight.GetStatus();
    }
    // A game that reports only a verdict predates refereed fights.
    const auto log = request.body.find("log");
    // Only a missing "log" tells the player to update. A log that is present but null or of
    // another type gets the InvalidArgument answer below.
    if (log == request.body.end()) {
        return Status::Error(ErrorCode::OutdatedClient,
                             "An arena result needs the fight's input log: this version of the game is too old "
                             "for the arena, please update it");
    }
    if (!log->is_object()) {
        return Status::Error(ErrorCode::InvalidArgument, "\"log\" must be the fight's input log, an object.");
    }
    // The request is const, so the log is copied into a value of its own. Parentheses matter: with
    // braces nlohmann::json may wrap the object in a one-element array.
    auto result = m_core.Arenas().FinishFight(session.caller, fight.Value(), nlohmann::json(*log));
    if (!result) {
        return result.GetStatus();
    }
    return nlohmann::ordered_json{{"ratingChange", result->ratingChange},
                                  {"playerRating", result->playerRating},
                                  {"opponentRating", result->opponentRating}};
}

// Needs no field of the request, since the session's caller alone decides whose history is read.
// Entries keep the order the service gives them.
RequestHandler::Response RequestHandler::ArenaHistory(ClientSession& session, const protocol::Request&) {
    auto history = m_core.Arenas().History(session.caller);
    if (!history) {
        return history.GetStatus();
    }
    // Made an array at once, so an empty history is answered as [] and not as null.
    nlohmann::ordered_json fights = nlohmann::ordered_json::array();
    for (const ArenaHistoryEntry& fight : history.Value()) {
        // A braced list of name and value pairs becomes one JSON object, and ordered_json keeps
        // its fields in the order written here.
        fights.push_back({{"key", fight.key},
                          {"attacker", fight.attacker},
                          {"defender", fight.defender},
                          {"attack", fight.attack},
                          {"won", fight.won},
                          {"ratingChange", fight.ratingChange},
                          {"finished", fight.finished},
                          {"name", fight.otherName}});
    }
    return fights;
}

// Needs the attacker as well as the key to name a fight; the entries ArenaHistory lists carry both
// under the same names. The service also gets the session's caller.
RequestHandler::Response RequestHandler::ArenaLog(ClientSession& session, const protocol::Request& request) {
    auto attacker = TextField(request.body, "attacker");
    auto key = TextField(request.body, "key");
    if (!attacker || !key) {
        return !attacker ? attacker.GetStatus() : key.GetStatus();
    }
    auto log = m_core.Arenas().FightLog(session.caller, attacker.Value(), key.Value());
    if (!log) {
        return log.GetStatus();
    }
    // The service returns the log as JSON text. Parsing it nests the log in the answer as a value,
    // where the bare text would arrive as one escaped string.
    return nlohmann::ordered_json{{"log", nlohmann::ordered_json::parse(log.Value(), nullptr, false)}};
}

}  // namespace services::server
