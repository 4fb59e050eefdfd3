#pragma once
// The arena's referee: replays a fight's input log with the game's own
// battle code (BattleRunner) on the content under one root, after checking
// the log's squads against the ones the services stored.
//
// The content's version is computed once; each thread that judges keeps a
// runner of its own (loaded on its first fight), since a runner is used by
// one thread at a time and runners on several threads run side by side.

#include <filesystem>
#include <memory>
#include <string>

#include "services/ArenaReferee.h"

namespace referee {

class ArenaReplayReferee final : public services::ArenaReferee {
public:
    // Empty: the content the game ships with (the installed or repository Prefabs).
    explicit ArenaReplayReferee(std::filesystem::path contentRoot = {});

    // Loads the content once to tell whether it can be replayed on (a
    // server checks this at its start; a referee whose content does not load
    // refuses every fight).
    services::Status CheckContent() const;
    const std::string& ContentVersion() const { return m_contentVersion; }

    services::Result<services::RefereeVerdict> Judge(const services::RefereeCase& fight) override;

private:
    std::filesystem::path m_contentRoot;
    std::string m_contentVersion;
};

}  // namespace referee
