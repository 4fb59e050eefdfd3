#pragma once
// The level list of one galaxy location: a cell for every level the player
// has reached (the completed ones and the next), each with its rewards,
// best result, enemies and drops. Travel from the galaxy map fills it.

#include <vector>

#include "flow/TravelScreens.h"
#include "platform/engine/Component.h"
#include "platform/engine/Fields.h"
#include "platform/engine/Handle.h"
#include "platform/engine/ui/RectTransform.h"
#include "screens/SweepScreen.h"

class LevelSelectionScreen : public engine::Component, public LevelSelectionLink {
public:
    engine::Handle<engine::RectTransform> m_scrollContent;
    engine::Handle<engine::GameObject> m_levelSlotPrefab;
    engine::Handle<SweepScreen> m_sweepScreen;  // over the list, hidden until a sweep

    void SetLocation(GalaxyLocation location, int levelNum) override;
    // Loads level `num` of the location at once, without the squad screen.
    void StartLevel(int num);

    // The experience range's top: the base reward × 1.6, rounded up.
    static int MaxExpReward(int expReward);
    GalaxyLocation Location() const { return m_location; }
    const std::vector<engine::Handle<engine::GameObject>>& Cells() const { return m_slots; }

    void VisitFields(engine::FieldVisitor& v) override;

private:
    void RefreshInfo();

    GalaxyLocation m_location = GalaxyLocation::Mars;
    int m_levelNumber = 0;
    std::vector<engine::Handle<engine::GameObject>> m_slots;
};
