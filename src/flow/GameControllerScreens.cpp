// Screens, dialogs, popups and the menu: the navigation layer every screen
// of the game goes through.

#include <spdlog/spdlog.h>

#include "battle/Skill.h"
#include "flow/GameController.h"
#include "flow/ManagementScreens.h"
#include "flow/RefreshableScreen.h"
#include "flow/Shown.h"
#include "flow/popups/DescriptionPopup.h"
#include "flow/popups/DialogPopup.h"
#include "flow/settings/OptionsController.h"
#include "platform/device/Application.h"
#include "platform/engine/Audio.h"
#include "platform/engine/PlayerPrefs.h"
#include "profile/GameSettings.h"
#include "profile/PlayerProfile.h"

// Shows and hides the screens, fills the shared popups and handles the menu's buttons. The open
// and close pairs end in ShowScreen, which switches the object and plays a sound, so a screen's
// state is its visibility and no separate flag is kept. IsAnyPopupOpened and CloseTopmost read
// that visibility back, each from its own list of screens. Dialogs, messages and item details
// reuse a few popup objects, so new content replaces what was there.
void GameController::PlayUiSound(SoundType sound) const {
    GameLinks::Sound().PlaySound(sound);
}

// The sound plays on every call, even when the screen was already in the requested state. Code
// that needs a silent change calls SetShown directly.
void GameController::ShowScreen(const engine::Handle<engine::GameObject>& screen, bool shown, SoundType sound) {
    SetShown(screen, shown);
    PlayUiSound(sound);
}

// ---- screen pairs -----------------------------------------------------------------

void GameController::OpenHeroesScreen() {
    ShowScreen(m_heroesScreen, true, SoundType::UI_Button);
}
void GameController::CloseHeroesScreen() {
    ShowScreen(m_heroesScreen, false, SoundType::UI_Button);
}
bool GameController::IsHeroesScreenOpened() const {
    return IsShown(m_heroesScreen);
}

void GameController::OpenCraftScreen() {
    ShowScreen(m_craftScreen, true, SoundType::UI_Popup);
}
void GameController::CloseCraftScreen() {
    ShowScreen(m_craftScreen, false, SoundType::UI_Button);
}
bool GameController::IsCraftScreenOpened() const {
    return IsShown(m_craftScreen);
}

void GameController::OpenLevelSelectionScreen() {
    ShowScreen(m_levelSelectionScreen, true, SoundType::UI_Popup);
}
void GameController::CloseLevelSelectionScreen() {
    ShowScreen(m_levelSelectionScreen, false, SoundType::UI_Button);
}
bool GameController::IsLevelSelectionScreenOpened() const {
    return IsShown(m_levelSelectionScreen);
}

void GameController::OpenMap() {
    // The victory screen belongs to the battle part and would otherwise stay shown together with
    // the map.
    SetShown(Battle().m_victoryScreen, false);
    ShowScreen(m_galaxyMap, true, SoundType::UI_Popup);
}
void GameController::CloseMap() {
    ShowScreen(m_galaxyMap, false, SoundType::UI_Button);
}
bool GameController::IsMapOpened() const {
    return IsShown(m_galaxyMap);
}

void GameController::OpenMenu() {
    ShowScreen(m_menuScreen, true, SoundType::UI_Popup);
}
void GameController::CloseMenu() {
    ShowScreen(m_menuScreen, false, SoundType::UI_Button);
}

void GameController::OpenTavern() {
    ShowScreen(m_tavernScreen, true, SoundType::UI_Popup);
}
void GameController::CloseTavern() {
    ShowScreen(m_tavernScreen, false, SoundType::UI_Button);
}

void GameController::OpenAchievements() {
    ShowScreen(m_achievementsScreen, true, SoundType::UI_Popup);
}
void GameController::CloseAchievements() {
    ShowScreen(m_achievementsScreen, false, SoundType::UI_Button);
}

