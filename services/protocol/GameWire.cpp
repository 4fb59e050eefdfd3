/*
 * Converts achievement and leaderboard records to JSON objects and back. Writing cannot be
 * refused, while reading checks that each field is present and has the right type, and returns an
 * InvalidArgument status at the first mismatch. Rankings are built from the leaderboard entry
 * conversions in both directions, so a change to an entry's fields changes rankings too. The field
 * names must stay the same in a record's writer and reader.
 */
#include "services/protocol/GameWire.h"

#include <limits>

namespace services::protocol {

namespace {

// The record name ends up in the message, as in "Malformed ranking record".
Status Bad(const char* record) {
    return Status::Error(ErrorCode::InvalidArgument, std::string("Malformed ") + record + " record");
}

// On failure out keeps its value, and a missing field and one of another type look the same to the
// caller.
bool GetText(const nlohmann::ordered_json& wire, const char* name, std::string& out) {
    auto it = wire.find(name);
    if (it == wire.end() || !it->is_string()) {
        return false;
    }
    out = it->get<std::string>();
    return true;
}

// Numbers with a fraction or exponent are refused, even 5.0, because the JSON library holds them
// as floating point.
template <class Int>
bool GetInteger(const nlohmann::ordered_json& wire, const char* name, Int& out) {
    auto it = wire.find(name);
    if (it == wire.end() || !it->is_number_integer()) {
        return false;
    }
    const auto value = it->get<std::int64_t>();
    // Guards the narrowing cast: 3,000,000,000 is refused for a 32-bit int field but fits a 64-bit
    // score.
    if (value < std::numeric_limits<Int>::min() || value > std::numeric_limits<Int>::max()) {
        return false;
    }
    out = static_cast<Int>(value);
    return true;
}

}  // namespace

nlohmann::ordered_json ToWire(const AchievementDefinition& definition) {
    return {{"id", definition.id},
            {"title", definition.title},
            {"description", definition.description},
            {"totalSteps", definition.totalSteps}};
}

nlohmann::ordered_json ToWire(const AchievementState& state) {
    return {{"id", state.id},
            {"completed", state.completed},
            {"percent", state.percent},
            {"currentSteps", state.currentSteps},
            {"totalSteps", state.totalSteps}};
}

nlohmann::ordered_json ToWire(const LeaderboardEntry& entry) {
    return {
        {"rank", entry.rank}, {"playerId", entry.playerId}, {"displayName", entry.displayName}, {"score", entry.score}};
}

nlohmann::ordered_json ToWire(const PlayerRanking& ranking) {
    // Made an array explicitly, so a ranking without entries is written as [] and not as null,
    // which RankingFromWire would refuse.
    nlohmann::ordered_json entries = nlohmann::ordered_json::array();
    for (const LeaderboardEntry& entry : ranking.entries) {
        entries.push_back(ToWire(entry));
    }
    // A player without a score is written as null, which RankingFromWire reads back as no player.
    return {{"player", ranking.player ? ToWire(*ranking.player) : nlohmann::ordered_json()}, {"entries", entries}};
}

Result<AchievementDefinition> DefinitionFromWire(const nlohmann::ordered_json& wire) {
    AchievementDefinition definition;
    // Fields not asked for here are ignored, so an object with additional ones is still accepted.
    if (!wire.is_object() || !GetText(wire, "id", definition.id) || !GetText(wire, "title", definition.title) ||
        !GetText(wire, "description", definition.description) ||
        !GetInteger(wire, "totalSteps", definition.totalSteps)) {
        return Bad("achievement");
    }
    return definition;
}

Result<AchievementState> StateFromWire(const nlohmann::ordered_json& wire) {
    AchievementState state;
    if (!wire.is_object() || !GetText(wire, "id", state.id) || !GetInteger(wire, "currentSteps", state.currentSteps) ||
        !GetInteger(wire, "totalSteps", state.totalSteps)) {
        return Bad("achievement state");
    }
    auto completed = wire.find("completed");
    auto percent = wire.find("percent");
    // Accepts whole numbers for percent as well, since a sender may write 50 instead of 50.0.
    if (completed == wire.end() || !completed->is_boolean() || percent == wire.end() || !percent->is_number()) {
        return Bad("achievement state");
    }
    state.completed = completed->get<bool>();
    state.percent = percent->get<double>();
    return state;
}

Result<LeaderboardEntry> EntryFromWire(const nlohmann::ordered_json& wire) {
    LeaderboardEntry entry;
    if (!wire.is_object() || !GetInteger(wire, "rank", entry.rank) || !GetText(wire, "playerId", entry.playerId) ||
        !GetText(wire, "displayName", entry.displayName) || !GetInteger(wire, "score", entry.score)) {
        return Bad("leaderboard");
    }
    return entry;
}

Result<PlayerRanking> RankingFromWire(const nlohmann::ordered_json& wire) {
    // Presence is tested first because indexing a const JSON object with a missing key is
    // undefined in this library.
    if (!wire.is_object() || !wire.contains("entries") || !wire["entries"].is_array()) {
        return Bad("ranking");
    }
    PlayerRanking ranking;
    if (wire.contains("player") && !wire["player"].is_null()) {
        auto player = EntryFromWire(wire["player"]);
        if (!player) {
            return player.GetStatus();
        }
        ranking.player = std::move(player).Value();
    }
    for (const auto& entry : wire["entries"]) {
        auto parsed = EntryFromWire(entry);
        // One bad entry refuses the whole ranking, and its status passes through unchanged, so the
        // message names the leaderboard record.
        if (!parsed) {
            return parsed.GetStatus();
        }
        ranking.entries.push_back(std::move(parsed).Value());
    }
    return ranking;
}

}  // namespace services::protocol
