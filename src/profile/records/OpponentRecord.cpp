/*
 * Assembles an opponent from single values and embedded JSON records of an account node. Name and
 * rating are required and checked before anything is built; the other parts fall back to empty or
 * 0 without failing the whole.
 */
#include "profile/records/OpponentRecord.h"

#include "profile/records/LenientJson.h"

namespace {

std::optional<nlohmann::json> RecordAt(const online::DataSnapshot& account, const char* key) {
    const online::DataSnapshot record = account.Child(key);
    // A record whose text is not a JSON object is treated like an absent one.
    return record.Exists() ? records::ParseObject(record.GetRawJsonValue()) : std::nullopt;
}

}  // namespace

std::optional<OpponentData> OpponentFromAccount(const online::DataSnapshot& account) {
    const std::optional<std::string> name = account.Child("username").ValueText();
    const std::optional<std::string> ratingText = account.Child("arenaRating").ValueText();
    // A rating that is present but unreadable, such as "abc", gives none and so rejects the
    // account just as a missing one does.
    const std::optional<std::int64_t> rating = ratingText ? records::ParseInt64(*ratingText) : std::nullopt;
    if (!name || !rating) {
        return std::nullopt;
    }
    OpponentData opponent;
    opponent.name = *name;
    opponent.rating = static_cast<int>(*rating);
    opponent.userID = account.Key();
    if (const std::optional<std::string> score = account.Child("achievementsScore").ValueText()) {
        opponent.achievementsScore = static_cast<int>(records::ParseInt64(*score).value_or(0));
    }
    if (auto heroes = RecordAt(account, "HeroesData")) {
        opponent.heroesData = HeroesDataFromJson(*heroes);
    }
    if (auto squad = RecordAt(account, "SquadData")) {
        opponent.squadInfo = SquadInfoFromJson(*squad);
    }
    return opponent;
}
