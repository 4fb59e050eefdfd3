#pragma once
// Lenient reading of stored records: a missing key or a value of the wrong
// kind leaves the field as it was. Numbers are read through their text form
// (a stored integer is accepted whether the database reports it as an
// integer, a whole floating number or a text), booleans through their text
// form in any letter case.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

namespace records {

std::optional<std::int64_t> LenientInt64(const nlohmann::json& value);
std::optional<float> LenientFloat(const nlohmann::json& value);
std::optional<bool> LenientBool(const nlohmann::json& value);
// Texts as they are; numbers and booleans in their text form.
std::optional<std::string> LenientText(const nlohmann::json& value);

// The same, from the text form of a plain value.
std::optional<std::int64_t> ParseInt64(std::string_view text);
std::optional<bool> ParseBool(std::string_view text);

// Field readers on an object; each leaves `field` alone when the key is
// missing or unreadable.
void ReadField(const nlohmann::json& object, std::string_view key, int& field);
void ReadField(const nlohmann::json& object, std::string_view key, float& field);
void ReadField(const nlohmann::json& object, std::string_view key, bool& field);
void ReadField(const nlohmann::json& object, std::string_view key, std::string& field);
// A list of integers; unreadable entries are skipped.
void ReadField(const nlohmann::json& object, std::string_view key, std::vector<int>& field);
void ReadField(const nlohmann::json& object, std::string_view key, std::optional<std::vector<int>>& field);

// The array stored under `key`, or none. The database may keep an array as
// an object keyed "0", "1", ...; such objects count as arrays too.
std::optional<std::vector<nlohmann::json>> ArrayAt(const nlohmann::json& object, std::string_view key);

// Parses a record's JSON text; none when it is not a JSON object.
std::optional<nlohmann::json> ParseObject(std::string_view text);

}  // namespace records
