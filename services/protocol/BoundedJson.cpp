#include "services/protocol/BoundedJson.h"

#include <string>
#include <type_traits>
#include <unordered_set>
#include <utility>
#include <vector>

namespace services::protocol {

namespace {

// Builds the value as the library's own reader does, on a stack of its own
// (the reader never recurses), and stops at the first value that would go
// too deep or a key an object already has.
template <class Json>
class BoundedBuilder {
public:
    using Integer = typename Json::number_integer_t;
    using Unsigned = typename Json::number_unsigned_t;
    using Float = typename Json::number_float_t;
    using String = typename Json::string_t;
    using Binary = typename Json::binary_t;

    explicit BoundedBuilder(std::size_t maxNesting) : m_maxNesting(maxNesting) {}

    bool null() { return Put(Json(nullptr)); }
    bool boolean(bool value) { return Put(Json(value)); }
    bool number_integer(Integer value) { return Put(Json(value)); }
    bool number_unsigned(Unsigned value) { return Put(Json(value)); }
    bool number_float(Float value, const String&) { return Put(Json(value)); }
    bool string(String& value) { return Put(Json(std::move(value))); }
    bool binary(Binary&) { return Fail("Binary values are not supported."); }

    bool start_object(std::size_t) {
        if constexpr (!std::is_same_v<Json, nlohmann::json>) {
            m_keys.emplace_back();
        }
        return Open(Json::object());
    }
    bool key(String& key) {
        auto& object = m_open.back()->template get_ref<typename Json::object_t&>();
        if constexpr (std::is_same_v<Json, nlohmann::json>) {
            auto [it, added] = object.emplace(key, Json());
            if (!added) {
                return Twice(key);
            }
            m_key = &it->second;
        } else {
            // The ordered map looks keys up one by one: a set of its own keeps
            // a wide object linear.
            if (!m_keys.back().insert(key).second) {
                return Twice(key);
            }
            auto& entries = static_cast<std::vector<typename Json::object_t::value_type>&>(object);
            m_key = &entries.emplace_back(std::move(key), Json()).second;
        }
        return true;
    }
    bool end_object() {
        if constexpr (!std::is_same_v<Json, nlohmann::json>) {
            m_keys.pop_back();
        }
        return Close();
    }
    bool start_array(std::size_t) { return Open(Json::array()); }
    bool end_array() { return Close(); }

    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) {
        return Fail(std::string(NotJson));
    }

    Result<Json> Take() {
        if (!m_error.empty()) {
            return Status::Error(m_errorCode, m_error);
        }
        return std::move(m_root);
    }

private:
    // Where the next value goes: the root, the last key read, or the end of an array.
    Json* Slot() {
        if (m_open.empty()) {
            return &m_root;
        }
        Json& parent = *m_open.back();
        if (parent.is_array()) {
            parent.push_back(Json());
            return &parent.back();
        }
        return std::exchange(m_key, nullptr);
    }
    bool Put(Json value) {
        *Slot() = std::move(value);
        return true;
    }
    bool Open(Json empty) {
        if (m_open.size() >= m_maxNesting) {
            m_errorCode = ErrorCode::LimitExceeded;
            return Fail("The message nests arrays and objects deeper than " + std::to_string(m_maxNesting) +
                        " levels.");
        }
        Json* slot = Slot();
        *slot = std::move(empty);
        m_open.push_back(slot);
        return true;
    }
    bool Close() {
        // Moving the container through a new value points its children back
        // at it, which a build with the library's diagnostics checks.
        Json& closed = *m_open.back();
        closed = Json(std::move(closed));
        m_open.pop_back();
        return true;
    }
    bool Twice(const String& key) { return Fail("The key \"" + std::string(key) + "\" appears twice in one object."); }
    bool Fail(std::string message) {
        if (m_error.empty()) {
            m_error = std::move(message);
        }
        return false;
    }

    std::size_t m_maxNesting;
    Json m_root;
    std::vector<Json*> m_open;  // the arrays and objects being filled, innermost last
    Json* m_key = nullptr;
    std::vector<std::unordered_set<String>> m_keys;  // of the open ordered objects
    ErrorCode m_errorCode = ErrorCode::InvalidArgument;
    std::string m_error;
};

}  // namespace

template <class Json>
Result<Json> ParseBoundedJson(std::string_view text, std::size_t maxNesting) {
    BoundedBuilder<Json> builder(maxNesting);
    // Strict: one value and nothing after it but white space.
    const bool parsed = Json::sax_parse(text.begin(), text.end(), &builder, Json::input_format_t::json, true);
    Result<Json> result = builder.Take();
    if (parsed || !result) {
        return result;
    }
    return Status::Error(ErrorCode::InvalidArgument, std::string(NotJson));
}

template Result<nlohmann::json> ParseBoundedJson<nlohmann::json>(std::string_view, std::size_t);
template Result<nlohmann::ordered_json> ParseBoundedJson<nlohmann::ordered_json>(std::string_view, std::size_t);

}  // namespace services::protocol
