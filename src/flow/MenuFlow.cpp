/*
 * Handles the menu's buttons, keeping the sound flag, its stored preference, the picture and the
 * volume in step and passing the other taps on to the dialog, the device or the profile.
 */
#include "flow/MenuFlow.h"

#include "flow/popups/PopupFlow.h"
#include "platform/device/Application.h"
#include "platform/engine/Audio.h"
#include "platform/engine/PlayerPrefs.h"
#include "platform/engine/ui/Graphic.h"
#include "profile/GameSettings.h"
#include "profile/PlayerProfile.h"

void MenuFlow::VisitFields(engine::FieldVisitor& v) {
    v.Field("m_soundButtonImg", m_soundButtonImg);
    v.Field("m_soundOnImg", m_soundOnImg);
    v.Field("m_soundOffImg", m_soundOffImg);
}

void MenuFlow::ApplySoundPreference() {
    // Only a stored 1 means on, so another stored number mutes the game.
    m_soundEnabled = engine::PlayerPrefs::GetInt(SoundsPreference, 1) == 1;
    ShowSoundState();
}

void MenuFlow::ChangeSoundState() {
    m_soundEnabled = !m_soundEnabled;
    engine::PlayerPrefs::SetInt(SoundsPreference, m_soundEnabled ? 1 : 0);
    // Saved at once, so the choice does not depend on a later save.
    engine::PlayerPrefs::Save();
    ShowSoundState();
}

void MenuFlow::ShowSoundState() {
    if (engine::Image* button = m_soundButtonImg.Get()) {
        button->sprite = m_soundEnabled ? m_soundOnImg : m_soundOffImg;
    }
    // Outside the check above, so the volume follows the flag even when no button picture is set.
    engine::AudioListener::SetVolume(m_soundEnabled ? 1.0f : 0.0f);
}

void MenuFlow::ShowCredits() {
    m_popups.ShowDialog(CreditsText, nullptr, false, false, "ACCEPT");
}

void MenuFlow::OpenDiscord() {
    device::OpenURL(GameSettings::Current()->chatInviteLink);
    // The link opens even without a profile; only the reward needs one.
    if (PlayerProfile* profile = m_profile.Get()) {
        profile->GetDiscordReward();
    }
}

void MenuFlow::OpenFacebook() {
    device::OpenURL(GameSettings::Current()->communityPageLink);
    if (PlayerProfile* profile = m_profile.Get()) {
        profile->GetFacebookReward();
    }
}

void MenuFlow::CloseGame() {
    device::Quit();
}
