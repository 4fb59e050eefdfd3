// A past arena fight's input log, read from the back end for its replay.

#include <spdlog/spdlog.h>

#include "profile/ProfileArena.h"

// Publishes an unfinished, empty record first, then replaces it with a finished one holding either
// the log's JSON or an error text. Each state is a new immutable object swapped in atomically, so
// a reader never meets a half-filled record or the previous fight's log.
void ProfileArena::LoadArenaFightLog(const online::ArenaFightRecord& fight) {
    m_fightLogRead.store(std::make_shared<const FightLogRead>(), std::memory_order_release);
    const auto finish = [this](std::string json, std::string error) {
        m_fightLogRead.store(
            std::make_shared<const FightLogRead>(FightLogRead{true, std::move(json), std::move(error)}),
            std::memory_order_release);
    };
    // Without a back end the read still ends, with an error, so a waiting reader is released.
    if (!m_context.backend) {
        finish({}, "the arena is not reachable");
        return;
    }
    m_context.backend->Arena()
        .FightLogAsync(fight.attacker, fight.key)
        .ContinueWith(m_context.lifetime.Wrap([finish](const online::Task<std::string>& task) {
            if (!task.IsCompletedSuccessfully()) {
                spdlog::info("an arena fight's log could not be read: {}", task.Error());
                finish({}, task.Error());
                return;
            }
            finish(task.Result(), {});
        }));
}
