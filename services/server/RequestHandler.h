#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "services/ServiceCore.h"
#include "services/protocol/Protocol.h"
#include "services/server/ClientSession.h"
#include "services/server/DecoyPassword.h"
#include "services/server/KeyedRateLimits.h"
#include "services/server/ServerMetrics.h"
#include "services/server/ServerOptions.h"
#include "services/server/SharedRateLimits.h"

namespace services::server {

// Carries out the requests of remote clients on the service core, as the
// caller each connection's session stands for: the access rules, validation
// and limits all apply here, on the server. Thread-safe; the requests of one
// session must come one at a time (the connection keeps them in order).
class RequestHandler {
public:
    // `serverId` names this process's pending on-disconnect writes in the tree.
    RequestHandler(ServiceCore& core, ServerMetrics& metrics, const ConnectionLimits& limits, std::string serverId);

    // Makes the on-disconnect writes of connections that a previous run of
    // this server lost without closing them (it was killed); call before
    // serving. With another server's id: that server's, once it is silent.
    void ApplyLeftoverOnDisconnectWrites();
    void ApplyLeftoverOnDisconnectWrites(const std::string& serverId);

    // The response text to one request.
    std::string Handle(ClientSession& session, const protocol::Request& request);
    // The connection has ended: its watches go and its on-disconnect writes are made.
    void Close(ClientSession& session);
    // Checks the session again when it is due (expiry, revocation); an ended
    // session makes the connection anonymous and tells the client.
    void RecheckSession(ClientSession& session);
    // Looks whether sessions were ended since the last look, in any process;
    // if so, every connection checks its session at its next check.
    void PollSessionEnds();

    using Response = Result<nlohmann::ordered_json>;

private:
    using Operation = Response (RequestHandler::*)(ClientSession&, const protocol::Request&);

    // Accounts (AccountRequests.cpp).
    Response SignUp(ClientSession& session, const protocol::Request& request);
    Response SignIn(ClientSession& session, const protocol::Request& request);
    Response SignInWithCode(ClientSession& session, const protocol::Request& request);
    Response Resume(ClientSession& session, const protocol::Request& request);
    Response SignOut(ClientSession& session, const protocol::Request& request);
    Response StartSession(ClientSession& session, const Result<AuthSession>& signedIn);
    bool ThrottleSignIn(const ClientSession& session, const std::string& account);
    // A new caller for the session: every watch is registered again for it.
    void SetCaller(ClientSession& session, std::string token, Caller caller);

    // The tree (TreeRequests.cpp).
    Response Read(ClientSession& session, const protocol::Request& request);
    Response QueryChildren(ClientSession& session, const protocol::Request& request);
    Response Set(ClientSession& session, const protocol::Request& request);
    Response CompareAndSet(ClientSession& session, const protocol::Request& request);
    Response Update(ClientSession& session, const protocol::Request& request);
    Response Watch(ClientSession& session, const protocol::Request& request);
    Response Unwatch(ClientSession& session, const protocol::Request& request);
    Response OnDisconnectSet(ClientSession& session, const protocol::Request& request);
    Response OnDisconnectCancel(ClientSession& session, const protocol::Request& request);
    Status Register(ClientSession& session, std::int64_t watchKey, ClientWatch& watch);
    void DropWatches(ClientSession& session);
    // Keeps the session's on-disconnect writes in the tree, so a restart after a crash still makes them.
    Status PersistOnDisconnect(const ClientSession& session);
    std::string PendingNode(std::uint64_t connectionId) const;

    // The arena (ArenaRequests.cpp).
    Response ArenaOpponents(ClientSession& session, const protocol::Request& request);
    Response ArenaStart(ClientSession& session, const protocol::Request& request);
    Response ArenaFinish(ClientSession& session, const protocol::Request& request);
    Response ArenaHistory(ClientSession& session, const protocol::Request& request);
    Response ArenaLog(ClientSession& session, const protocol::Request& request);

    // Game service and analytics (GameRequests.cpp).
    Response GamesSignIn(ClientSession& session, const protocol::Request& request);
    Response GamesAuthCode(ClientSession& session, const protocol::Request& request);
    Response AchievementDefinitions(ClientSession& session, const protocol::Request& request);
    Response Achievements(ClientSession& session, const protocol::Request& request);
    Response Unlock(ClientSession& session, const protocol::Request& request);
    Response Increment(ClientSession& session, const protocol::Request& request);
    Response SetSteps(ClientSession& session, const protocol::Request& request);
    Response SubmitScore(ClientSession& session, const protocol::Request& request);
    Response TopScores(ClientSession& session, const protocol::Request& request);
    Response PlayerCentered(ClientSession& session, const protocol::Request& request);
    Response LogEvent(ClientSession& session, const protocol::Request& request);
    Response Ping(ClientSession& session, const protocol::Request& request);

    ServiceCore& m_core;
    ServerMetrics& m_metrics;
    ConnectionLimits m_limits;
    std::string m_serverId;
    KeyedRateLimits m_requestsPerAccount;
    // Shared by every process on the database. An account's tries from an
    // address it has signed in from before have a bucket of their own.
    SharedRateLimits m_signInsPerAccount;
    SharedRateLimits m_signInsPerAddress;
    DecoyPassword m_decoy;
    std::map<std::string, Operation, std::less<>> m_operations;
    // Bumped by PollSessionEnds when the accounts' mark changed.
    std::atomic<std::uint64_t> m_sessionEnds{0};
    Mutex m_sessionMarkMutex;
    std::string m_sessionMark GUARDED_BY(m_sessionMarkMutex);
};

}  // namespace services::server
