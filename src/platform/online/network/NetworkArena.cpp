// The arena over the connection: the server keeps the offers and the open
// fight, and applies the result, exactly as the embedded services do.

#include "platform/online/network/NetworkArena.h"

#include "platform/online/network/NetworkCall.h"
#include "services/protocol/WireValue.h"

namespace online::network {

namespace {

using Json = nlohmann::ordered_json;

services::Result<std::int64_t> IntegerOf(const Json& wire, const char* name) {
    if (!wire.is_object() || !wire.contains(name) || !wire[name].is_number_integer()) {
        return services::Status::Error(services::ErrorCode::InvalidArgument,
                                       std::string("The server's answer lacks \"") + name + "\".");
    }
    return wire[name].get<std::int64_t>();
}

}  // namespace

Task<DataSnapshot> NetworkArena::FindOpponentsAsync(std::int64_t low, std::int64_t high, std::size_t limit) {
    return CallFor<DataSnapshot>(*m_context,
                                 Json{{"op", "arenaOpponents"}, {"low", low}, {"high", high}, {"limit", limit}},
                                 [](const Json& wire) -> services::Result<DataSnapshot> {
                                     // The accounts in the query's order, lowest rating first.
                                     auto node = services::protocol::NodeFromWire(wire, /*sortedByKey=*/false);
                                     if (!node) {
                                         return node.GetStatus();
                                     }
                                     return DataSnapshot(services::Snapshot("users", node.Value()));
                                 });
}

Task<Unit> NetworkArena::StartFightAsync(const std::string& fightId, const std::string& opponentUid) {
    // Sent again after a lost connection it only opens the same fight again.
    return CallFor<Unit>(*m_context, Json{{"op", "arenaStart"}, {"fight", fightId}, {"opponent", opponentUid}},
                         [](const Json&) -> services::Result<Unit> { return Unit{}; });
}

Task<ArenaFightResult> NetworkArena::FinishFightAsync(const std::string& fightId, const std::string& logJson) {
    Json log = Json::parse(logJson, nullptr, false);
    if (log.is_discarded()) {
        return Task<ArenaFightResult>::FromError("The fight log is not JSON", services::ErrorCode::InvalidArgument);
    }
    // The server replays the log and applies the fight's result once; one
    // sent again after it was applied is refused, never counted twice.
    return CallFor<ArenaFightResult>(
        *m_context, Json{{"op", "arenaFinish"}, {"fight", fightId}, {"log", std::move(log)}},
        [](const Json& wire) -> services::Result<ArenaFightResult> {
            auto change = IntegerOf(wire, "ratingChange");
            auto player = IntegerOf(wire, "playerRating");
            auto opponent = IntegerOf(wire, "opponentRating");
            for (const services::Status* status : {&change.GetStatus(), &player.GetStatus(), &opponent.GetStatus()}) {
                if (!status->IsOk()) {
                    return *status;
                }
            }
            return ArenaFightResult{static_cast<int>(change.Value()), player.Value(), opponent.Value()};
        });
}

}  // namespace online::network
