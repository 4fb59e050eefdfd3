#pragma once

#include <memory>

#include "platform/online/ArenaClient.h"
#include "platform/online/network/NetworkContext.h"

namespace online::network {

// The arena's searches and fights on the server, as the signed-in account.
// Its requests keep their order with the tree's on the one connection.
class NetworkArena final : public ArenaClient {
public:
    explicit NetworkArena(std::shared_ptr<NetworkContext> context) : m_context(std::move(context)) {}

    Task<DataSnapshot> FindOpponentsAsync(std::int64_t low, std::int64_t high, std::size_t limit) override;
    Task<std::uint64_t> StartFightAsync(const std::string& fightId, const std::string& opponentUid) override;
    Task<ArenaFightResult> FinishFightAsync(const std::string& fightId, const std::string& logJson) override;
    Task<std::vector<ArenaFightRecord>> HistoryAsync() override;
    Task<std::string> FightLogAsync(const std::string& attacker, const std::string& key) override;

private:
    std::shared_ptr<NetworkContext> m_context;
};

}  // namespace online::network
