// The screens of the game scene: open and close pairs with their sounds, the
// management screens opened with arguments, and the topmost-screen rules
// that the hub's taps and the back key follow.

#include "flow/ScreenFlow.h"

#include <spdlog/spdlog.h>

#include "flow/GameController.h"
#include "flow/ManagementScreens.h"
#include "flow/RefreshableScreen.h"
#include "flow/popups/DescriptionPopup.h"
#include "flow/popups/DialogPopup.h"
#include "flow/settings/OptionsController.h"
#include "platform/engine/ui/Graphic.h"
#include "profile/PlayerProfile.h"

// The visitor receives each handle under the string given here, not under the C++ identifier, so
// renaming a member alone leaves its key unchanged.
void ScreenFlow::VisitFields(engine::FieldVisitor& v) {
    v.Field("m_loadingScreen", m_loadingScreen);
    v.Field("m_loadingText", m_loadingText);
    v.Field("m_topPanel", m_topPanel);
    v.Field("m_heroesScreen", m_heroesScreen);
    v.Field("m_craftScreen", m_craftScreen);
    v.Field("m_levelSelectionScreen", m_levelSelectionScreen);
    v.Field("m_galaxyMap", m_galaxyMap);
    v.Field("m_menuScreen", m_menuScreen);
    v.Field("m_tavernScreen", m_tavernScreen);
    v.Field("m_achievementsScreen", m_achievementsScreen);
    v.Field("m_storageScreen", m_storageScreen);
    v.Field("m_heroEquipScreen", m_heroEquipScreen);
    v.Field("m_dailyRewardsScreen", m_dailyRewardsScreen);
    v.Field("m_leaderboardScreen", m_leaderboardScreen);
}

// ---- screen pairs -----------------------------------------------------------------

void ScreenFlow::OpenHeroesScreen() {
    // This open plays the button sound, where the other opens that make a sound use UI_Popup.
    ShowScreen(m_heroesScreen, true, SoundType::UI_Button);
}
void ScreenFlow::CloseHeroesScreen() {
    ShowScreen(m_heroesScreen, false, SoundType::UI_Button);
}
bool ScreenFlow::IsHeroesScreenOpened() const {
    return IsShown(m_heroesScreen);
}

void ScreenFlow::OpenCraftScreen() {
    ShowScreen(m_craftScreen, true, SoundType::UI_Popup);
}
void ScreenFlow::CloseCraftScreen() {
    ShowScreen(m_craftScreen, false, SoundType::UI_Button);
}
bool ScreenFlow::IsCraftScreenOpened() const {
    return IsShown(m_craftScreen);
}

void ScreenFlow::OpenLevelSelectionScreen() {
    ShowScreen(m_levelSelectionScreen, true, SoundType::UI_Popup);
}
void ScreenFlow::CloseLevelSelectionScreen() {
    ShowScreen(m_levelSelectionScreen, false, SoundType::UI_Button);
}
bool ScreenFlow::IsLevelSelectionScreenOpened() const {
    return IsShown(m_levelSelectionScreen);
}

void ScreenFlow::OpenMap() {
    // Hidden with SetShown instead of ShowScreen, so only the map's own sound plays. With no
    // victory screen in the scene this does nothing.
    SetShown(m_game.Battle().m_victoryScreen, false);
    ShowScreen(m_galaxyMap, true, SoundType::UI_Popup);
}
void ScreenFlow::CloseMap() {
    ShowScreen(m_galaxyMap, false, SoundType::UI_Button);
}
bool ScreenFlow::IsMapOpened() const {
    return IsShown(m_galaxyMap);
}

void ScreenFlow::OpenMenu() {
    ShowScreen(m_menuScreen, true, SoundType::UI_Popup);
}
void ScreenFlow::CloseMenu() {
    ShowScreen(m_menuScreen, false, SoundType::UI_Button);
}

void ScreenFlow::OpenTavern() {
    ShowScreen(m_tavernScreen, true, SoundType::UI_Popup);
}
void ScreenFlow::CloseTavern() {
    ShowScreen(m_tavernScreen, false, SoundType::UI_Button);
}
bool ScreenFlow::IsTavernOpened() const {
    return IsShown(m_tavernScreen);
}

void ScreenFlow::OpenAchievements() {
    ShowScreen(m_achievementsScreen, true, SoundType::UI_Popup);
}
void ScreenFlow::CloseAchievements() {
    ShowScreen(m_achievementsScreen, false, SoundType::UI_Button);
}

