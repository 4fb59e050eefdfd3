/*
 * Ties the stored options to the running game through one current controller. Awake enters the
 * controller in the context slot, applies the options and starts the music; OnDestroy empties the
 * slot again. The menu operation finds the controller through Current and opens the settings
 * screen.
 */
#include "flow/settings/OptionsController.h"

#include "battle/GameLinks.h"
#include "flow/GameController.h"
#include "flow/Shown.h"
#include "flow/settings/PlayerOptions.h"
#include "platform/engine/Audio.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Registry.h"
#include "platform/engine/ui/Operations.h"

namespace {
struct CurrentOptions {
    OptionsController* controller = nullptr;
};
}  // namespace

void RegisterOptionsTypes() {
    engine::TypeRegistry::Instance().RegisterComponent<OptionsController>("OptionsController");
    engine::Operations::Instance().Register("Menu.OpenSettings", [](const engine::OperationCall&) {
        // The game and the controller are checked separately, so the lack of one doesn't stop the
        // other's step.
        if (GameController* game = GameController::instance) {
            game->CloseMenu();
        }
        if (OptionsController* options = OptionsController::Current()) {
            options->OpenSettings();
        }
    });
}

OptionsController* OptionsController::Current() {
    return engine::ContextSlot<CurrentOptions>().controller;
}

void OptionsController::VisitFields(engine::FieldVisitor& v) {
    v.Field("m_settingsScreen", m_settingsScreen);
    v.Field("m_music", m_music);
}

void OptionsController::Awake() {
    engine::ContextSlot<CurrentOptions>().controller = this;
    // Sets the volumes before the music starts, so it doesn't begin at another loudness.
    PlayerOptions::ApplyAll();
    engine::AudioListener::PlayMusic(m_music);
}

void OptionsController::OnDestroy() {
    // If a newer controller has already taken the slot, destroying this one must leave it there.
    if (Current() == this) {
        engine::ContextSlot<CurrentOptions>().controller = nullptr;
    }
}

void OptionsController::Update() {
    if (engine::Engine::Current()->GetInput().toggleFullscreen) {
        PlayerOptions::ToggleFullScreen();
    }
}

void OptionsController::OpenSettings() {
    SetShown(m_settingsScreen, true);
    GameLinks::Sound().PlaySound(SoundType::UI_Popup);
}

void OptionsController::CloseSettings() {
    // A screen that is already closed makes no button sound.
    if (!IsSettingsShown()) {
        return;
    }
    SetShown(m_settingsScreen, false);
    GameLinks::Sound().PlaySound(SoundType::UI_Button);
}

bool OptionsController::IsSettingsShown() const {
    return IsShown(m_settingsScreen);
}
