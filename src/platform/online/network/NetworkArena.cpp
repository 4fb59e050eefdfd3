// The arena over the connection: the server keeps the offers and the open
// fight, and applies the result, exactly as the embedded services do.

#include "platform/online/network/NetworkArena.h"

#include "platform/online/network/NetworkCall.h"
#include "services/protocol/WireValue.h"

namespace online::network {

namespace {

using Json = nlohmann::ordered_json;

// Reads one required integer field. A missing field, a wrong type or an answer that is no object
// gives an error naming the field, so a malformed answer never passes as a zero.
services::Result<std::int64_t> IntegerOf(const Json& wire, const char* name) {
    // The order of the tests matters: looking up an absent key in a const JSON object is
    // undefined, so contains has to succeed before the value is read. A fraction such as 12.0 is
    // refused, since it is not stored as an integer.
    if (!wire.is_object() || !wire.contains(name) || !wire[name].is_number_integer()) {
        return services::Status::Error(services::ErrorCode::InvalidArgument,
                                       std::string("The server's answer lacks \"") + name + "\".");
    }
    return wire[name].get<std::int64_t>();
}

}  // namespace

// The limits and the count go to the server as given, and the server does the search; nothing is
// filtered here.
Task<DataSnapshot> NetworkArena::FindOpponentsAsync(std::int64_t low, std::int64_t high, std::size_t limit) {
    return CallFor<DataSnapshot>(*m_context,
                                 Json{{"op", "arenaOpponents"}, {"low", low}, {"high", high}, {"limit", limit}},
                                 [](const Json& wire) -> services::Result<DataSnapshot> {
                                     // The accounts in the query's order, lowest rating first.
                                     auto node = services::protocol::NodeFromWire(wire, /*sortedByKey=*/false);
                                     // A tree that cannot be decoded fails the task, so callers do
                                     // not mistake it for an empty list of opponents.
                                     if (!node) {
                                         return node.GetStatus();
                                     }
                                     // The snapshot is keyed "users" and has the found accounts as
                                     // its children.
                                     return DataSnapshot(services::Snapshot("users", node.Value()));
                                 });
}

Task<std::uint64_t> NetworkArena::StartFightAsync(const std::string& fightId, const std::string& opponentUid) {
    // Sent again after a lost connection it only opens the same fight again,
    // with the same seed.
    return CallFor<std::uint64_t>(
        *m_context, Json{{"op", "arenaStart"}, {"fight", fightId}, {"opponent", opponentUid}},
        [](const Json& answer) -> services::Result<std::uint64_t> {
            const auto seed = answer.find("seed");
            // Zero counts as no seed, as does a missing, negative or fractional one. A successful
            // task therefore always carries a nonzero seed. The end test comes first because the
            // iterator may not be read otherwise.
            if (seed == answer.end() || !seed->is_number_unsigned() || seed->get<std::uint64_t>() == 0) {
                return services::Status::Error(services::ErrorCode::Storage, "The arena gave no seed for the fight");
            }
            return seed->get<std::uint64_t>();
        });
}

Task<ArenaFightResult> NetworkArena::FinishFightAsync(const std::string& fightId, const std::string& logJson) {
    // The third argument turns exceptions off, so bad text gives a discarded value to test. The
    // log is parsed so that it travels as JSON inside the request and not as a quoted string.
    Json log = Json::parse(logJson, nullptr, false);
    if (log.is_discarded()) {
        // An unreadable log ends the task at once and nothing is sent to the server.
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
            // The three fields are checked together before any is used, and the first failure in
            // this order is reported. With both "ratingChange" and "playerRating" absent, the
            // error names "ratingChange".
            for (const services::Status* status : {&change.GetStatus(), &player.GetStatus(), &opponent.GetStatus()}) {
                if (!status->IsOk()) {
                    return *status;
                }
            }
            // The change is narrowed to int, while both ratings keep their 64 bits.
            return ArenaFightResult{static_cast<int>(change.Value()), player.Value(), opponent.Value()};
        });
}

Task<std::vector<ArenaFightRecord>> NetworkArena::HistoryAsync() {
    return CallFor<std::vector<ArenaFightRecord>>(
        *m_context, Json{{"op", "arenaHistory"}},
        [](const Json& wire) -> services::Result<std::vector<ArenaFightRecord>> {
            // An empty list is a valid history and gives an empty vector; anything that is not a
            // list is an error.
            if (!wire.is_array()) {
                return services::Status::Error(services::ErrorCode::InvalidArgument,
                                               "The server's arena history is not a list.");
            }
            std::vector<ArenaFightRecord> fights;
            for (const Json& f : wire) {
                // One entry of the wrong shape is skipped, so the other fights can still be shown.
                if (!f.is_object()) {
                    continue;
                }
                // Absent fields take the defaults given here: an entry without "won" counts as
                // lost and one without "name" gets an empty name.
                fights.push_back({f.value("key", ""), f.value("attacker", ""), f.value("defender", ""),
                                  f.value("attack", false), f.value("won", false),
                                  f.value("ratingChange", std::int64_t{0}), f.value("finished", std::int64_t{0}),
                                  f.value("name", "")});
            }
            return fights;
        });
}

// A stored fight is addressed by the attacker together with the key, both of which HistoryAsync
// returns in its records.
Task<std::string> NetworkArena::FightLogAsync(const std::string& attacker, const std::string& key) {
    return CallFor<std::string>(*m_context, Json{{"op", "arenaLog"}, {"attacker", attacker}, {"key", key}},
                                [](const Json& wire) -> services::Result<std::string> {
                                    if (!wire.is_object() || !wire.contains("log") || !wire["log"].is_object()) {
                                        return services::Status::Error(services::ErrorCode::InvalidArgument,
                                                                       "The server's answer lacks \"log\".");
                                    }
                                    // The log goes back to text in compact form, with its keys in
                                    // the order the server sent them, because the JSON type used
                                    // here preserves order.
                                    return wire["log"].dump();
                                });
}

}  // namespace online::network
