#include "services/server/SharedRateLimits.h"

#include <spdlog/spdlog.h>

namespace services::server {

bool SharedRateLimits::TryTake(const std::string& key) {
    Result<bool> taken = m_store.TryTake(m_prefix + key, m_rate, m_burst);
    if (!taken) {
        // Without the database no sign-in succeeds either; a fault holds nobody back.
        spdlog::error("event=throttle_failed name={} reason=\"{}\"", m_prefix, taken.Message());
        return true;
    }
    return taken.Value();
}

}  // namespace services::server
