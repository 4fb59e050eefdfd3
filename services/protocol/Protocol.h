#pragma once
// The network protocol between the game (or any client) and starsquad-server:
// one JSON object per WebSocket text message. docs/protocol.md describes it
// for client writers; this header is its one definition in code.
//
//   client:  {"id":7,"op":"read","path":"users/abc"}
//   server:  {"id":7,"ok":true,"value":{...}}
//            {"id":7,"ok":false,"code":"PermissionDenied","message":"..."}
//            {"event":"value","watch":9,"value":...}
//            {"event":"cancelled","watch":9,"reason":"..."}
//            {"event":"signedOut","reason":"..."}

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "services/Status.h"

namespace services::protocol {

// The protocol's version; the WebSocket subprotocol names it.
inline constexpr int Version = 1;
inline constexpr std::string_view Subprotocol = "starsquad.v1";
// Request ids are whole numbers a JSON double can hold exactly.
inline constexpr std::int64_t MaxRequestId = (std::int64_t{1} << 53) - 1;

// One request of a client. `body` is the whole message; its fields depend on `op`.
// NOLINTNEXTLINE(bugprone-exception-escape): its implicit moves are nlohmann::json's, which do not throw
struct Request {
    std::int64_t id = 0;
    std::string op;
    nlohmann::json body;
};

// Parses one client message. A message that is not a JSON object, or has no
// id in 1..MaxRequestId, or no text `op`, is refused; the error's id is 0 then
// unless an id could be read (see RequestIdOf).
Result<Request> ParseRequest(std::string_view text);
// The request id of a message that ParseRequest refused, when it has one (0 otherwise).
std::int64_t RequestIdOf(std::string_view text);

// What the server sends.
// SignedOut: the connection's session ended (expired, revoked, signed out elsewhere).
enum class MessageKind { Response, Value, Cancelled, SignedOut };

// NOLINTNEXTLINE(bugprone-exception-escape): as for Request
struct ServerMessage {
    MessageKind kind = MessageKind::Response;
    std::int64_t id = 0;           // the request's id, or the watch's id for events
    bool ok = false;               // responses only
    nlohmann::ordered_json value;  // result of a response, value of an event
    ErrorCode code = ErrorCode::None;
    std::string message;  // the refusal's message, or a cancellation's reason
};

// Parses one server message (the client's side of the protocol).
Result<ServerMessage> ParseServerMessage(std::string_view text);

// Message texts the server sends.
std::string OkResponse(std::int64_t id, const nlohmann::ordered_json& result);
std::string ErrorResponse(std::int64_t id, const Status& status);
// `valueJson` is already JSON text (wire form of the watched node; "null" when absent).
std::string ValueEvent(std::int64_t watch, std::string_view valueJson);
// The same event in three parts, so that every watcher of one change can
// share the value's text: the head (it names the watch), the value, the tail.
inline constexpr std::size_t MaxValueEventHead = 64;
using ValueEventHead = std::array<char, MaxValueEventHead>;
// Writes the head into `head` and returns its length.
std::size_t WriteValueEventHead(std::int64_t watch, ValueEventHead& head);
inline constexpr std::string_view ValueEventTail = "}";
std::string CancelledEvent(std::int64_t watch, std::string_view reason);
std::string SignedOutEvent(std::string_view reason);

// The wire names of error codes ("PermissionDenied", ...).
const char* ErrorCodeName(ErrorCode code);
std::optional<ErrorCode> ErrorCodeFromName(std::string_view name);

}  // namespace services::protocol