// Opens the storage for browsing. The overload with a type filter opens the same screen as an item
// chooser for a hero.
void GameController::OpenStorage() {
    ShowScreen(m_storageScreen, true, SoundType::UI_Popup);
}
void GameController::CloseStorage() {
    ShowScreen(m_storageScreen, false, SoundType::UI_Button);
    // The storage may have been opened as a chooser over the equipment screen, which then has to
    // reread its data to show a change made in the storage.
    if (IsShown(m_heroEquipScreen)) {
        if (HeroEquipment* equipment = FindScreenPart<HeroEquipment>(m_heroEquipScreen)) {
            equipment->RefreshInfo();
        }
    }
}

void GameController::OpenDailyRewards() {
    ShowScreen(m_dailyRewardsScreen, true, SoundType::UI_Popup);
}
void GameController::CloseDailyRewards() {
    ShowScreen(m_dailyRewardsScreen, false, SoundType::UI_Button);
}

void GameController::OpenLeaderboardScreen() {
    ShowScreen(m_leaderboardScreen, true, SoundType::UI_Popup);
}
void GameController::CloseLeaderboard() {
    ShowScreen(m_leaderboardScreen, false, SoundType::UI_Button);
}

bool GameController::IsAnyPopupOpened() const {
    const PlayerProfile* profile = m_playerProfile.Get();
    // Without a signed-in profile the answer is yes, so callers treat the game as covered until
    // the login is done.
    if (profile == nullptr || !profile->IsSignedIn()) {
        return true;
    }
    // Every screen and popup counts, however it was opened.
    if (m_startup.IsAnyScreenShown()) {
        return true;
    }
    // The list holds pointers to the handles, so nothing is copied. A new screen needs an entry
    // here to count as open, and a separate one in CloseTopmost's table to be closed by Esc.
    for (const auto* screen : {&m_achievementsScreen, &m_menuScreen, &m_playerInfoScreen, &m_dailyRewardsScreen,
                               &m_chatScreen, &m_heroesScreen, &m_galaxyMap, &m_storageScreen,
                               &m_levelSelectionScreen, &m_craftScreen, &m_arenaScreen, &m_leaderboardScreen,
                               &m_tavernScreen, &m_heroEquipScreen, &m_squadScreen, &m_loadingScreen}) {
        if (IsShown(*screen)) {
            return true;
        }
    }
    if (Battle().IsScreenShown()) {
        return true;
    }
    // The options controller may not exist, in which case the settings count as closed.
    if (const OptionsController* options = OptionsController::Current(); options && options->IsSettingsShown()) {
        return true;
    }
    // The handle is tested before it is followed, so an unset popup counts as not shown. The
    // lambda is generic because the popups have different types.
    const auto popupShown = [](const auto& popup) { return popup && popup->GetGameObject().ActiveInHierarchy(); };
    return popupShown(m_dialogPopup) || popupShown(m_descPopup) || popupShown(m_itemDescPopup);
}

