#pragma once
// First steps after the tutorial fight: short hints, one at a time, that
// point at the ship's map table, at Mars on the galaxy map, at the heroes
// (the onboard computer, once Mars has a win) and at the daily rewards.
// Each is shown once: its preference key is set as it appears, and GOT IT
// dismisses it. A hint whose place is gone (its screen closed, a battle
// started) is hidden.

#include <string>
#include <string_view>

#include "platform/engine/Component.h"
#include "platform/engine/Fields.h"
#include "platform/engine/Handle.h"
#include "platform/engine/ui/Graphic.h"

class GameController;
class PlayerProfile;

class FirstStepsHints : public engine::Component {
public:
    enum class Hint { None, MapTable, Mars, Heroes, DailyRewards };

    engine::Handle<engine::GameObject> m_bubble;  // the hint's panel, placed per hint
    engine::Handle<engine::Text> m_text;

    void Update() override;
    void VisitFields(engine::FieldVisitor& v) override;
    void Dismiss();

    Hint Shown() const { return m_shown; }
    // Preference key of a hint ("HintMapTableShown" ...): 1 once shown.
    static std::string_view PreferenceKey(Hint hint);
    static std::string_view Text(Hint hint);

private:
    // The hint the game's state asks for now, whether shown before or not.
    static Hint HintFor(const GameController& game, const PlayerProfile& profile);
    void Show(Hint hint);

    Hint m_shown = Hint::None;
};
