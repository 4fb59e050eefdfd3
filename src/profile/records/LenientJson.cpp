/*
 * Reads loosely typed JSON values into plain C++ fields. A ReadField call looks up the key, passes
 * the value to the converter for the field's type and assigns only on success, so the caller's
 * default survives a failure. Integers in text form go through ParseInt64, which also reads the
 * keys of arrays stored as objects. Nothing is logged here: callers that must know about a failure
 * ask the converter themselves.
 */
#include "profile/records/LenientJson.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <limits>

namespace records {

namespace {
std::string_view Trim(std::string_view text) {
    // isspace is undefined for negative values, which a plain char can hold for non-ASCII bytes,
    // hence the cast.
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front()))) {
        text.remove_prefix(1);
    }
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back()))) {
        text.remove_suffix(1);
    }
    return text;
}

std::optional<std::int64_t> WholeNumber(double number) {
    // The limits lie just inside the 64-bit range of about 9.22e18, because casting a double
    // beyond that range is undefined. So 12.0 gives 12, while 12.5, NaN and 1e19 give none.
    if (!std::isfinite(number) || number != std::floor(number) || number < -9.2e18 || number > 9.2e18) {
        return std::nullopt;
    }
    return static_cast<std::int64_t>(number);
}

int ClampToInt(std::int64_t value) {
    // Out-of-range values stop at the nearest limit instead of wrapping: with a 32-bit int,
    // 3000000000 becomes 2147483647.
    return static_cast<int>(
        std::clamp<std::int64_t>(value, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

const nlohmann::json* Find(const nlohmann::json& object, std::string_view key) {
    if (!object.is_object()) {
        return nullptr;
    }
    const auto found = object.find(std::string(key));
    // Points into the caller's object, so it is valid only while that object lives unchanged.
    return found == object.end() ? nullptr : &*found;
}
}  // namespace

std::optional<std::int64_t> ParseInt64(std::string_view text) {
    text = Trim(text);
    // from_chars takes no leading plus sign, so it is removed first.
    if (!text.empty() && text.front() == '+') {
        text.remove_prefix(1);
    }
    std::int64_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The whole text must be used up; otherwise "12abc" would pass as 12.
    if (error == std::errc() && end == text.data() + text.size() && !text.empty()) {
        return value;
    }
    // Second try for whole numbers written as floating ones: "1e3" stops the integer parse at the
    // "e" but gives 1000 here.
    double number = 0.0;
    const auto [dend, derror] = std::from_chars(text.data(), text.data() + text.size(), number);
    if (derror == std::errc() && dend == text.data() + text.size() && !text.empty()) {
        return WholeNumber(number);
    }
    return std::nullopt;
}

std::optional<bool> ParseBool(std::string_view text) {
    text = Trim(text);
    std::string lower(text);
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    if (lower == "true") {
        return true;
    }
    if (lower == "false") {
        return false;
    }
    return std::nullopt;
}

std::optional<std::int64_t> LenientInt64(const nlohmann::json& value) {
    if (value.is_number_integer()) {
        return value.get<std::int64_t>();
    }
    if (value.is_number_float()) {
        return WholeNumber(value.get<double>());
    }
    if (value.is_string()) {
        return ParseInt64(value.get_ref<const std::string&>());
    }
    return std::nullopt;
}

std::optional<float> LenientFloat(const nlohmann::json& value) {
    if (value.is_number()) {
        return value.get<float>();
    }
    if (value.is_string()) {
        const std::string_view text = Trim(value.get_ref<const std::string&>());
        double number = 0.0;
        const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
        // from_chars also accepts "inf" and "nan", which must not reach a field.
        if (error == std::errc() && end == text.data() + text.size() && !text.empty() && std::isfinite(number)) {
            return static_cast<float>(number);
        }
    }
    return std::nullopt;
}

std::optional<bool> LenientBool(const nlohmann::json& value) {
    if (value.is_boolean()) {
        return value.get<bool>();
    }
    if (value.is_string()) {
        return ParseBool(value.get_ref<const std::string&>());
    }
    return std::nullopt;
}

std::optional<std::string> LenientText(const nlohmann::json& value) {
    if (value.is_string()) {
        return value.get<std::string>();
    }
    if (value.is_number() || value.is_boolean()) {
        // For these kinds dump() gives the bare text, so a stored 12 reads as "12" and true as
        // "true".
        return value.dump();
    }
    return std::nullopt;
}

void ReadField(const nlohmann::json& object, std::string_view key, int& field) {
    if (const nlohmann::json* value = Find(object, key)) {
        if (auto number = LenientInt64(*value)) {
            field = ClampToInt(*number);
        }
    }
}

void ReadField(const nlohmann::json& object, std::string_view key, float& field) {
    if (const nlohmann::json* value = Find(object, key)) {
        if (auto number = LenientFloat(*value)) {
            field = *number;
        }
    }
}

void ReadField(const nlohmann::json& object, std::string_view key, bool& field) {
    if (const nlohmann::json* value = Find(object, key)) {
        if (auto flag = LenientBool(*value)) {
            field = *flag;
        }
    }
}

void ReadField(const nlohmann::json& object, std::string_view key, std::string& field) {
    if (const nlohmann::json* value = Find(object, key)) {
        if (auto text = LenientText(*value)) {
            field = *text;
        }
    }
}

void ReadField(const nlohmann::json& object, std::string_view key, std::vector<int>& field) {
    std::optional<std::vector<int>> list;
    // Goes through the optional overload to tell a missing list from an empty one: the first keeps
    // the field, the second clears it.
    ReadField(object, key, list);
    if (list) {
        field = std::move(*list);
    }
}

void ReadField(const nlohmann::json& object, std::string_view key, std::optional<std::vector<int>>& field) {
    std::optional<std::vector<nlohmann::json>> entries = ArrayAt(object, key);
    if (!entries) {
        return;
    }
    // Filled apart from the field, so old entries are replaced, not added to. [3, "x", 5] gives
    // {3, 5}: entries after a skipped one move up.
    std::vector<int> list;
    for (const nlohmann::json& entry : *entries) {
        if (auto number = LenientInt64(entry)) {
            list.push_back(ClampToInt(*number));
        }
    }
    field = std::move(list);
}

std::optional<std::vector<nlohmann::json>> ArrayAt(const nlohmann::json& object, std::string_view key) {
    const nlohmann::json* value = Find(object, key);
    if (value == nullptr) {
        return std::nullopt;
    }
    if (value->is_array()) {
        return value->get<std::vector<nlohmann::json>>();
    }
    if (value->is_object()) {
        // Keyed by position: take the entries in index order.
        std::vector<std::pair<std::int64_t, const nlohmann::json*>> indexed;
        // Keys that are not whole numbers of 0 or more are ignored. The pointers refer to entries
        // of the caller's object, so copies are made only in the last loop.
        for (const auto& [entryKey, entry] : value->items()) {
            if (auto index = ParseInt64(entryKey); index && *index >= 0) {
                indexed.emplace_back(*index, &entry);
            }
        }
        // The object iterates in text order, where "10" comes before "2"; sorting by number
        // restores the array order. Gaps close: keys "0" and "2" give a list of two.
        std::sort(indexed.begin(), indexed.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
        std::vector<nlohmann::json> list;
        for (const auto& [index, entry] : indexed) {
            list.push_back(*entry);
        }
        return list;
    }
    return std::nullopt;
}

std::optional<nlohmann::json> ParseObject(std::string_view text) {
    // With exceptions switched off, malformed text gives a discarded value instead of a throw.
    // Valid JSON of another kind, such as an array, is refused as well.
    nlohmann::json parsed = nlohmann::json::parse(text, nullptr, false);
    if (parsed.is_discarded() || !parsed.is_object()) {
        return std::nullopt;
    }
    return parsed;
}

}  // namespace records