// Handles at most one thing per call and returns true if it did. False means that nothing was open
// and neither a replay nor a battle was running.
bool GameController::CloseTopmost() {
    // Popups first, then screens from the most recently opened kind down to
    // the hub's. Screens the player must answer (login, user name, the
    // connection screens, start-up errors) do not close this way.
    if (DialogPopup* dialog = m_dialogPopup.Get(); dialog != nullptr && dialog->GetGameObject().ActiveInHierarchy()) {
        dialog->Close();
        return true;
    }
    // The two information popups are tested together because HideInfoPopup closes both.
    const bool infoShown = (m_descPopup && m_descPopup->GetGameObject().ActiveInHierarchy()) ||
                           (m_itemDescPopup && m_itemDescPopup->GetGameObject().ActiveInHierarchy());
    if (infoShown) {
        HideInfoPopup();
        return true;
    }
    if (OptionsController* options = OptionsController::Current(); options && options->IsSettingsShown()) {
        options->CloseSettings();  // opened from the menu, over every other screen
        return true;
    }
    // Pairs a screen with its own close method, so that closing with Esc also plays the sound and
    // runs side effects such as the equipment refresh in CloseStorage.
    struct Closable {
        const engine::Handle<engine::GameObject>* screen;
        void (GameController::*close)();
    };
    // The order decides what closes first when several screens are shown. The storage stands
    // before the equipment screen because it opens over it as a chooser: the first Esc closes the
    // storage, the second the equipment. The chat's entry is a toggle, which closes here because
    // it is called only while the chat is shown.
    const Closable closables[] = {
        {&m_playerInfoScreen, &GameController::ClosePlayerInfo},
        {&m_chatScreen, &GameController::OpenCloseChat},
        {&m_leaderboardScreen, &GameController::CloseLeaderboard},
        {&m_dailyRewardsScreen, &GameController::CloseDailyRewards},
        {&m_storageScreen, &GameController::CloseStorage},
        {&m_heroEquipScreen, &GameController::CloseHeroEquipScreen},
        {&m_craftScreen, &GameController::CloseCraftScreen},
        {&m_tavernScreen, &GameController::CloseTavern},
        {&m_heroesScreen, &GameController::CloseHeroesScreen},
        {&m_levelSelectionScreen, &GameController::CloseLevelSelectionScreen},
        {&m_galaxyMap, &GameController::CloseMap},
        {&m_arenaScreen, &GameController::CloseArena},
        {&m_achievementsScreen, &GameController::CloseAchievements},
        {&m_menuScreen, &GameController::CloseMenu},
    };
    for (const Closable& c : closables) {
        if (IsShown(*c.screen)) {
            (this->*c.close)();
            return true;
        }
    }
    // Tested before the battle state, so that Esc leaves a replay instead of reaching the pause
    // below.
    if (IsReplaying()) {
        LeaveReplay();  // Esc ends a replay, running or at its result
        return true;
    }
    // Reached only when no popup or listed screen was open, so in a battle Esc first clears what
    // lies on top and pauses on a later press.
    if (State() == GameState::Battle) {
        PauseUnpauseGame();
        return true;
    }
    return false;
}

// ---- dialogs and popups -------------------------------------------------------

void GameController::ShowDialog(const std::string& msg, std::function<void()> callback, bool skipAnim, bool twoButtons,
                                const std::string& acceptButtonText) {
    DialogPopup* dialog = m_dialogPopup.Get();
    // Without a dialog object the message is only logged and the callback is dropped, so a flow
    // that continues in its callback stops here.
    if (dialog == nullptr) {
        spdlog::error("no dialog to show \"{}\"", msg);
        return;
    }
    dialog->GetGameObject().SetActive(true);
    dialog->ShowMessage(msg, std::move(callback), skipAnim, twoButtons, acceptButtonText);
}

void GameController::ShowNotice(const std::string& message) {
    // The information popup, not the dialog: a dialog raised later (the first
    // fight's) takes the dialog's place, and the notice stays to be read.
    ShowMessage("Saved data repaired", message);
}

// Uses the same popup as the skill and general item details, so a message replaces whatever that
// popup was showing. The null argument means no icon.
void GameController::ShowMessage(const std::string& title, const std::string& message) {
    DescriptionPopup* popup = m_descPopup.Get();
    if (popup == nullptr) {
        spdlog::error("no popup to show {}: {}", title, message);
        return;
    }
    popup->SetData(title, message, nullptr);
    popup->GetGameObject().SetActive(true);
}

void GameController::ShowSkillInfo(const Skill& skill) {
    if (DescriptionPopup* popup = m_descPopup.Get()) {
        popup->SetData(skill.GetTitle(), skill.GetDescription(), skill.GetIcon());
        popup->GetGameObject().SetActive(true);
    }
}

