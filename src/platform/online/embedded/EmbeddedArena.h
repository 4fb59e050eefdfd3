#pragma once

#include <memory>

#include "platform/online/ArenaClient.h"
#include "platform/online/embedded/EmbeddedContext.h"

namespace online::embedded {

// The in-process arena, asked as the signed-in account. Its requests queue
// with the tree's, so a result reported after a fight's start runs after it.
class EmbeddedArena final : public ArenaClient {
public:
    explicit EmbeddedArena(std::shared_ptr<EmbeddedContext> context) : m_context(std::move(context)) {}

    Task<DataSnapshot> FindOpponentsAsync(std::int64_t low, std::int64_t high, std::size_t limit) override;
    Task<std::uint64_t> StartFightAsync(const std::string& fightId, const std::string& opponentUid) override;
    Task<ArenaFightResult> FinishFightAsync(const std::string& fightId, const std::string& logJson) override;
    Task<std::vector<ArenaFightRecord>> HistoryAsync() override;
    Task<std::string> FightLogAsync(const std::string& attacker, const std::string& key) override;

private:
    std::shared_ptr<EmbeddedContext> m_context;
};

}  // namespace online::embedded
