#pragma once
// The navigation layer of the game scene: owns the management screens and
// the loading cover, opens and closes each screen with its sound, opens the
// storage and the equipment screen with their arguments, tells the hub
// whether any screen is open, and closes the topmost one on Esc.

#include <functional>
#include <memory>
#include <string>

#include "battle/HeroData.h"
#include "battle/ItemData.h"
#include "flow/ScreenSound.h"
#include "platform/engine/Fields.h"
#include "platform/engine/Fwd.h"
#include "platform/engine/Handle.h"

class GameController;

class ScreenFlow {
public:
    // The screen check and Esc look at every screen and popup of the scene,
    // and close each through its own concern (the chat, the arena, a replay,
    // the pause), so this unit is handed the whole game controller.
    explicit ScreenFlow(GameController& game) : m_game(game) {}

    void VisitFields(engine::FieldVisitor& v);

    // Each open shows its screen, each close hides it.
    void OpenHeroesScreen();
    void CloseHeroesScreen();
    bool IsHeroesScreenOpened() const;
    void OpenCraftScreen();
    void CloseCraftScreen();
    bool IsCraftScreenOpened() const;
    void OpenLevelSelectionScreen();
    void CloseLevelSelectionScreen();
    bool IsLevelSelectionScreenOpened() const;
    // Also hides the victory screen (the victory's way to the map).
    void OpenMap();
    void CloseMap();
    bool IsMapOpened() const;
    void OpenMenu();
    void CloseMenu();
    void OpenTavern();
    void CloseTavern();
    bool IsTavernOpened() const;
    void OpenAchievements();
    void CloseAchievements();
    void OpenStorage();
    // Refreshes the equipment screen under it, which may show a new item.
    void CloseStorage();
    bool IsStorageOpened() const;
    void OpenDailyRewards();
    void CloseDailyRewards();
    bool IsDailyRewardsOpened() const;
    void OpenLeaderboardScreen();
    void CloseLeaderboard();

    // The storage as an item chooser of the equipment screen (no sound).
    void OpenStorage(ItemData::ItemType itemTypeFilter, std::shared_ptr<HeroData> heroData, int selectedItemID);
    void OpenHeroEquipScreen(std::shared_ptr<HeroData> hero, std::function<void()> callback);
    // Runs the equipment screen's callback, then hides it.
    void CloseHeroEquipScreen();
    bool IsHeroEquipScreenOpened() const;
    // Rebuilds the storage's content while it is shown (after a sale).
    void RefreshInventory();

    void SetLoadingText(const std::string& text);

    // True when the hub's tap targets must ignore taps.
    bool IsAnyPopupOpened() const;
    // Closes the topmost screen or popup (Esc); in battle with nothing open,
    // pauses or resumes. False when nothing could be closed.
    bool CloseTopmost();

    // Editor fields.
    engine::Handle<engine::GameObject> m_heroesScreen;
    engine::Handle<engine::GameObject> m_craftScreen;
    engine::Handle<engine::GameObject> m_levelSelectionScreen;
    engine::Handle<engine::GameObject> m_galaxyMap;
    engine::Handle<engine::GameObject> m_menuScreen;
    engine::Handle<engine::GameObject> m_tavernScreen;
    engine::Handle<engine::GameObject> m_achievementsScreen;
    engine::Handle<engine::GameObject> m_storageScreen;
    engine::Handle<engine::GameObject> m_heroEquipScreen;
    engine::Handle<engine::GameObject> m_dailyRewardsScreen;
    engine::Handle<engine::GameObject> m_leaderboardScreen;
    engine::Handle<engine::GameObject> m_loadingScreen;
    engine::Handle<engine::Text> m_loadingText;
    engine::Handle<engine::GameObject> m_topPanel;  // money, the challenge bar and MENU

private:
    GameController& m_game;
};
