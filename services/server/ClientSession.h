#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "services/Caller.h"
#include "services/Database.h"
#include "services/server/OutgoingMessage.h"
#include "services/server/TokenBucket.h"

namespace services::server {

// Where a connection's events go. SendEvent may be called from any thread
// (watch callbacks run on the database's notifier thread); the events one
// thread sends reach the client in the order it sent them.
class ClientChannel {
public:
    virtual ~ClientChannel() = default;
    virtual void SendEvent(OutgoingMessage message) = 0;
};

struct ClientWatch {
    std::string path;
    WatchId watch = 0;
};

// A write the server makes for a connection when it ends.
struct OnDisconnectWrite {
    std::string path;
    std::string json;  // the value, as JSON text ("null" removes)
};

// What the server knows of one connection. Touched only by the requests of
// that connection, which run one at a time.
struct ClientSession {
    std::string peerAddress;
    std::uint64_t connectionId = 0;
    std::weak_ptr<ClientChannel> channel;

    std::string token;  // the account session's bearer token; never logged
    Caller caller = Caller::Anonymous();
    std::int64_t sessionCheckedMs = 0;
    std::uint64_t sessionEndsSeen = 0;  // RequestHandler's count of ended-session news at that check

    // By the id of the request that made each watch (the id its events carry).
    std::map<std::int64_t, ClientWatch> watches;
    std::vector<OnDisconnectWrite> onDisconnect;
};

}  // namespace services::server