void ScreenFlow::OpenStorage() {
    ShowScreen(m_storageScreen, true, SoundType::UI_Popup);
}
void ScreenFlow::CloseStorage() {
    ShowScreen(m_storageScreen, false, SoundType::UI_Button);
    // Tested after the storage is hidden. With no equipment screen up, closing is just the hide
    // and its sound; with one up, its info is read again because the storage may have served as
    // its item chooser.
    if (IsShown(m_heroEquipScreen)) {
        if (HeroEquipment* equipment = FindScreenPart<HeroEquipment>(m_heroEquipScreen)) {
            equipment->RefreshInfo();
        }
    }
}
bool ScreenFlow::IsStorageOpened() const {
    return IsShown(m_storageScreen);
}

void ScreenFlow::OpenDailyRewards() {
    ShowScreen(m_dailyRewardsScreen, true, SoundType::UI_Popup);
}
void ScreenFlow::CloseDailyRewards() {
    ShowScreen(m_dailyRewardsScreen, false, SoundType::UI_Button);
}
bool ScreenFlow::IsDailyRewardsOpened() const {
    return IsShown(m_dailyRewardsScreen);
}

void ScreenFlow::OpenLeaderboardScreen() {
    ShowScreen(m_leaderboardScreen, true, SoundType::UI_Popup);
}
void ScreenFlow::CloseLeaderboard() {
    ShowScreen(m_leaderboardScreen, false, SoundType::UI_Button);
}

// ---- screens opened with arguments --------------------------------------------------

void ScreenFlow::OpenStorage(ItemData::ItemType itemTypeFilter, std::shared_ptr<HeroData> heroData,
                             int selectedItemID) {
    // Showing resets the storage to browsing; the chooser is set up after it.
    SetShown(m_storageScreen, true);
    if (ItemChooser* chooser = FindScreenPart<ItemChooser>(m_storageScreen)) {
        // The hero and the selected item go in before the filter, so the chooser already holds
        // them when FilterItems runs. The record is moved along, leaving heroData empty from here
        // on.
        chooser->SelectHero(std::move(heroData), selectedItemID);
        chooser->FilterItems(itemTypeFilter);
    }
}

// The screen is activated before its data arrives, the same order as the storage chooser, so
// whatever activation does to it cannot overwrite the hero or the callback. It opens without a
// sound, and when the object has no HeroEquipment part both arguments are dropped.
void ScreenFlow::OpenHeroEquipScreen(std::shared_ptr<HeroData> hero, std::function<void()> callback) {
    SetShown(m_heroEquipScreen, true);
    if (HeroEquipment* equipment = FindScreenPart<HeroEquipment>(m_heroEquipScreen)) {
        equipment->SetHeroItemsData(std::move(hero), std::move(callback));
    }
}

void ScreenFlow::CloseHeroEquipScreen() {
    // The callback runs before the hide, so while the screen is up, code inside the callback still
    // gets true from IsHeroEquipScreenOpened. Swapping the two steps would change that answer.
    if (HeroEquipment* equipment = FindScreenPart<HeroEquipment>(m_heroEquipScreen)) {
        equipment->InvokeCallback();
    }
    ShowScreen(m_heroEquipScreen, false, SoundType::UI_Button);
}

bool ScreenFlow::IsHeroEquipScreenOpened() const {
    return IsShown(m_heroEquipScreen);
}

void ScreenFlow::RefreshInventory() {
    if (!IsShown(m_storageScreen)) {
        return;
    }
    // The handle can be dereferenced here because IsShown returns false for an empty one. The cast
    // picks out the components that implement RefreshableScreen, so this code need not know their
    // concrete types, and more than one may refresh.
    for (const auto& component : m_storageScreen->Components()) {
        if (auto* screen = dynamic_cast<RefreshableScreen*>(component.get())) {
            screen->RefreshData();
        }
    }
}

// The text goes to the log even when the scene has no label, so loading steps can be followed
// there too.
void ScreenFlow::SetLoadingText(const std::string& text) {
    spdlog::info("{}", text);
    if (engine::Text* label = m_loadingText.Get()) {
        label->text = text;
    }
}

// ---- what is on top -----------------------------------------------------------------

