/*
 * Shows the arena's opponent search and the player's recent fights. LoadingStarted puts up the
 * loading icon; SetInfo or ShowNoOpponents then ends the search, and both refresh the rating, drop
 * the old rows and hide the icon. The history is separate: SetHistory copies the fights it shows
 * into m_fights, and ReplayFight later picks from that copy by row number.
 */
#include "screens/ArenaScreen.h"

#include "flow/GameController.h"
#include "flow/Shown.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Instantiate.h"
#include "platform/engine/ui/RectTransform.h"
#include "profile/PlayerProfile.h"
#include "screens/PlayerSlot.h"

void ArenaScreen::VisitFields(engine::FieldVisitor& v) {
    v.Field("m_scrollContent", m_scrollContent);
    v.Field("m_playerSlotPrefab", m_playerSlotPrefab);
    v.Field("m_loadingIcon", m_loadingIcon);
    v.Field("m_ratingLabel", m_ratingLabel);
    v.Field("m_noOpponentsPanel", m_noOpponentsPanel);
    v.Field("m_historyRows", m_historyRows);
    v.Field("m_replayButtons", m_replayButtons);
    v.Field("m_replayProblemLabel", m_replayProblemLabel);
    v.Field("m_firstRowPosition", m_firstRowPosition);
    v.Field("m_rowPitch", m_rowPitch);
    v.Field("m_contentBaseHeight", m_contentBaseHeight);
    v.Field("m_contentRowHeight", m_contentRowHeight);
}

// Opponent rows from an earlier search stay until ClearSlots, SetInfo or ShowNoOpponents removes
// them.
void ArenaScreen::LoadingStarted() {
    ShowReplayProblem("");
    SetShown(m_noOpponentsPanel, false);
    SetShown(m_loadingIcon, true);
}

void ArenaScreen::ClearSlots() {
    for (const auto& slot : m_slots) {
        if (engine::GameObject* row = slot.Get()) {
            Destroy(row);
        }
    }
    m_slots.clear();
}

// Shows 0 while there is no profile.
void ArenaScreen::ShowOwnRating() {
    if (engine::Text* label = m_ratingLabel.Get()) {
        const PlayerProfile* profile = PlayerProfile::instance.Get();
        label->text = std::to_string(profile != nullptr ? profile->ArenaRating() : 0);
    }
}

// An empty list only clears the rows; the panel for an empty search is shown by ShowNoOpponents,
// not from here.
void ArenaScreen::SetInfo(const std::vector<OpponentData>& opponents) {
    ShowOwnRating();
    ClearSlots();
    // Both are switched before the content is checked, so the loading icon goes away even when no
    // rows can be built.
    SetShown(m_loadingIcon, false);
    SetShown(m_noOpponentsPanel, false);
    engine::GameObject* content = m_scrollContent.Get();
    if (content == nullptr || !m_playerSlotPrefab) {
        return;
    }
    for (std::size_t i = 0; i < opponents.size(); ++i) {
        engine::Handle<engine::GameObject> row = engine::Instantiate(m_playerSlotPrefab.Get(), content);
        if (!row) {
            continue;
        }
        if (auto* rect = row->GetComponent<engine::RectTransform>()) {
            // The place follows the opponent's index: with the default values indices 0, 1 and 2
            // give y -200, -720 and -1240.
            rect->anchoredPosition = m_firstRowPosition - glm::vec2(0.0f, m_rowPitch * static_cast<float>(i));
        }
        if (auto* slot = row->GetComponent<PlayerSlot>()) {
            slot->SetInfo(opponents[i]);
        }
        m_slots.push_back(row);
    }
    if (auto* rect = content->GetComponent<engine::RectTransform>()) {
        // With the default values three rows make the content 450 + 3 * 450 = 1800 high.
        rect->sizeDelta.y = m_contentBaseHeight + m_contentRowHeight * static_cast<float>(m_slots.size());
    }
}

void ArenaScreen::ShowNoOpponents() {
    ShowOwnRating();
    ClearSlots();
    SetShown(m_loadingIcon, false);
    SetShown(m_noOpponentsPanel, true);
}

// Both times are in milliseconds. A fight that finished after nowMs, as when two clocks differ,
// counts as zero minutes old and reads "just now".
std::string ArenaScreen::HistoryLine(const online::ArenaFightRecord& fight, std::int64_t nowMs) {
    constexpr std::int64_t Hour = 60;
    constexpr std::int64_t Day = 24 * Hour;
    const std::int64_t minutes = std::max<std::int64_t>(0, nowMs - fight.finished) / 60'000;
    // Whole units are kept and the rest is dropped: 59 minutes reads "59 min ago", 90 minutes "1 h
    // ago". Hours run up to two days, so 47 hours is still "47 h ago" and 48 hours becomes "2 days
    // ago"; "1 days ago" cannot come up.
    const std::string when = minutes < 1         ? "just now"
                             : minutes < Hour    ? std::to_string(minutes) + " min ago"
                             : minutes < 2 * Day ? std::to_string(minutes / Hour) + " h ago"
                                                 : std::to_string(minutes / Day) + " days ago";
    const std::string who = fight.otherName.empty() ? std::string("a commander") : fight.otherName;
    // Only the plus sign is added by hand, since std::to_string already writes the minus: 15 gives
    // "+15", 0 gives "+0" and -12 gives "-12".
    const std::string change = (fight.ratingChange >= 0 ? "+" : "") + std::to_string(fight.ratingChange);
    return std::string(fight.attack ? "ATTACK on " : "DEFENCE against ") + who + ", " + when + ": " +
           (fight.won ? "WON " : "LOST ") + change;
}

void ArenaScreen::SetHistory(const std::vector<online::ArenaFightRecord>& fights, std::int64_t nowMs) {
    // Keeps the first HistoryLines fights, so the caller has to pass the newest first. Taking the
    // smaller of the two counts keeps the end iterator inside a shorter list.
    m_fights.assign(fights.begin(),
                    fights.begin() + static_cast<std::ptrdiff_t>(std::min(fights.size(), HistoryLines)));
    for (std::size_t i = 0; i < m_historyRows.size(); ++i) {
        if (engine::Text* row = m_historyRows[i].Get()) {
            row->text = i < m_fights.size() ? HistoryLine(m_fights[i], nowMs) : std::string();
        }
    }
    // Label i, button i and m_fights[i] belong together. Rows beyond the stored fights get an
    // empty text and a hidden button, so nothing of a longer earlier history stays visible.
    for (std::size_t i = 0; i < m_replayButtons.size(); ++i) {
        SetShown(m_replayButtons[i], i < m_fights.size());
    }
}

void ArenaScreen::ShowReplayProblem(const std::string& line) {
    if (engine::Text* label = m_replayProblemLabel.Get()) {
        label->text = line;
    }
}

// A row number outside the stored fights, negative ones included, is ignored, as is a tap while
// there is no GameController.
void ArenaScreen::ReplayFight(int row) {
    if (row < 0 || static_cast<std::size_t>(row) >= m_fights.size()) {
        return;
    }
    if (GameController* game = GameController::instance) {
        game->ReplayArenaFight(m_fights[static_cast<std::size_t>(row)]);
    }
}
