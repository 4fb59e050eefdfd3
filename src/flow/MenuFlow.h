#pragma once
// The game menu's own buttons: owns the sound toggle (its state, kept in the
// "sounds" preference, and its pictures), and shows the credits, opens the
// two community links with their one-time rewards, and quits the game.

#include <memory>
#include <string_view>

#include "platform/engine/BuiltinAssets.h"
#include "platform/engine/Fields.h"
#include "platform/engine/Fwd.h"
#include "platform/engine/Handle.h"

class PlayerProfile;
class PopupFlow;

class MenuFlow {
public:
    // Preference key: 1 when sound is on (missing counts as 1).
    static constexpr std::string_view SoundsPreference = "sounds";
    static constexpr const char* CreditsText =
        "Sound effects and music: synthesised for starsquad by the starsquad team with starsquad-synth.\n"
        "Font: DejaVu Sans, by the DejaVu fonts team.\n"
        "Thank you for playing!";

    // The credits show in the dialog; the links' rewards go to the profile.
    MenuFlow(PopupFlow& popups, const engine::Handle<PlayerProfile>& profile) : m_popups(popups), m_profile(profile) {}

    void VisitFields(engine::FieldVisitor& v);

    // Sound as the player left it at the last launch.
    void ApplySoundPreference();
    void ChangeSoundState();
    bool IsSoundEnabled() const { return m_soundEnabled; }
    void ShowCredits();
    void OpenDiscord();
    void OpenFacebook();
    void CloseGame();

    // Editor fields.
    engine::Handle<engine::Image> m_soundButtonImg;
    std::shared_ptr<engine::Sprite> m_soundOnImg;
    std::shared_ptr<engine::Sprite> m_soundOffImg;

private:
    // The toggle's picture and the master volume for the current state.
    void ShowSoundState();

    PopupFlow& m_popups;
    const engine::Handle<PlayerProfile>& m_profile;
    bool m_soundEnabled = true;
};
