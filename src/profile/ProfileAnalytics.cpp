// Gameplay events for the analytics service, with its standard names and
// the values the game fills in. Fire-and-forget.

#include "profile/PlayerProfile.h"

namespace {
// Both money events below send this one name, so earned and spent amounts are counted under the
// same currency.
constexpr const char* SoftCurrency = "soft";
}

namespace analytics = online::analytics;

// The sign-up method is fixed to "email"; another way of signing up would have to pass its own. As
// in the other events here, a missing back end means the event is dropped, not kept for later.
void PlayerProfile::AuthorizeEvent() {
    if (m_context.backend) {
        m_context.backend->Analytics().LogEvent(analytics::EventSignUp,
                                                {{std::string(analytics::ParameterMethod), "email"}});
    }
}

void PlayerProfile::LoginEvent() {
    if (m_context.backend) {
        m_context.backend->Analytics().LogEvent(analytics::EventLogin);
    }
}

// The level name goes out exactly as given, so LevelEndEvent must get the same string if a start
// and its end are to be matched.
void PlayerProfile::LevelStartEvent(const std::string& levelName) {
    if (m_context.backend) {
        m_context.backend->Analytics().LogEvent(analytics::EventLevelStart,
                                                {{std::string(analytics::ParameterLevelName), levelName}});
    }
}

void PlayerProfile::LevelEndEvent(const std::string& levelName, bool victory) {
    if (m_context.backend) {
        // The outcome is sent as the text "True" or "False", not as a boolean, so reports have to
        // compare with those spellings.
        m_context.backend->Analytics().LogEvent(
            analytics::EventLevelEnd, {{std::string(analytics::ParameterLevelName), levelName},
                                       {std::string(analytics::ParameterSuccess), victory ? "True" : "False"}});
    }
}

void PlayerProfile::TutorialBeginEvent() {
    if (m_context.backend) {
        m_context.backend->Analytics().LogEvent(analytics::EventTutorialBegin);
    }
}

void PlayerProfile::TutorialEndEvent() {
    if (m_context.backend) {
        m_context.backend->Analytics().LogEvent(analytics::EventTutorialComplete);
    }
}

// The amount is passed on unchecked; its sign and range are up to the caller.
void PlayerProfile::MoneyEarnEvent(int amount) {
    if (m_context.backend) {
        m_context.backend->Analytics().LogEvent(analytics::EventEarnVirtualCurrency,
                                                {{std::string(analytics::ParameterValue), amount},
                                                 {std::string(analytics::ParameterVirtualCurrencyName), SoftCurrency}});
    }
}

// Unlike earning, spending also names the item, so the amounts can be split by what was bought.
void PlayerProfile::MoneySpendEvent(int amount, const std::string& itemName) {
    if (m_context.backend) {
        m_context.backend->Analytics().LogEvent(analytics::EventSpendVirtualCurrency,
                                                {{std::string(analytics::ParameterItemName), itemName},
                                                 {std::string(analytics::ParameterValue), amount},
                                                 {std::string(analytics::ParameterVirtualCurrencyName), SoftCurrency}});
    }
}
