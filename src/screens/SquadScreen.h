#pragma once
// The squad screen, the last step before a fight the player starts from a
// menu: the squad's three positions with its total power, and the owned
// heroes not in it. Tapping a listed hero adds it, tapping a position
// removes its member; every change is saved at once. Applying a squad of at
// least one hero runs what the opener asked for (the level or arena fight).

#include <functional>
#include <vector>

#include "battle/HeroController.h"
#include "flow/TravelScreens.h"
#include "platform/engine/Component.h"
#include "platform/engine/Fields.h"
#include "platform/engine/Handle.h"
#include "platform/engine/ui/Graphic.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/engine/ui/Selectable.h"
#include "screens/HeroInfoSlot.h"
#include "screens/SquadMemberSlot.h"

class SquadScreen : public engine::Component, public SquadScreenLink, public SquadMemberPicker {
public:
    static constexpr int MaxSquadSize = 3;

    std::vector<engine::Handle<SquadMemberSlot>> m_squadMemberSlots;
    engine::Handle<engine::RectTransform> m_heroesListTransform;
    engine::Handle<engine::GameObject> m_heroSlotPrefab;
    engine::Handle<engine::Text> m_powerLabel;
    engine::Handle<engine::Button> m_fightButton;  // dimmed while the squad is empty

    void OnEnable() override;
    void VisitFields(engine::FieldVisitor& v) override;

    void SetCallback(std::function<void()> callback) override { m_callback = std::move(callback); }
    void AddSquadMember(int heroID) override;
    void RemoveSquadMember(int idx);
    void ApplySquad();
    // Runs the callback when there is one, whatever the squad.
    void InvokeCallback();
    // Redraws the positions, the power and the available heroes from the profile.
    void RefreshInfo();

    const std::vector<engine::Handle<engine::GameObject>>& Slots() const { return m_slots; }

private:
    void ShowMember(int idx, int heroID);

    std::function<void()> m_callback;
    std::vector<engine::Handle<HeroController>> m_squadHeroes;  // an empty handle for an emptied position
    std::vector<engine::Handle<engine::GameObject>> m_allHeroes;
    std::vector<engine::Handle<engine::GameObject>> m_slots;
    bool m_refusalBound = false;  // FIGHT's refused taps reach ApplySquad
};
