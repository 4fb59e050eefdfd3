/*
 * Gives callers shared names for analytics events and their parameters, and an abstract client
 * whose LogEvent takes an event name with a JSON object of parameters.
 */
#pragma once
// The analytics service's standard events and parameter names.

#include <string_view>

#include <nlohmann/json.hpp>

#include "platform/online/Task.h"

namespace online {

namespace analytics {
// Each view points at a string literal, so it stays valid for the whole run, even in a task that
// outlives the call.
inline constexpr std::string_view EventSignUp = "sign_up";
inline constexpr std::string_view EventLogin = "login";
inline constexpr std::string_view EventLevelStart = "level_start";
inline constexpr std::string_view EventLevelEnd = "level_end";
inline constexpr std::string_view EventTutorialBegin = "tutorial_begin";
inline constexpr std::string_view EventTutorialComplete = "tutorial_complete";
inline constexpr std::string_view EventEarnVirtualCurrency = "earn_virtual_currency";
inline constexpr std::string_view EventSpendVirtualCurrency = "spend_virtual_currency";

// These are meant as keys of the JSON object given to LogEvent, not as event names.
inline constexpr std::string_view ParameterMethod = "method";
inline constexpr std::string_view ParameterLevelName = "level_name";
inline constexpr std::string_view ParameterSuccess = "success";
inline constexpr std::string_view ParameterValue = "value";
inline constexpr std::string_view ParameterVirtualCurrencyName = "virtual_currency_name";
inline constexpr std::string_view ParameterItemName = "item_name";
}  // namespace analytics

class AnalyticsClient {
public:
    // Virtual, so that an implementation can be destroyed through a pointer to this interface.
    virtual ~AnalyticsClient() = default;
    // Fire-and-forget: the task reports a refused event, nobody has to wait for it.
    virtual Task<Unit> LogEvent(std::string_view event,
                                const nlohmann::json& parameters = nlohmann::json::object()) = 0;
};

}  // namespace online