bool ScreenFlow::IsAnyPopupOpened() const {
    // Without a signed-in profile the answer is true even if nothing is showing, which keeps the
    // hub's tap targets inactive until sign-in. This test also comes first so that no screen needs
    // to be looked at in that case.
    const PlayerProfile* profile = m_game.m_playerProfile.Get();
    if (profile == nullptr || !profile->IsSignedIn()) {
        return true;
    }
    const GameController& g = m_game;
    // Every screen and popup counts, however it was opened.
    if (g.Startup().IsAnyScreenShown() || g.Battle().IsScreenShown()) {
        return true;
    }
    // The list holds pointers to the handles, so none is copied. IsShown asks for activity in the
    // hierarchy, so a screen under a hidden parent does not count. A new screen has to be added
    // here to block hub taps, and separately to the table in CloseTopmost to be closed by Esc; the
    // squad screen and the loading cover are in this list only.
    for (const auto* screen :
         {&m_achievementsScreen, &m_menuScreen, &g.Arena().m_playerInfoScreen, &m_dailyRewardsScreen,
          &g.Chat().m_chatScreen, &m_heroesScreen, &m_galaxyMap, &m_storageScreen, &m_levelSelectionScreen,
          &m_craftScreen, &g.Arena().m_arenaScreen, &m_leaderboardScreen, &m_tavernScreen, &m_heroEquipScreen,
          &g.Travel().m_squadScreen, &m_loadingScreen}) {
        if (IsShown(*screen)) {
            return true;
        }
    }
    if (const OptionsController* options = OptionsController::Current(); options && options->IsSettingsShown()) {
        return true;
    }
    return g.Popups().IsDialogShown() || g.Popups().IsInfoShown();
}

// Closes at most one thing per call, since each branch returns as soon as it has acted. The order
// of the branches is therefore the order of precedence, and moving one changes what a single Esc
// press does.
bool ScreenFlow::CloseTopmost() {
    // Popups first, then screens from the most recently opened kind down to
    // the hub's. Screens the player must answer (login, user name, the
    // connection screens, start-up errors) do not close this way.
    PopupFlow& popups = m_game.Popups();
    if (popups.IsDialogShown()) {
        popups.m_dialogPopup->Close();
        return true;
    }
    if (popups.IsInfoShown()) {
        popups.HideInfoPopup();
        return true;
    }
    if (OptionsController* options = OptionsController::Current(); options && options->IsSettingsShown()) {
        options->CloseSettings();  // opened from the menu, over every other screen
        return true;
    }
    // Pairs a screen with the controller method that closes it. Going through the controller,
    // instead of just hiding the object, lets each screen's own closing steps run.
    struct Closable {
        const engine::Handle<engine::GameObject>* screen;
        void (GameController::*close)();
    };
    // The first shown entry wins, so a screen that opens over another must stand before it. With
    // the storage open as a chooser over the equipment screen, the first call closes the storage
    // and the second closes the equipment screen; reversed, the equipment screen would go first
    // and leave its chooser behind. OpenCloseChat is a toggle, and it closes here because it is
    // called only once the chat was found shown.
    const Closable closables[] = {
        {&m_game.Arena().m_playerInfoScreen, &GameController::ClosePlayerInfo},
        {&m_game.Chat().m_chatScreen, &GameController::OpenCloseChat},
        {&m_leaderboardScreen, &GameController::CloseLeaderboard},
        {&m_dailyRewardsScreen, &GameController::CloseDailyRewards},
        {&m_storageScreen, &GameController::CloseStorage},
        {&m_heroEquipScreen, &GameController::CloseHeroEquipScreen},
        {&m_craftScreen, &GameController::CloseCraftScreen},
        {&m_tavernScreen, &GameController::CloseTavern},
        {&m_heroesScreen, &GameController::CloseHeroesScreen},
        {&m_levelSelectionScreen, &GameController::CloseLevelSelectionScreen},
        {&m_galaxyMap, &GameController::CloseMap},
        {&m_game.Arena().m_arenaScreen, &GameController::CloseArena},
        {&m_achievementsScreen, &GameController::CloseAchievements},
        {&m_menuScreen, &GameController::CloseMenu},
    };
    for (const Closable& c : closables) {
        if (IsShown(*c.screen)) {
            (m_game.*c.close)();
            return true;
        }
    }
    // Asked before the battle state, so that Esc during a replay leaves it and does not pause it.
    // Screens and popups were handled above, so one lying over a replay closes first and the
    // replay goes on.
    if (m_game.IsReplaying()) {
        m_game.LeaveReplay();  // Esc ends a replay, running or at its result
        return true;
    }
    // Reached only with nothing closable open and no replay running. The call is a toggle, so Esc
    // pauses a running battle and resumes a paused one.
    if (m_game.State() == GameController::GameState::Battle) {
        m_game.PauseUnpauseGame();
        return true;
    }
    return false;
}
