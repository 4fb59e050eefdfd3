/*
 * Draws a leaderboard once its data has arrived in the player profile. Enabling the screen or
 * choosing a board clears the rows and sets m_waiting; Update then polls the profile and draws
 * once when the table is loaded. Draw lists the top rows first, then those around the player that
 * are not already shown, with a gap row where ranks are missing between the two groups.
 */
#include "screens/LeaderboardScreen.h"

#include <algorithm>

#include "platform/engine/ColorUtil.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Instantiate.h"
#include "profile/PlayerProfile.h"

namespace {

constexpr engine::Color RowColor{0.086f, 0.133f, 0.231f, 1.0f};
constexpr engine::Color PlayerRowColor{0.118f, 0.227f, 0.541f, 1.0f};

// A prefab without the named child, or a child without a Text component, is skipped silently, so
// the names used in AddRow must match the row prefab.
void SetChildText(engine::GameObject& row, const char* child, const std::string& text) {
    if (engine::GameObject* o = row.FindChild(child)) {
        if (auto* t = o->GetComponent<engine::Text>()) {
            t->text = text;
        }
    }
}

}  // namespace

void LeaderboardScreen::VisitFields(engine::FieldVisitor& v) {
    v.Field("m_rowPrefab", m_rowPrefab);
    v.Field("m_rows", m_rows);
    v.Field("m_status", m_status);
}

void LeaderboardScreen::OnEnable() {
    // The profile starts the read when it opens the screen; draw what arrives.
    ClearRows();
    m_waiting = true;
    if (engine::Text* status = m_status.Get()) {
        status->text = "Loading...";
    }
}

// The request goes out before the wait begins, since Update draws as soon as the profile reports a
// loaded table. OnEnable is called directly because the screen may already be open when the board
// changes.
void LeaderboardScreen::Show(const std::string& leaderboard) {
    m_leaderboard = leaderboard;
    if (PlayerProfile* profile = PlayerProfile::instance.Get()) {
        profile->LoadLeaderboard(leaderboard);
    }
    OnEnable();
}

void LeaderboardScreen::Update() {
    const PlayerProfile* profile = PlayerProfile::instance.Get();
    if (!m_waiting || profile == nullptr || !profile->IsLeaderboardLoaded()) {
        return;
    }
    // Cleared before drawing, so one wait leads to one draw and the rows are not rebuilt each
    // frame.
    m_waiting = false;
    Draw(profile->LeaderboardData());
}

void LeaderboardScreen::ClearRows() {
    if (engine::GameObject* rows = m_rows.Get()) {
        for (const auto& child : rows->Children()) {
            Destroy(child.get());
        }
    }
}

void LeaderboardScreen::AddRow(const LeaderboardRow* row) {
    engine::GameObject* rows = m_rows.Get();
    if (rows == nullptr || !m_rowPrefab) {
        return;
    }
    engine::Handle<engine::GameObject> copy = engine::Instantiate(m_rowPrefab.Get(), rows);
    if (!copy) {
        return;
    }
    // A gap row returns here, before the background is coloured, and keeps the prefab's own
    // colour.
    if (row == nullptr) {
        SetChildText(*copy, "Rank", "...");
        SetChildText(*copy, "Name", "");
        SetChildText(*copy, "Score", "");
        return;
    }
    SetChildText(*copy, "Rank", "#" + std::to_string(row->rank));
    // Names are what players typed: shown as typed.
    SetChildText(*copy, "Name", engine::EscapeRichText(row->name) + (row->isPlayer ? "  (you)" : ""));
    SetChildText(*copy, "Score", std::to_string(row->score));
    if (auto* background = copy->GetComponent<engine::Image>()) {
        background->color = row->isPlayer ? PlayerRowColor : RowColor;
    }
}

void LeaderboardScreen::Draw(const LeaderboardTable& table) {
    ClearRows();
    engine::Text* status = m_status.Get();
    // An error ends the draw with the old rows already removed, leaving just the message.
    if (!table.error.empty()) {
        if (status != nullptr) {
            status->text = "The leaderboard could not be read: " + table.error;
        }
        return;
    }
    if (status != nullptr) {
        status->text = table.top.empty() ? "Nobody is on this leaderboard yet." : "";
    }
    for (const LeaderboardRow& row : table.top) {
        AddRow(&row);
    }
    // Relies on the top list being in ascending rank order. An empty list gives 0, so a player row
    // of rank 1 follows without a gap.
    const std::int64_t lastTop = table.top.empty() ? 0 : table.top.back().rank;
    bool gap = false;
    for (const LeaderboardRow& row : table.aroundPlayer) {
        if (row.rank <= lastTop) {
            continue;  // already among the best
        }
        // With lastTop 10, ranks 9 to 12 add only 11 and 12 and no gap, while ranks 14 to 16 put
        // one gap row before 14. The flag is set after the first row drawn, so later rows cannot
        // add another.
        if (!gap && row.rank > lastTop + 1) {
            AddRow(nullptr);
        }
        gap = true;
        AddRow(&row);
    }
}
