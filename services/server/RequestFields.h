#pragma once
// Reading the fields of a request, with a clear refusal for a missing or
// mistyped one.

#include <cstdint>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "services/Status.h"

namespace services::server {

Result<std::string> TextField(const nlohmann::json& body, const char* name);
Result<std::int64_t> IntegerField(const nlohmann::json& body, const char* name);
Result<bool> BoolField(const nlohmann::json& body, const char* name);
// A field that may be absent (none) but has the right type when present.
Result<std::optional<std::int64_t>> OptionalIntegerField(const nlohmann::json& body, const char* name);
// Any JSON value; absent counts as null.
const nlohmann::json& ValueField(const nlohmann::json& body, const char* name);

}  // namespace services::server
