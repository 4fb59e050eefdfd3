/*
 * Translates between protocol message texts and the structs the rest of the program works with. On
 * the server side ParseRequest turns a text into a Request, and RequestIdOf digs out the id when
 * that fails, so that ErrorResponse can still name the request. The response and event writers
 * build the texts that ParseServerMessage sorts back into kinds on the client side. Both
 * directions share IdField's range rule and the ErrorNames table, and nothing is kept between
 * calls.
 */
#include "services/protocol/Protocol.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <utility>

#include "services/protocol/BoundedJson.h"

namespace services::protocol {

namespace {

// Searched in both directions, by ErrorCodeName and ErrorCodeFromName. The array size must equal
// the number of rows: a missing row would leave a last pair with a null name, which
// ErrorCodeFromName would then compare as text.
constexpr std::array<std::pair<ErrorCode, const char*>, 14> ErrorNames{{
    {ErrorCode::None, "None"},
    {ErrorCode::InvalidArgument, "InvalidArgument"},
    {ErrorCode::LimitExceeded, "LimitExceeded"},
    {ErrorCode::PermissionDenied, "PermissionDenied"},
    {ErrorCode::ValidationFailed, "ValidationFailed"},
    {ErrorCode::NotFound, "NotFound"},
    {ErrorCode::AlreadyExists, "AlreadyExists"},
    {ErrorCode::WrongPassword, "WrongPassword"},
    {ErrorCode::WeakPassword, "WeakPassword"},
    {ErrorCode::InvalidEmail, "InvalidEmail"},
    {ErrorCode::Unauthenticated, "Unauthenticated"},
    {ErrorCode::Conflict, "Conflict"},
    {ErrorCode::Storage, "Storage"},
    {ErrorCode::OutdatedClient, "OutdatedClient"},
}};

Status Malformed(std::string message) {
    return Status::Error(ErrorCode::InvalidArgument, std::move(message));
}

// The id field when it is a whole number in range; 0 otherwise.
std::int64_t IdField(const nlohmann::json& message, const char* name) {
    // A float is refused even when it is whole: 7 gives 7, but 7.0 and "7" give 0. Since 0 is
    // outside the valid range, callers can use it to mean "no id".
    auto it = message.find(name);
    if (it == message.end() || !it->is_number_integer()) {
        return 0;
    }
    // The parser stores non-negative whole numbers as unsigned. The range check comes before the
    // cast, because a number above the int64 range would turn negative: 2^64-1 would become -1.
    if (it->is_number_unsigned()) {
        const auto value = it->get<std::uint64_t>();
        return value <= static_cast<std::uint64_t>(MaxRequestId) ? static_cast<std::int64_t>(value) : 0;
    }
    // Parsed text gets here with negative numbers only, but JSON built in code may hold a positive
    // signed number, so both ends are checked.
    const auto value = it->get<std::int64_t>();
    return value >= 1 && value <= MaxRequestId ? value : 0;
}

}  // namespace

Result<Request> ParseRequest(std::string_view text) {
    auto parsed = ParseBoundedJson<nlohmann::json>(text);
    // Only the plain "not JSON" failure gets the protocol's own wording. Other failures of the
    // bounded parser, such as a different code, pass through below with their own status.
    if (!parsed && parsed.Code() == ErrorCode::InvalidArgument && parsed.Message() == NotJson) {
        return Malformed("A request must be one JSON object.");
    }
    if (!parsed) {
        return parsed.GetStatus();
    }
    nlohmann::json message = std::move(parsed).Value();
    if (!message.is_object()) {
        return Malformed("A request must be one JSON object.");
    }
    Request request;
    // Checked before the op, so a message lacking both is refused for its id.
    request.id = IdField(message, "id");
    if (request.id == 0) {
        return Malformed("A request needs an \"id\" from 1 to 2^53-1.");
    }
    auto op = message.find("op");
    if (op == message.end() || !op->is_string()) {
        return Malformed("A request needs an \"op\" text.");
    }
    // The op is copied out before the message is moved into the body, because the iterator points
    // into that message. The body still holds "id" and "op" beside the operation's own fields.
    request.op = op->get<std::string>();
    request.body = std::move(message);
    return request;
}

// Drives nlohmann's SAX parser, which builds no tree; a callback that returns false stops it. In
// {"a":{"id":5},"id":7} the 5 is passed over, as it sits at depth 2, and the 7 is taken at depth
// 1, ending the parse.
std::int64_t RequestIdOf(std::string_view text) {
    // Reads up to the top level's "id" and stops there: a refused message may
    // be huge or nest without bound, and its id is all the refusal needs.
    struct IdReader {
        using json = nlohmann::json;
        int depth = 0;
        // True while the value being read belongs to a top-level "id" key. Each key sets it
        // afresh, so a nested key clears it.
        bool atId = false;
        std::int64_t id = 0;

        // Every scalar callback ends up here. Those for null, booleans, floats and texts pass 0,
        // so an id of such a type yields 0 and still ends the search.
        bool Scalar(std::int64_t value) {
            if (atId && depth == 1) {
                id = value >= 1 && value <= MaxRequestId ? value : 0;
                return false;
            }
            return true;
        }
        bool null() { return Scalar(0); }
        bool boolean(bool) { return Scalar(0); }
        bool number_integer(json::number_integer_t value) { return Scalar(value); }
        bool number_unsigned(json::number_unsigned_t value) {
            return Scalar(value <= static_cast<std::uint64_t>(MaxRequestId) ? static_cast<std::int64_t>(value) : 0);
        }
        bool number_float(json::number_float_t, const json::string_t&) { return Scalar(0); }
        bool string(json::string_t&) { return Scalar(0); }
        bool binary(json::binary_t&) { return false; }
        bool start_object(std::size_t) { return Open(true); }
        bool start_array(std::size_t) { return Open(false); }
        // The depth grows only after the check, so depth 0 means the message's outermost value is
        // opening, and depth 1 with atId means the id itself is an object or array.
        bool Open(bool object) {
            if ((atId && depth == 1) || (depth == 0 && !object)) {
                return false;  // the id is no number, or the message no object
            }
            ++depth;
            return true;
        }
        // Closing the outermost object returns false, so text after it is not read and the id
        // stays 0.
        bool end_object() { return --depth > 0; }
        bool end_array() { return --depth > 0; }
        bool key(json::string_t& name) {
            atId = depth == 1 && name == "id";
            return true;
        }
        bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) { return false; }
    } reader;
    // The returned success flag is of no use here, since finding the id also stops the parse with
    // false. The reader's id is the whole result.
    nlohmann::json::sax_parse(text.begin(), text.end(), &reader);
    return reader.id;
}

