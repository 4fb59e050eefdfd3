#pragma once
// The game's back end with a tap on its analytics: every event the game logs
// is passed on unchanged and also kept, so the monkey player can match each
// change of money, heroes and items with the earn, spend or battle-result
// event that has to come with it.

#include "platform/online/Backend.h"

#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace app {

struct LoggedEvent {
    std::string name;
    nlohmann::json parameters;
};

class AnalyticsTap final : public online::Backend, private online::AnalyticsClient {
public:
    explicit AnalyticsTap(std::shared_ptr<online::Backend> inner) : m_inner(std::move(inner)) {}

    const std::shared_ptr<online::Backend>& Inner() const { return m_inner; }
    // The events logged since the last call, oldest first.
    std::vector<LoggedEvent> TakeEvents();

    online::Task<online::DependencyStatus> CheckAndFixDependenciesAsync() override {
        return m_inner->CheckAndFixDependenciesAsync();
    }
    online::AuthService& Auth() override { return m_inner->Auth(); }
    online::DatabaseReference RootReference() override { return m_inner->RootReference(); }
    online::GameServiceClient& Games() override { return m_inner->Games(); }
    online::AnalyticsClient& Analytics() override { return *this; }
    online::ArenaClient& Arena() override { return m_inner->Arena(); }

private:
    online::Task<online::Unit> LogEvent(std::string_view event, const nlohmann::json& parameters) override;

    std::shared_ptr<online::Backend> m_inner;
    std::mutex m_mutex;  // the game may log from a worker's continuation
    std::vector<LoggedEvent> m_events;
};

}  // namespace app
