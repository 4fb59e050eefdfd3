#pragma once

#include <optional>
#include <string>
#include <utility>

#include "services/Assert.h"

namespace services {

// Why a request was refused. The message is meant for the player or the
// operator; the code lets a client react without parsing text.
enum class ErrorCode {
    None,
    InvalidArgument,   // malformed path, key, value or JSON
    LimitExceeded,     // key too long, tree too deep, write too large
    PermissionDenied,  // refused by the access rules
    ValidationFailed,  // refused by a .validate rule
    NotFound,          // unknown account, achievement, leaderboard, code
    AlreadyExists,     // account exists
    WrongPassword,
    WeakPassword,
    InvalidEmail,
    Unauthenticated,  // missing or expired session token
    Conflict,         // compare-and-set saw another value
    Storage,          // the database file failed
    OutdatedClient,   // the request needs a newer game (other content, an older way of asking)
};

// Both are [[nodiscard]]: a failure that nobody reads is a bug. Where a
// caller truly has nothing to do with one, it logs it.
class [[nodiscard]] Status {
public:
    Status() = default;
    static Status Ok() { return {}; }
    static Status Error(ErrorCode code, std::string message) { return Status(code, std::move(message)); }

    bool IsOk() const { return m_code == ErrorCode::None; }
    explicit operator bool() const { return IsOk(); }
    ErrorCode Code() const { return m_code; }
    const std::string& Message() const { return m_message; }

private:
    Status(ErrorCode code, std::string message) : m_code(code), m_message(std::move(message)) {}
    ErrorCode m_code = ErrorCode::None;
    std::string m_message;
};

// A value or the reason there is none. Built from a status, that status
// must be an error; `Value()` may be read only when it is OK.
template <typename T>
class [[nodiscard]] Result {
public:
    Result(T value) : m_value(std::move(value)) {}       // NOLINT: implicit by design
    Result(Status error) : m_status(std::move(error)) {  // NOLINT
        STARSQUAD_ASSERT(!m_status.IsOk(), "a Result built from a status needs an error; an OK one has no value");
    }

    bool IsOk() const { return m_status.IsOk(); }
    explicit operator bool() const { return IsOk(); }
    const Status& GetStatus() const { return m_status; }
    const std::string& Message() const { return m_status.Message(); }
    ErrorCode Code() const { return m_status.Code(); }
    const T& Value() const& { return *CheckedValue(); }
    T& Value() & { return *CheckedValue(); }
    T&& Value() && { return std::move(*CheckedValue()); }
    const T* operator->() const { return &*CheckedValue(); }
    T* operator->() { return &*CheckedValue(); }

private:
    const std::optional<T>& CheckedValue() const {
        STARSQUAD_ASSERT(m_value.has_value(), "Value() of a Result that holds an error");
        return m_value;
    }
    std::optional<T>& CheckedValue() {
        STARSQUAD_ASSERT(m_value.has_value(), "Value() of a Result that holds an error");
        return m_value;
    }

    std::optional<T> m_value;
    Status m_status;
};

}  // namespace services
