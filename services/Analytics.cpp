/*
 * Checks analytics events against a fixed table of names and parameters, stores the accepted ones
 * as SQL rows and counts them for operators. An event is checked in full before the database is
 * touched, so a refused one leaves no trace. Logging and counting share one connection and take
 * its mutex just for the statement itself.
 */
#include "services/Analytics.h"

#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "services/TreeLimits.h"

namespace services {

namespace {

enum class ParamType { Text, Number };

// One parameter an event may carry. A required one must be present; an optional one may be missing
// but is still checked when given.
struct ParamSpec {
    const char* name;
    ParamType type;
    bool required;
};

// An empty `params` list means the event takes no parameters, so sending one with it is refused.
struct EventSpec {
    const char* name;
    std::vector<ParamSpec> params;
};

// Never destroyed: a client's worker thread may still log an event while the
// process exits.
const std::vector<EventSpec>& StandardEvents() {
    static const auto* const Events = new std::vector<EventSpec>{
        {"sign_up", {{"method", ParamType::Text, true}}},
        {"login", {{"method", ParamType::Text, false}}},
        {"level_start", {{"level_name", ParamType::Text, true}}},
        {"level_end", {{"level_name", ParamType::Text, true}, {"success", ParamType::Text, true}}},
        {"tutorial_begin", {}},
        {"tutorial_complete", {}},
        {"earn_virtual_currency",
         {{"virtual_currency_name", ParamType::Text, true}, {"value", ParamType::Number, true}}},
        {"spend_virtual_currency",
         {{"item_name", ParamType::Text, true},
          {"virtual_currency_name", ParamType::Text, true},
          {"value", ParamType::Number, true}}},
    };
    return *Events;
}

// Counted in bytes of UTF-8, not characters: 100 ASCII letters fit, but only 50 letters of two
// bytes each.
constexpr std::size_t MaxParamText = 100;

}  // namespace

Analytics::Analytics(std::shared_ptr<SharedConnection> connection, std::shared_ptr<const Clock> clock)
    : m_connection(std::move(connection)), m_clock(std::move(clock)) {}

Status Analytics::LogEvent(const Caller& caller, std::string_view event, const nlohmann::json& parameters) {
    const auto& events = StandardEvents();
    auto definition = std::find_if(events.begin(), events.end(), [&](const EventSpec& e) { return event == e.name; });
    if (definition == events.end()) {
        return Status::Error(ErrorCode::InvalidArgument, "Unknown analytics event " + std::string(event));
    }
    // A null argument stands for no parameters, so tutorial_begin passes with null while sign_up
    // still fails for lack of its method.
    const nlohmann::json params = parameters.is_null() ? nlohmann::json::object() : parameters;
    if (!params.is_object()) {
        return Status::Error(ErrorCode::InvalidArgument, "Event parameters must be an object");
    }
    for (auto it = params.begin(); it != params.end(); ++it) {
        auto param = std::find_if(definition->params.begin(), definition->params.end(),
                                  [&](const ParamSpec& p) { return it.key() == p.name; });
        if (param == definition->params.end()) {
            return Status::Error(ErrorCode::InvalidArgument,
                                 "Event " + std::string(event) + " has no parameter " + it.key());
        }
        // The type is tested first because get_ref throws on a value that is not a string. The
        // UTF-8 test matters later: dump() throws on invalid UTF-8 by default.
        const bool ok = param->type == ParamType::Number
                            ? it->is_number()
                            : it->is_string() && it->get_ref<const std::string&>().size() <= MaxParamText &&
                                  IsValidUtf8(it->get_ref<const std::string&>());
        if (!ok) {
            return Status::Error(ErrorCode::InvalidArgument,
                                 "Parameter " + it.key() + " of " + std::string(event) + " has the wrong form");
        }
    }
    // The loop above judges only what was sent. A level_end with just a level_name passes it and
    // is refused here for the missing success.
    for (const ParamSpec& param : definition->params) {
        if (param.required && !params.contains(param.name)) {
            return Status::Error(ErrorCode::InvalidArgument,
                                 "Event " + std::string(event) + " needs parameter " + param.name);
        }
    }
    // Taken before the statement is prepared and released after it is destroyed, so the statement
    // lives wholly under the lock.
    std::lock_guard lock(m_connection->mutex);
    auto insert =
        m_connection->db->Prepare("INSERT INTO analytics_events(time_ms, uid, event, params) VALUES(?1, ?2, ?3, ?4)");
    insert->Bind(1, m_clock->NowMs()).Bind(2, std::string_view(caller.Uid())).Bind(3, event);
    insert->Bind(4, std::string_view(params.dump()));
    return insert->Run();
}

// The event name is not checked against the table: an unknown one counts 0 instead of failing. An
// event logged exactly at `sinceMs` is included.
Result<std::int64_t> Analytics::CountEvents(const Caller& caller, std::string_view event, std::int64_t sinceMs) {
    if (!caller.IsOperator()) {
        return Status::Error(ErrorCode::PermissionDenied, "Only operators read analytics");
    }
    std::lock_guard lock(m_connection->mutex);
    auto count = m_connection->db->Prepare("SELECT COUNT(*) FROM analytics_events WHERE event = ?1 AND time_ms >= ?2");
    count->Bind(1, event).Bind(2, sinceMs);
    return count->Step() ? count->ColumnInt(0) : std::int64_t{0};
}

}  // namespace services
