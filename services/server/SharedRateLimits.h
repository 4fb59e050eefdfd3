#pragma once

#include <string>

#include "services/Throttles.h"

namespace services::server {

// KeyedRateLimits' interface over buckets kept in the database, so every
// server process on it counts the same tries (services/Throttles.h).
class SharedRateLimits {
public:
    SharedRateLimits(Throttles& store, std::string name, double rate, double burst)
        : m_store(store), m_prefix(std::move(name) + ":"), m_rate(rate), m_burst(burst) {}

    bool TryTake(const std::string& key);

private:
    Throttles& m_store;
    std::string m_prefix;
    double m_rate;
    double m_burst;
};

}  // namespace services::server
