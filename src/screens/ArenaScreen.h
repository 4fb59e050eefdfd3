#pragma once
// The arena screen: the player's own rating, a loading icon while opponents
// are searched, and one PlayerSlot row per opponent found. When the search
// finds nobody at any rating it says so and offers a retry. Below the list,
// the player's last fights, each with its REPLAY button.

#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "flow/ArenaViews.h"
#include "platform/engine/Component.h"
#include "platform/engine/Handle.h"
#include "platform/engine/ui/Graphic.h"

class ArenaScreen : public engine::Component, public ArenaScreenView {
public:
    engine::Handle<engine::GameObject> m_scrollContent;
    engine::Handle<engine::GameObject> m_playerSlotPrefab;
    engine::Handle<engine::GameObject> m_loadingIcon;
    engine::Handle<engine::Text> m_ratingLabel;
    // Shown when the search found nobody: the sentence and its retry button.
    engine::Handle<engine::GameObject> m_noOpponentsPanel;
    // The last fights, one row each (who, when, result, rating change) with
    // the row's REPLAY button; the line below tells why a replay could not start.
    std::vector<engine::Handle<engine::Text>> m_historyRows;
    std::vector<engine::Handle<engine::GameObject>> m_replayButtons;
    engine::Handle<engine::Text> m_replayProblemLabel;
    // Where row i goes: m_firstRowPosition + i * (0, -m_rowPitch); the
    // content is m_contentBaseHeight + m_contentRowHeight * rows high.
    glm::vec2 m_firstRowPosition{130.0f, -200.0f};
    float m_rowPitch = 520.0f;
    float m_contentBaseHeight = 450.0f;
    float m_contentRowHeight = 450.0f;

    void LoadingStarted() override;
    void ClearSlots() override;
    void SetInfo(const std::vector<OpponentData>& opponents) override;
    void ShowNoOpponents() override;
    void SetHistory(const std::vector<online::ArenaFightRecord>& fights, std::int64_t nowMs) override;
    void ShowReplayProblem(const std::string& line) override;
    // A REPLAY button (its binding's number is the row).
    void ReplayFight(int row);
    // "ATTACK on Vex, 2 h ago: WON +15" (a defence: "DEFENCE against ...").
    static std::string HistoryLine(const online::ArenaFightRecord& fight, std::int64_t nowMs);
    static constexpr std::size_t HistoryLines = 3;
    const std::vector<engine::Handle<engine::GameObject>>& Slots() const { return m_slots; }

    void VisitFields(engine::FieldVisitor& v) override;

private:
    void ShowOwnRating();
    std::vector<engine::Handle<engine::GameObject>> m_slots;
    std::vector<online::ArenaFightRecord> m_fights;  // the rows shown, newest first
};
