#pragma once
// The ship hub's furniture is its main menu: tapping the map table, the
// onboard computer, the storage or the workbench opens its screen. Each
// target reacts to the pointer's release (the battle's target pick reacts
// to the press), only to a tap that went down and came up with no screen
// shown and off the UI, and only to a hit on its own object or a direct
// child of it.

#include "platform/engine/Component.h"
#include "platform/engine/Physics.h"

class GameController;

class HubTapTarget : public engine::Component {
public:
    // Every layer but the one for objects that ray casts skip (layer 2).
    static constexpr int IgnoreRaycastLayer = 2;
    static constexpr int DefaultRaycastLayers = engine::AllLayers & ~engine::LayerMask(IgnoreRaycastLayer);

    void Update() override;
    // True when a hit on `hitObject` counts as a tap on this target.
    bool IsOwnHit(const engine::GameObject* hitObject) const;

protected:
    virtual void Open(GameController& game) = 0;

private:
    bool m_pressOnShip = false;  // the pointer went down on the ship, with no screen shown
};

class MapTable final : public HubTapTarget {
    void Open(GameController& game) override;
};

class OnboardPC final : public HubTapTarget {
    void Open(GameController& game) override;
};

class Storage final : public HubTapTarget {
    void Open(GameController& game) override;
};

class Workbench final : public HubTapTarget {
    void Open(GameController& game) override;
};
