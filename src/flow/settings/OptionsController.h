#pragma once
// Keeps the player's options in force for the whole run: applies the stored
// ones when the game scene is made, starts the ship's music, turns full
// screen on and off on F11 or Alt+Enter whatever is shown, and opens and
// closes the SETTINGS screen (which the back key closes like any screen).

#include "platform/engine/Component.h"
#include "platform/engine/Fields.h"
#include "platform/engine/Handle.h"

#include <string>

// Registers the component and "Menu.OpenSettings" (the menu closes, the
// settings open over the ship).
void RegisterOptionsTypes();

class OptionsController : public engine::Component {
public:
    // The running game's controller, or null.
    static OptionsController* Current();

    engine::Handle<engine::GameObject> m_settingsScreen;
    std::string m_music = "ship_music";

    void Awake() override;
    void OnDestroy() override;
    void Update() override;
    void VisitFields(engine::FieldVisitor& v) override;

    void OpenSettings();
    void CloseSettings();
    bool IsSettingsShown() const;
};
