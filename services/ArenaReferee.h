#pragma once
// Settles an arena fight by replaying it. The services know nothing of the
// game's battles: whoever hosts them (the game's embedded back end, the
// server) gives the arena a referee that runs the game's own battle code on
// the content it loaded.

#include <cstdint>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "services/Status.h"

namespace services {

// A fight as the services stored it when it was opened: the squads and hero
// records of both accounts ("SquadData" and "HeroesData" as JSON text, empty
// when the account had none), and the log the player's game sent.
// NOLINTNEXTLINE(bugprone-exception-escape): its implicit moves are nlohmann::json's, which do not throw
struct RefereeCase {
    nlohmann::json log;
    std::string playerHeroes;
    std::string playerSquad;
    std::string opponentHeroes;
    std::string opponentSquad;
    // The seed the arena handed out when the fight was opened; none for a
    // fight opened before the arena chose seeds (its log's own seed stands).
    std::optional<std::uint64_t> seed;
};

struct RefereeVerdict {
    bool playerWon = false;
    int turns = 0;  // the squad's turns in the replay
};

class ArenaReferee {
public:
    virtual ~ArenaReferee() = default;
    // The replay's verdict, or why the log does not replay: InvalidArgument
    // (a malformed log, another squad than stored, an impossible choice, a
    // battle that does not finish), OutdatedClient (content this referee
    // does not have). Called from several threads at once.
    virtual Result<RefereeVerdict> Judge(const RefereeCase& fight) = 0;
};

}  // namespace services