// The number is resolved against the current room. With no room, or no skill at that number,
// nothing is shown.
void GameController::ShowSkillInfo(int number) {
    if (RoomController* room = CurrentRoom()) {
        if (const Skill* skill = room->GetSkill(number)) {
            ShowSkillInfo(*skill);
        }
    }
}

// The storage screen's visibility picks the popup: the item popup while it is shown, the general
// one otherwise. The other popup is hidden first, so the two are not shown together. The item
// popup takes only the item and the description; title and icon are used by the general one alone.
void GameController::ShowItemInfo(const std::shared_ptr<ItemData>& item, const std::string& title,
                                  const std::string& desc, std::shared_ptr<engine::Sprite> icon) {
    if (IsShown(m_storageScreen)) {
        if (DescriptionPopup* general = m_descPopup.Get()) {
            general->GetGameObject().SetActive(false);
        }
        if (ItemDescriptionPopup* popup = m_itemDescPopup.Get()) {
            popup->SetData(item, desc);
            popup->GetGameObject().SetActive(true);
        }
        return;
    }
    if (ItemDescriptionPopup* popup = m_itemDescPopup.Get()) {
        popup->GetGameObject().SetActive(false);
    }
    if (DescriptionPopup* general = m_descPopup.Get()) {
        general->SetData(title, desc, std::move(icon));
        general->GetGameObject().SetActive(true);
    }
}

// Hides both popups, so the caller need not know which of them ShowItemInfo chose.
void GameController::HideInfoPopup() {
    if (DescriptionPopup* general = m_descPopup.Get()) {
        general->GetGameObject().SetActive(false);
    }
    if (ItemDescriptionPopup* popup = m_itemDescPopup.Get()) {
        popup->GetGameObject().SetActive(false);
    }
}

void GameController::RefreshInventory() {
    // A hidden storage is left alone, so callers may ask for a refresh after any inventory change
    // without checking first.
    if (!IsShown(m_storageScreen)) {
        return;
    }
    for (const auto& component : m_storageScreen->Components()) {
        // The cast picks out the components that can refresh themselves, so this code need not
        // know the storage's concrete type, and several such components are all refreshed.
        if (auto* screen = dynamic_cast<RefreshableScreen*>(component.get())) {
            screen->RefreshData();
        }
    }
}

// ---- the menu -------------------------------------------------------------------

void GameController::ChangeSoundState() {
    // Flipped first, because the icon, the stored preference and the volume below all follow the
    // new value: from on, the preference becomes 0 and the volume 0.0.
    m_soundEnabled = !m_soundEnabled;
    if (engine::Image* button = m_soundButtonImg.Get()) {
        button->sprite = m_soundEnabled ? m_soundOnImg : m_soundOffImg;
    }
    // Stored as 1 or 0 and saved right away, so the choice does not depend on a clean exit.
    engine::PlayerPrefs::SetInt(SoundsPreference, m_soundEnabled ? 1 : 0);
    engine::PlayerPrefs::Save();
    // The listener's volume scales the whole output, so single sounds need no check of
    // m_soundEnabled to be muted.
    engine::AudioListener::SetVolume(m_soundEnabled ? 1.0f : 0.0f);
}

void GameController::ShowCredits() {
    // There is nothing to run on acceptance, the animation is not skipped and only one button is
    // shown.
    ShowDialog(CreditsText, nullptr, false, false, "ACCEPT");
}

void GameController::OpenDiscord() {
    device::OpenURL(GameSettings::Current()->chatInviteLink);
    // The reward is requested as soon as the link has been opened, without waiting for a result,
    // and on every click. Any limit on repeats has to be kept by the profile; OpenFacebook works
    // the same way.
    if (PlayerProfile* profile = m_playerProfile.Get()) {
        profile->GetDiscordReward();
    }
}

void GameController::OpenFacebook() {
    device::OpenURL(GameSettings::Current()->communityPageLink);
    if (PlayerProfile* profile = m_playerProfile.Get()) {
        profile->GetFacebookReward();
    }
}

void GameController::CloseGame() {
    device::Quit();
}
