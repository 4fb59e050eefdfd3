/*
 * Turns a parsed request into its response text: the session is rechecked, the account's allowance
 * charged, the operation found by name in a table of member pointers, and its Result wrapped as an
 * ok or error response. A session is checked again when its last check is too old or when
 * m_sessionEnds has moved, which PollSessionEnds brings about. Every change of caller here goes
 * through SetCaller, so that open watches follow the new caller's rights.
 */
#include "services/server/RequestHandler.h"

#include <spdlog/spdlog.h>

namespace services::server {

// The per-minute sign-in limits become a rate per second with the full minute's count as burst: 30
// a minute gives 0.5 a second and a burst of 30. Dividing by 60.0 keeps the fraction that integer
// division would drop. An operation can be reached only through its entry in the table below.
RequestHandler::RequestHandler(ServiceCore& core, ServerMetrics& metrics, const ConnectionLimits& limits,
                               std::string serverId)
    : m_core(core),
      m_metrics(metrics),
      m_limits(limits),
      m_serverId(std::move(serverId)),
      m_requestsPerAccount(limits.accountRequestsPerSecond, limits.accountRequestBurst),
      m_signInsPerAccount(core.SharedThrottles(), "signInAccount", limits.signInsPerMinuteAccount / 60.0,
                          limits.signInsPerMinuteAccount),
      m_signInsPerAddress(core.SharedThrottles(), "signInAddress", limits.signInsPerMinuteAddress / 60.0,
                          limits.signInsPerMinuteAddress),
      m_decoy(core.Options().passwordCost),
      m_operations{
          {"ping", &RequestHandler::Ping},
          {"signUp", &RequestHandler::SignUp},
          {"signIn", &RequestHandler::SignIn},
          {"signInWithCode", &RequestHandler::SignInWithCode},
          {"resume", &RequestHandler::Resume},
          {"signOut", &RequestHandler::SignOut},
          {"read", &RequestHandler::Read},
          {"query", &RequestHandler::QueryChildren},
          {"set", &RequestHandler::Set},
          {"compareAndSet", &RequestHandler::CompareAndSet},
          {"update", &RequestHandler::Update},
          {"watch", &RequestHandler::Watch},
          {"unwatch", &RequestHandler::Unwatch},
          {"onDisconnectSet", &RequestHandler::OnDisconnectSet},
          {"onDisconnectCancel", &RequestHandler::OnDisconnectCancel},
          {"gamesSignIn", &RequestHandler::GamesSignIn},
          {"gamesAuthCode", &RequestHandler::GamesAuthCode},
          {"achievementDefinitions", &RequestHandler::AchievementDefinitions},
          {"achievements", &RequestHandler::Achievements},
          {"unlock", &RequestHandler::Unlock},
          {"increment", &RequestHandler::Increment},
          {"setSteps", &RequestHandler::SetSteps},
          {"submitScore", &RequestHandler::SubmitScore},
          {"topScores", &RequestHandler::TopScores},
          {"playerCentered", &RequestHandler::PlayerCentered},
          {"logEvent", &RequestHandler::LogEvent},
          {"arenaOpponents", &RequestHandler::ArenaOpponents},
          {"arenaStart", &RequestHandler::ArenaStart},
          {"arenaFinish", &RequestHandler::ArenaFinish},
          {"arenaHistory", &RequestHandler::ArenaHistory},
          {"arenaLog", &RequestHandler::ArenaLog},
      } {}

std::string RequestHandler::Handle(ClientSession& session, const protocol::Request& request) {
    // Comes first, so the allowance and the operation both see the caller as it stands after a
    // possible forced sign-out.
    RecheckSession(session);
    // All connections of one account share one allowance.
    if (session.caller.IsSignedIn() && !m_requestsPerAccount.TryTake(session.caller.Uid())) {
        // Counted apart from requestsRefused, and the operation isn't run. Anonymous callers don't
        // reach this branch, as they have no account to charge.
        m_metrics.requestsRateLimited.fetch_add(1, std::memory_order_relaxed);
        return protocol::ErrorResponse(request.id,
                                       Status::Error(ErrorCode::LimitExceeded, "Too many requests; slow down."));
    }
    auto operation = m_operations.find(request.op);
    Response response =
        operation == m_operations.end()
            ? Response(Status::Error(ErrorCode::InvalidArgument, "Unknown request \"" + request.op + "\"."))
            : (this->*operation->second)(session, request);
    if (!response) {
        m_metrics.requestsRefused.fetch_add(1, std::memory_order_relaxed);
        return protocol::ErrorResponse(request.id, response.GetStatus());
    }
    return protocol::OkResponse(request.id, response.Value());
}

// The writes are made with the rights of the session's current caller. One that is refused is
// logged and the others still go ahead.
void RequestHandler::Close(ClientSession& session) {
    DropWatches(session);
    for (const OnDisconnectWrite& write : session.onDisconnect) {
        Status status = m_core.Db().SetJson(session.caller, write.path, write.json);
        if (!status) {
            spdlog::info("event=on_disconnect_refused conn={} path={} reason=\"{}\"", session.connectionId, write.path,
                         status.Message());
        }
    }
    // The list is emptied before it is persisted, so the stored copy no longer holds writes that
    // were just carried out and a restart doesn't repeat them.
    if (!session.onDisconnect.empty()) {
        session.onDisconnect.clear();
        (void)PersistOnDisconnect(session);
    }
}

void RequestHandler::RecheckSession(ClientSession& session) {
    // An empty token marks an anonymous connection, which has no session that could end.
    if (session.token.empty()) {
        return;
    }
    const std::int64_t now = m_core.GetClock().NowMs();
    // Read before Authenticate: if the counter is bumped during the check, the older number is
    // kept and the next call checks again. Read afterwards, that bump could be missed.
    const std::uint64_t ends = m_sessionEnds.load(std::memory_order_acquire);
    // Both conditions must hold to skip the check. With sessionCheckSeconds at 30, a check 29,999
    // ms old still counts and one 30,000 ms old doesn't.
    if (now - session.sessionCheckedMs < std::int64_t{m_limits.sessionCheckSeconds} * 1000 &&
        session.sessionEndsSeen == ends) {
        return;
    }
    auto caller = m_core.Accounts().Authenticate(session.token);
    if (caller) {
        session.sessionCheckedMs = now;
        session.sessionEndsSeen = ends;
        return;
    }
    // Logged before SetCaller, which replaces the uid printed here.
    spdlog::info("event=session_ended conn={} uid={}", session.connectionId, session.caller.Uid());
    SetCaller(session, "", Caller::Anonymous());
    // The channel is held weakly; once the connection is gone there is nobody to tell and the
    // event is dropped.
    if (auto channel = session.channel.lock()) {
        channel->SendEvent(OutgoingMessage(protocol::SignedOutEvent(caller.Message())));
    }
}

// The mark is compared only for being different. When it can't be read, mark and counter stay as
// they are, so a later poll still notices the change.
void RequestHandler::PollSessionEnds() {
    Result<std::string> mark = m_core.Accounts().SessionsEndedMark();
    if (!mark) {
        spdlog::error("event=session_end_poll_failed reason=\"{}\"", mark.Message());
        return;
    }
    // Comparing and storing happen under one lock, so two polls that bring the same new mark bump
    // the counter once.
    MutexLock lock(m_sessionMarkMutex);
    if (mark.Value() != m_sessionMark) {
        m_sessionMark = mark.Value();
        m_sessionEnds.fetch_add(1, std::memory_order_release);
    }
}

void RequestHandler::SetCaller(ClientSession& session, std::string token, Caller caller) {
    // Token and caller are replaced before the loop, because Register is handed the session and
    // must find the new caller in it.
    session.token = std::move(token);
    session.caller = std::move(caller);
    session.sessionCheckedMs = m_core.GetClock().NowMs();
    session.sessionEndsSeen = m_sessionEnds.load(std::memory_order_acquire);
    // Rights follow the caller: each watch starts again with a first value
    // for the new caller, or ends when the new caller may not read it.
    for (auto it = session.watches.begin(); it != session.watches.end();) {
        m_core.Db().Unwatch(it->second.watch);
        m_metrics.watchesActive.fetch_sub(1, std::memory_order_relaxed);
        Status status = Register(session, it->first, it->second);
        if (status) {
            ++it;
            continue;
        }
        if (auto channel = session.channel.lock()) {
            channel->SendEvent(OutgoingMessage(protocol::CancelledEvent(it->first, status.Message())));
        }
        // erase returns the following entry, which is why the loop header doesn't advance and only
        // the success path does.
        it = session.watches.erase(it);
    }
}

// Runs through Handle like the other operations, so a signed-in caller's pings use up the
// account's allowance too.
RequestHandler::Response RequestHandler::Ping(ClientSession&, const protocol::Request&) {
    return nlohmann::ordered_json{{"serverTime", m_core.GetClock().NowMs()}, {"protocol", protocol::Version}};
}

}  // namespace services::server
