#pragma once
// A referee that settles a fight by the "won" its test wrote into the log
// ("content": "other" stands for a fight on content the services lack):
// the arena's bookkeeping (limits, ratings, records) is tested apart from
// the replay of real fights, which has tests of its own.

#include "services/ArenaReferee.h"

namespace services {

class VerdictReferee final : public ArenaReferee {
public:
    Result<RefereeVerdict> Judge(const RefereeCase& fight) override {
        if (fight.log.value("content", "") == "other") {
            return Status::Error(ErrorCode::OutdatedClient, "Fought on other content: please update the game");
        }
        const auto won = fight.log.find("won");
        if (won == fight.log.end() || !won->is_boolean()) {
            return Status::Error(ErrorCode::InvalidArgument, "The arena fight does not replay: no verdict");
        }
        return RefereeVerdict{won->get<bool>(), 1};
    }
};

inline nlohmann::json Verdict(bool won) {
    return {{"won", won}};
}

}  // namespace services
