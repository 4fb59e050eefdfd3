/*
 * Judges each monkey step in two independent ways. ProgressLedger compares the profile snapshots
 * before and after the step with the events logged in between, and describes whatever they do not
 * explain. WayOnWatch times how long the screen has offered nothing to tap and how long a battle
 * has run. Both carry state from step to step, so they need one call per step, in order. When
 * Observe asks for a probe, the caller presses Esc and passes the resulting screens to AfterProbe.
 */
#include "app/script/MonkeyInvariants.h"

#include "app/script/ProfileSnapshot.h"
#include "platform/online/AnalyticsClient.h"

#include <map>
#include <string_view>

namespace app {
namespace {

namespace analytics = online::analytics;

// Counts are kept beside the sums because an earn or spend event worth 0 still accounts for a
// change of heroes or items.
struct StepEvents {
    int earned = 0;
    int spent = 0;
    int earnEvents = 0;
    int spendEvents = 0;
    bool battleResult = false;
};

// A missing or non-numeric value counts as 0, and a fraction is cut off: 2.5 gives 2.
int EventValue(const LoggedEvent& event) {
    const auto value = event.parameters.find(std::string(analytics::ParameterValue));
    return value != event.parameters.end() && value->is_number() ? value->get<int>() : 0;
}

StepEvents Tally(const std::vector<LoggedEvent>& events) {
    StepEvents tally;
    for (const LoggedEvent& event : events) {
        if (event.name == analytics::EventEarnVirtualCurrency) {
            tally.earned += EventValue(event);
            ++tally.earnEvents;
        } else if (event.name == analytics::EventSpendVirtualCurrency) {
            tally.spent += EventValue(event);
            ++tally.spendEvents;
        } else if (event.name == analytics::EventLevelEnd) {
            tally.battleResult = true;
        }
    }
    return tally;
}

// Hero id -> its record without the equipment (items are counted on their own).
std::map<int, nlohmann::json> HeroProgress(const nlohmann::json& snapshot) {
    std::map<int, nlohmann::json> heroes;
    const nlohmann::json records = Field(snapshot, "heroes");
    for (nlohmann::json hero : records.is_array() ? records : nlohmann::json::array()) {
        if (!hero.is_object()) {
            continue;
        }
        hero.erase("m_equippedItems");
        const nlohmann::json id = Field(hero, "ID");
        // Keyed by id, so a mere change in the order of the heroes is no difference. A record
        // without an integer id goes under 0.
        heroes[id.is_number_integer() ? id.get<int>() : 0] = std::move(hero);
    }
    return heroes;
}

// Two of item 3 and one of item 7 read "{3 x2, 7 x1}".
std::string DescribeItems(const std::map<int, int>& items) {
    std::string text;
    for (const auto& [id, count] : items) {
        text += (text.empty() ? "" : ", ") + std::to_string(id) + " x" + std::to_string(count);
    }
    return "{" + text + "}";
}

}  // namespace

std::optional<std::string> ProgressLedger::Check(const nlohmann::json& before, const nlohmann::json& after,
                                                 const std::vector<LoggedEvent>& events, bool inBattle, bool loading,
                                                 int& checks) {
    const StepEvents tally = Tally(events);
    // Counted before the loading branch, so steps spent on the loading screen also use up the
    // reward window.
    m_stepsSinceResult = tally.battleResult ? 0 : m_stepsSinceResult + 1;
    if (loading) {
        // Only the first loading step stores `before`; later ones would overwrite it with a
        // half-filled profile.
        if (!m_loading) {
            m_loading = true;
            m_beforeLoading = before;
            m_battleWhileLoading = false;
            m_tradedWhileLoading = false;
        }
        m_battleWhileLoading = m_battleWhileLoading || inBattle;
        // An event of any name sets this, whereas `traded` below needs an earn or spend.
        m_tradedWhileLoading = m_tradedWhileLoading || !events.empty();
        return std::nullopt;
    }
    // The first step after loading is judged by CheckReload alone, against the stored snapshot,
    // because `before` was taken while the profile was still filling in.
    if (m_loading) {
        m_loading = false;
        return CheckReload(after, checks);
    }
    if (before.is_null() || after.is_null() || Field(before, "user") != Field(after, "user")) {
        return std::nullopt;  // signed out, signed in or another account: a new start
    }
    // The step with the result counts as 0, so with ResultSteps at 8 the window covers that step
    // and the eight after it.
    const bool resultOpen = m_stepsSinceResult <= ResultSteps;
    const bool traded = tally.earnEvents + tally.spendEvents > 0;
    std::vector<std::string> unaccounted;

    ++checks;
    // The snapshot must hold a number here: get<int> throws on a missing or null field.
    const int moneyBefore = Field(before, "money").get<int>();
    const int moneyAfter = Field(after, "money").get<int>();
    const int moneyChange = moneyAfter - moneyBefore;
    // Money must balance exactly, even just after a battle. Going from 500 to 430 passes with 20
    // earned and 90 spent, since both sides are -70.
    if (moneyChange != tally.earned - tally.spent) {
        unaccounted.push_back("money changed by " + std::to_string(moneyChange) + " (" + std::to_string(moneyBefore) +
                              " -> " + std::to_string(moneyAfter) + ") while the analytics logged " +
                              std::to_string(tally.earned) + " earned and " + std::to_string(tally.spent) + " spent");
    }

    ++checks;
    const auto heroesBefore = HeroProgress(before);
    const auto heroesAfter = HeroProgress(after);
    // One trade or a recent result excuses every hero change in the step; amounts are not matched
    // as they are for money.
    if (heroesBefore != heroesAfter && !traded && !resultOpen) {
        for (const auto& [id, hero] : heroesAfter) {
            const auto old = heroesBefore.find(id);
            if (old == heroesBefore.end() || old->second != hero) {
                unaccounted.push_back("hero " + std::to_string(id) + " changed (" +
                                      (old == heroesBefore.end() ? std::string("new") : old->second.dump()) + " -> " +
                                      hero.dump() + ") without an earn, spend or battle result");
            }
        }
        // The loop above sees new and changed heroes only; those missing afterwards need this
        // second pass.
        for (const auto& [id, hero] : heroesBefore) {
            if (!heroesAfter.contains(id)) {
                unaccounted.push_back("hero " + std::to_string(id) + " was lost (" + hero.dump() + ")");
            }
        }
    }

    ++checks;
    const auto itemsBefore = OwnedItems(before);
    const auto itemsAfter = OwnedItems(after);
    // Any difference in this part of the snapshot is taken as a claim.
    const bool dailyClaim = Field(before, "dailyRewards") != Field(after, "dailyRewards");
    if (itemsBefore != itemsAfter && !traded && !resultOpen && !dailyClaim) {
        unaccounted.push_back("the items owned changed from " + DescribeItems(itemsBefore) + " to " +
                              DescribeItems(itemsAfter) + " without an earn, spend, battle result or daily reward");
    }

    for (const char* part : {"levels", "locations", "challenge"}) {
        ++checks;
        const nlohmann::json old = Field(before, part);
        const nlohmann::json now = Field(after, part);
        // The string_view makes this compare the text rather than two pointers.
        const bool killsCount = inBattle && std::string_view(part) == "challenge";
        if (old != now && !resultOpen && !traded && !killsCount) {
            unaccounted.push_back(std::string(part) + " changed (" + old.dump() + " -> " + now.dump() +
                                  ") without a battle result");
        }
    }
    if (unaccounted.empty()) {
        return std::nullopt;
    }
    std::string what = "progress changed without what accounts for it: ";
    for (std::size_t i = 0; i < unaccounted.size(); ++i) {
        what += (i > 0 ? "; " : "") + unaccounted[i];
    }
    return what;
}

// Compares across the whole loading period instead of one step. It gives up when the user differs
// or an event came meanwhile, as a difference would then prove nothing.
std::optional<std::string> ProgressLedger::CheckReload(const nlohmann::json& after, int& checks) {
    if (m_beforeLoading.is_null() || after.is_null() || Field(m_beforeLoading, "user") != Field(after, "user") ||
        m_tradedWhileLoading) {
        return std::nullopt;
    }
    ++checks;
    nlohmann::json before = m_beforeLoading;
    nlohmann::json now = after;
    before.erase("dailyRewards");  // a reload may start a new day
    now.erase("dailyRewards");
    if (m_battleWhileLoading) {
        before.erase("challenge");
        now.erase("challenge");
    }
    const std::vector<std::string> differences = SnapshotDifferences(before, now);
    if (differences.empty()) {
        return std::nullopt;
    }
    std::string what =
        "after the loading screen the account shows other progress than before it, with no earn, spend or battle "
        "result logged meanwhile: ";
    for (std::size_t i = 0; i < differences.size(); ++i) {
        what += (i > 0 ? "; " : "") + differences[i];
    }
    return what;
}

// A negative start time means that clock is not running. A battle stops the stuck clock, and
// leaving it stops the battle clock, so each stretch is timed from its own beginning.
WayOnWatch::Verdict WayOnWatch::Observe(bool widgetShown, bool inBattle, const std::string& screens, double gameTime,
                                        double realTime) {
    if (inBattle) {
        if (m_battleSince < 0.0) {
            m_battleSince = gameTime;
        }
        m_stuckSinceGame = -1.0;
        return gameTime - m_battleSince > LongestBattleSeconds ? Verdict::EndlessBattle : Verdict::Fine;
    }
    m_battleSince = -1.0;
    if (widgetShown) {
        m_stuckSinceGame = -1.0;
        return Verdict::Fine;
    }
    // A change of screens counts as movement and restarts the wait.
    if (m_stuckSinceGame < 0.0 || screens != m_stuckScreens) {
        m_stuckSinceGame = gameTime;
        m_stuckSinceReal = realTime;
        m_stuckScreens = screens;
        return Verdict::Fine;
    }
    // Both clocks must run out, since frames can pass faster than real time. After 30 game seconds
    // but only 7 real ones the verdict is still Fine.
    const bool stuck =
        gameTime - m_stuckSinceGame >= StuckGameSeconds && realTime - m_stuckSinceReal >= StuckRealSeconds;
    return stuck ? Verdict::ProbeWithEsc : Verdict::Fine;
}

// Compares with the screens Observe stored, so it means something only right after a ProbeWithEsc
// verdict. Any change clears the wait.
WayOnWatch::Verdict WayOnWatch::AfterProbe(const std::string& screens) {
    if (screens != m_stuckScreens) {
        m_stuckSinceGame = -1.0;
        return Verdict::Fine;
    }
    return Verdict::DeadEnd;
}

std::string WayOnWatch::Describe(Verdict verdict) const {
    switch (verdict) {
        case Verdict::DeadEnd:
            return "dead end: no interactable widget shown for " + std::to_string(static_cast<int>(StuckGameSeconds)) +
                   " s and Esc does not change the screen (open: " + m_stuckScreens + ")";
        case Verdict::EndlessBattle:
            return "the battle has not ended after " + std::to_string(static_cast<int>(LongestBattleSeconds)) +
                   " s of game time";
        // Fine and ProbeWithEsc are not failures and give an empty text.
        default:
            return {};
    }
}

}  // namespace app
