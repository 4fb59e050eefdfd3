#pragma once

#include <memory>
#include <mutex>

#include "services/SqlConnection.h"

namespace services {

// The connection that accounts, game service and analytics share; their
// requests are short, so one lock serialises them.
struct SharedConnection {
    std::mutex mutex;
    std::unique_ptr<SqlConnection> db;
};

}  // namespace services
