#pragma once

#include <cstdint>
#include <memory>
#include <string_view>

#include <nlohmann/json.hpp>

#include "services/Caller.h"
#include "services/Clock.h"
#include "services/SharedConnection.h"
#include "services/Status.h"

namespace services {

// Intake of the game's standard analytics events, stored with the server
// time and the caller's user id (empty before sign-in):
//   sign_up {method}, login {method?}, level_start {level_name},
//   level_end {level_name, success}, tutorial_begin, tutorial_complete,
//   earn_virtual_currency {virtual_currency_name, value},
//   spend_virtual_currency {item_name, virtual_currency_name, value}.
// Unknown events or parameters, and parameters of the wrong type, are refused.
class Analytics {
public:
    Analytics(std::shared_ptr<SharedConnection> connection, std::shared_ptr<const Clock> clock);

    Status LogEvent(const Caller& caller, std::string_view event, const nlohmann::json& parameters);
    // Operators only: how many events of a kind arrived since `sinceMs`.
    Result<std::int64_t> CountEvents(const Caller& caller, std::string_view event, std::int64_t sinceMs = 0);

private:
    std::shared_ptr<SharedConnection> m_connection;
    std::shared_ptr<const Clock> m_clock;
};

}  // namespace services
