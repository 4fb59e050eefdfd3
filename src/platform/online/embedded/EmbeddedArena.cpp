/*
 * Runs arena requests against the in-process service core and hands the answers back as tasks. The
 * methods share one path: create a TaskSource, capture the session token and copies of the
 * arguments, post a job to the database worker and return the task at once. The job turns the
 * token into a caller, asks the core, and finishes the source with a converted value or with the
 * core's message and code.
 */
#include "platform/online/embedded/EmbeddedArena.h"

namespace online::embedded {

Task<DataSnapshot> EmbeddedArena::FindOpponentsAsync(std::int64_t low, std::int64_t high, std::size_t limit) {
    TaskSource<DataSnapshot> source;
    EmbeddedContext* context = m_context.get();
    // The token is read on the calling thread, before Post, so a session change while the job
    // waits does not alter who asks. The copied source shares its state with the task returned
    // below.
    context->DatabaseWorker().Post([context, source, low, high, limit, token = context->SessionToken()]() mutable {
        auto found = context->Core().Arenas().FindOpponents(context->CallerFor(token), low, high, limit);
        if (found) {
            source.SetResult(DataSnapshot(found.Value()));
        } else {
            source.SetError(found.Message(), found.Code());
        }
    });
    return source.GetTask();
}

Task<std::uint64_t> EmbeddedArena::StartFightAsync(const std::string& fightId, const std::string& opponentUid) {
    TaskSource<std::uint64_t> source;
    EmbeddedContext* context = m_context.get();
    // Both ids are captured by copy: the caller's strings may be gone when the job runs.
    context->DatabaseWorker().Post([context, source, fightId, opponentUid, token = context->SessionToken()]() mutable {
        const services::Result<std::uint64_t> seed =
            context->Core().Arenas().StartFight(context->CallerFor(token), fightId, opponentUid);
        if (seed) {
            source.SetResult(seed.Value());
        } else {
            source.SetError(seed.Message(), seed.Code());
        }
    });
    return source.GetTask();
}

Task<ArenaFightResult> EmbeddedArena::FinishFightAsync(const std::string& fightId, const std::string& logJson) {
    TaskSource<ArenaFightResult> source;
    EmbeddedContext* context = m_context.get();
    // The replay runs on the database worker like every request of the
    // embedded services; a fight takes it a few milliseconds.
    context->DatabaseWorker().Post([context, source, fightId, logJson, token = context->SessionToken()]() mutable {
        // With exceptions switched off, malformed text gives a discarded value instead of a throw
        // on the worker. A lone "{", for example, ends in the InvalidArgument fault below and
        // never reaches the core.
        const nlohmann::json log = nlohmann::json::parse(logJson, nullptr, false);
        if (log.is_discarded()) {
            source.SetError("The fight log is not JSON", services::ErrorCode::InvalidArgument);
            return;
        }
        auto result = context->Core().Arenas().FinishFight(context->CallerFor(token), fightId, log);
        if (result) {
            source.SetResult(ArenaFightResult{result->ratingChange, result->playerRating, result->opponentRating});
        } else {
            source.SetError(result.Message(), result.Code());
        }
    });
    return source.GetTask();
}

Task<std::vector<ArenaFightRecord>> EmbeddedArena::HistoryAsync() {
    TaskSource<std::vector<ArenaFightRecord>> source;
    EmbeddedContext* context = m_context.get();
    context->DatabaseWorker().Post([context, source, token = context->SessionToken()]() mutable {
        auto history = context->Core().Arenas().History(context->CallerFor(token));
        if (!history) {
            source.SetError(history.Message(), history.Code());
            return;
        }
        // An empty history still completes the task, with an empty vector; a failed result has
        // already faulted it above.
        std::vector<ArenaFightRecord> fights;
        for (const services::ArenaHistoryEntry& f : history.Value()) {
            // Filled by position, so this order must match the field order of ArenaFightRecord.
            fights.push_back({f.key, f.attacker, f.defender, f.attack, f.won, f.ratingChange, f.finished, f.otherName});
        }
        source.SetResult(std::move(fights));
    });
    return source.GetTask();
}

Task<std::string> EmbeddedArena::FightLogAsync(const std::string& attacker, const std::string& key) {
    TaskSource<std::string> source;
    EmbeddedContext* context = m_context.get();
    context->DatabaseWorker().Post([context, source, attacker, key, token = context->SessionToken()]() mutable {
        auto log = context->Core().Arenas().FightLog(context->CallerFor(token), attacker, key);
        if (log) {
            source.SetResult(log.Value());
        } else {
            source.SetError(log.Message(), log.Code());
        }
    });
    return source.GetTask();
}

}  // namespace online::embedded
