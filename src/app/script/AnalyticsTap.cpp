/*
 * Copies each logged event into a mutex-guarded list, then forwards it to the wrapped back end;
 * taking the events empties that list.
 */
#include "app/script/AnalyticsTap.h"

namespace app {

std::vector<LoggedEvent> AnalyticsTap::TakeEvents() {
    const std::lock_guard lock(m_mutex);
    return std::exchange(m_events, {});
}

online::Task<online::Unit> AnalyticsTap::LogEvent(std::string_view event, const nlohmann::json& parameters) {
    {
        // The lock ends with this block, before the inner client is called.
        const std::lock_guard lock(m_mutex);
        m_events.push_back({std::string(event), parameters});
    }
    return m_inner->Analytics().LogEvent(event, parameters);
}

}  // namespace app
