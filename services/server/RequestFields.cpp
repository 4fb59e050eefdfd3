/*
 * Looks up one named field in a request's JSON and returns it typed, or an InvalidArgument status
 * naming the field and the expected type. Nothing is converted between types: the text "5" is no
 * whole number, and 1 is no bool. A body that isn't an object finds no fields at all.
 */
#include "services/server/RequestFields.h"

#include <limits>

namespace services::server {

namespace {
Status Missing(const char* name, const char* type) {
    return Status::Error(ErrorCode::InvalidArgument, std::string("The request needs \"") + name + "\" (" + type + ").");
}

// The library stores large positive numbers as unsigned. 9223372036854775807 passes, while
// 9223372036854775808 is refused because reading it as int64 would turn it negative. 2.0 is a
// float and is refused too.
bool IsInteger(const nlohmann::json& value) {
    return value.is_number_integer() &&
           (!value.is_number_unsigned() ||
            value.get<std::uint64_t>() <= static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max()));
}
}  // namespace

Result<std::string> TextField(const nlohmann::json& body, const char* name) {
    auto it = body.find(name);
    if (it == body.end() || !it->is_string()) {
        return Missing(name, "a text");
    }
    return it->get<std::string>();
}

Result<std::int64_t> IntegerField(const nlohmann::json& body, const char* name) {
    auto it = body.find(name);
    if (it == body.end() || !IsInteger(*it)) {
        return Missing(name, "a whole number");
    }
    return it->get<std::int64_t>();
}

Result<bool> BoolField(const nlohmann::json& body, const char* name) {
    auto it = body.find(name);
    if (it == body.end() || !it->is_boolean()) {
        return Missing(name, "true or false");
    }
    return it->get<bool>();
}

Result<std::optional<std::int64_t>> OptionalIntegerField(const nlohmann::json& body, const char* name) {
    auto it = body.find(name);
    if (it == body.end() || it->is_null()) {
        return std::optional<std::int64_t>();
    }
    if (!IsInteger(*it)) {
        return Missing(name, "a whole number");
    }
    return std::optional<std::int64_t>(it->get<std::int64_t>());
}

const nlohmann::json& ValueField(const nlohmann::json& body, const char* name) {
    // Static, so the returned reference outlives the call; otherwise it points into `body` and
    // lives only as long as that.
    static const nlohmann::json Null;
    auto it = body.find(name);
    return it == body.end() ? Null : *it;
}

}  // namespace services::server