// The presence of "event" decides the form: with it the message is an event, without it a
// response. Fields that are missing but not essential get defaults, while a missing id, "ok" or
// known event name refuses the message.
Result<ServerMessage> ParseServerMessage(std::string_view text) {
    auto read = ParseBoundedJson<nlohmann::ordered_json>(text);
    if (!read) {
        return Malformed("A server message must be one JSON object: " + read.Message());
    }
    nlohmann::ordered_json message = std::move(read).Value();
    if (!message.is_object()) {
        return Malformed("A server message must be one JSON object.");
    }
    ServerMessage parsed;
    auto event = message.find("event");
    if (event != message.end()) {
        if (!event->is_string()) {
            return Malformed("An event's name must be a text.");
        }
        const std::string name = event->get<std::string>();
        if (name == "value") {
            parsed.kind = MessageKind::Value;
        } else if (name == "cancelled") {
            parsed.kind = MessageKind::Cancelled;
        } else if (name == "signedOut") {
            // Returns before the watch id is checked, because this event concerns the whole
            // connection and SignedOutEvent writes no "watch".
            parsed.kind = MessageKind::SignedOut;
            auto reason = message.find("reason");
            parsed.message = reason != message.end() && reason->is_string() ? reason->get<std::string>() : "";
            return parsed;
        } else {
            return Malformed("Unknown event \"" + name + "\".");
        }
        parsed.id = IdField(message, "watch");
        if (parsed.id == 0) {
            return Malformed("An event needs its \"watch\" id.");
        }
        if (parsed.kind == MessageKind::Value) {
            auto value = message.find("value");
            parsed.value = value != message.end() ? std::move(*value) : nlohmann::ordered_json();
        } else {
            auto reason = message.find("reason");
            parsed.message = reason != message.end() && reason->is_string() ? reason->get<std::string>() : "";
        }
        return parsed;
    }
    parsed.kind = MessageKind::Response;
    parsed.id = IdField(message, "id");
    auto ok = message.find("ok");
    if (ok == message.end() || !ok->is_boolean()) {
        return Malformed("A response needs \"ok\".");
    }
    parsed.ok = ok->get<bool>();
    // Only a success must carry an id. A refusal may come with id 0, which is what RequestIdOf
    // gives when the refused message had none to read.
    if (parsed.ok) {
        if (parsed.id == 0) {
            return Malformed("A response needs its request's \"id\".");
        }
        // OkResponse leaves out a null result, so a missing "result" is read back as null.
        auto result = message.find("result");
        parsed.value = result != message.end() ? std::move(*result) : nlohmann::ordered_json();
        return parsed;
    }
    auto code = message.find("code");
    auto messageText = message.find("message");
    const std::optional<ErrorCode> known =
        code != message.end() && code->is_string() ? ErrorCodeFromName(code->get<std::string>()) : std::nullopt;
    // A code this client does not know yet still refuses the request.
    parsed.code = known && *known != ErrorCode::None ? *known : ErrorCode::InvalidArgument;
    // A missing or mistyped text does not spoil the refusal; a general sentence stands in for it.
    parsed.message =
        messageText != message.end() && messageText->is_string() ? messageText->get<std::string>() : "Request refused.";
    return parsed;
}

std::string OkResponse(std::int64_t id, const nlohmann::ordered_json& result) {
    nlohmann::ordered_json message{{"id", id}, {"ok", true}};
    if (!result.is_null()) {
        message["result"] = result;
    }
    // The replace handler swaps invalid UTF-8 for the replacement character; the default handler
    // would throw. The other writers that use dump do the same.
    return message.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

std::string ErrorResponse(std::int64_t id, const Status& status) {
    const nlohmann::ordered_json message{
        {"id", id}, {"ok", false}, {"code", ErrorCodeName(status.Code())}, {"message", status.Message()}};
    return message.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

// The bytes get no terminating zero, so the returned length is the only mark of their end. The
// fixed parts take 25 and 9 characters, so watch 9 gives 25 + 1 + 9 = 35, and the longest int64
// gives 54 of the 64 available.
std::size_t WriteValueEventHead(std::int64_t watch, ValueEventHead& head) {
    constexpr std::string_view Start = R"({"event":"value","watch":)";
    constexpr std::string_view Value = R"(,"value":)";
    char* out = std::copy(Start.begin(), Start.end(), head.data());
    // 20 characters hold any int64, so the head always fits.
    static_assert(Start.size() + 20 + Value.size() <= MaxValueEventHead);
    out = std::to_chars(out, head.data() + head.size(), watch).ptr;
    out = std::copy(Value.begin(), Value.end(), out);
    return static_cast<std::size_t>(out - head.data());
}

// Joins the parts without parsing the value, so valueJson must already be one complete JSON value.
// Watch 9 with true gives {"event":"value","watch":9,"value":true}.
std::string ValueEvent(std::int64_t watch, std::string_view valueJson) {
    ValueEventHead head;
    std::string text(head.data(), WriteValueEventHead(watch, head));
    text += valueJson.empty() ? std::string_view("null") : valueJson;
    text += ValueEventTail;
    return text;
}

std::string CancelledEvent(std::int64_t watch, std::string_view reason) {
    const nlohmann::ordered_json message{{"event", "cancelled"}, {"watch", watch}, {"reason", reason}};
    return message.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

std::string SignedOutEvent(std::string_view reason) {
    const nlohmann::ordered_json message{{"event", "signedOut"}, {"reason", reason}};
    return message.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

const char* ErrorCodeName(ErrorCode code) {
    for (const auto& [value, name] : ErrorNames) {
        if (value == code) {
            return name;
        }
    }
    // A code without a row still gets a name that the other side can read, the same code
    // ParseServerMessage falls back to.
    return "InvalidArgument";
}

std::optional<ErrorCode> ErrorCodeFromName(std::string_view name) {
    for (const auto& [value, known] : ErrorNames) {
        if (name == known) {
            return value;
        }
    }
    return std::nullopt;
}

}  // namespace services::protocol
