// The screens, popups, HUD and panels of the shipped game scene are editor
// fields of the controller's units: they arrive from the scene like its own
// fields, and in a copy of the scene they point into the copy. A unit whose
// VisitFields leaves one out fails here.

#include <gtest/gtest.h>

#include <type_traits>
#include <utility>

#include "app/GameTypes.h"
#include "flow/GameController.h"
#include "flow/chat/ChatMessageSlot.h"
#include "flow/popups/DescriptionPopup.h"
#include "flow/popups/DialogPopup.h"
#include "platform/engine/Paths.h"
#include "tests/battle/BattleFixture.h"

namespace {

// The scene object a field points at: the object itself, or the one carrying the component.
template <class T>
engine::GameObject* Target(const engine::Handle<T>& handle) {
    // Decided at compile time: the branch not taken is discarded for that type, so a GameObject
    // handle need not offer GetGameObject.
    if constexpr (std::is_same_v<T, engine::GameObject>) {
        return handle.Get();
    } else {
        // An unset field becomes null here instead of being dereferenced, which lets the check
        // below report it by name.
        return handle ? &handle->GetGameObject() : nullptr;
    }
}

// Loads the scene, instantiates it and follows the units' fields to the objects they reach.
// Comparing roots is what tells a field redirected into the copy from one still pointing at the
// loaded original: both are set, but only the first has the copy as its root.
TEST(ShippedGameScene, EveryUnitsFieldsPointIntoTheCopiedScene) {
    // Declared before the engine, so it is destroyed after it. GameLinks is given its address
    // below, and the profile has to stay alive while the scene's objects may use it.
    battle_testing::FakeProfile profile;
    RegisterGameTypes();
    // The null front end lets the scene load without a window, while the default content root
    // supplies the real content.
    engine::Engine engine(std::make_unique<engine::NullFrontEnd>(),
                          engine::EngineConfig{engine::DefaultContentRoot(), {}, {}});
    GameLinks::SetProfile(&profile);
    auto scene = engine::Resources::Load<engine::GameObject>("Prefabs/Scenes/Game");
    // Fatal, because the next line instantiates what the handle points at.
    ASSERT_TRUE(scene);
    engine::GameObject* copy = engine::Instantiate(scene.Get()).Get();
    GameController& game = *copy->GetComponent<GameController>();
    // References, not copies: the fields read below are the ones held by the instantiated
    // controller's own units.
    const ScreenFlow& screens = game.Screens();
    const PopupFlow& popups = game.Popups();
    const ChatFlow& chat = game.Chat();
    const MenuFlow& menu = game.Menu();
    const StartupFlow& startup = game.Startup();
    const TravelFlow& travel = game.Travel();
    const ArenaFlow& arena = game.Arena();
    const BattleFlow& battle = game.Battle();
    const BattlePresenter& presenter = game.Presenter();
    const ReplayFlow& replay = game.Replay();
    // The name goes with each object only for the failure message. The table is written by hand,
    // so a new scene field is checked only once it has a row here; a field that is meant to point
    // at separate content belongs with the checks after the loop.
    const std::pair<const char*, engine::GameObject*> fields[] = {
        {"m_heroesScreen", Target(screens.m_heroesScreen)},
        {"m_craftScreen", Target(screens.m_craftScreen)},
        {"m_levelSelectionScreen", Target(screens.m_levelSelectionScreen)},
        {"m_galaxyMap", Target(screens.m_galaxyMap)},
        {"m_menuScreen", Target(screens.m_menuScreen)},
        {"m_tavernScreen", Target(screens.m_tavernScreen)},
        {"m_achievementsScreen", Target(screens.m_achievementsScreen)},
        {"m_storageScreen", Target(screens.m_storageScreen)},
        {"m_heroEquipScreen", Target(screens.m_heroEquipScreen)},
        {"m_dailyRewardsScreen", Target(screens.m_dailyRewardsScreen)},
        {"m_leaderboardScreen", Target(screens.m_leaderboardScreen)},
        {"m_loadingScreen", Target(screens.m_loadingScreen)},
        {"m_loadingText", Target(screens.m_loadingText)},
        {"m_dialogPopup", Target(popups.m_dialogPopup)},
        {"m_descPopup", Target(popups.m_descPopup)},
        {"m_itemDescPopup", Target(popups.m_itemDescPopup)},
        {"m_soundButtonImg", Target(menu.m_soundButtonImg)},
        {"m_chatScreen", Target(chat.m_chatScreen)},
        {"m_lastChatMessageLabel", Target(chat.m_lastChatMessageLabel)},
        {"m_chatScrollContent", Target(chat.m_chatScrollContent)},
        {"m_chatMessageInputField", Target(chat.m_chatMessageInputField)},
        {"m_topPanel", Target(screens.m_topPanel)},
        {"m_userNameScreen", Target(startup.m_userNameScreen)},
        {"m_userNameInputField", Target(startup.m_userNameInputField)},
        {"m_userNameInputPlaceholder", Target(startup.m_userNameInputPlaceholder)},
        {"m_nameApplyButton", Target(startup.m_nameApplyButton)},
        {"m_reconnectScreen", Target(startup.m_reconnectScreen)},
        {"m_noConnectionScreen", Target(startup.m_noConnectionScreen)},
        {"m_startupErrorScreen", Target(startup.m_startupErrorScreen)},
        {"m_startupErrorText", Target(startup.m_startupErrorText)},
        {"m_challengeBar", Target(travel.m_challengeBar)},
        {"m_challengeLabel", Target(travel.m_challengeLabel)},
        {"m_challengeBarCoin", Target(travel.m_challengeBarCoin)},
        {"m_challengeBarCoinCopy", Target(travel.m_challengeBarCoinCopy)},
        {"m_moneyIcon", Target(travel.m_moneyIcon)},
        {"m_squadScreen", Target(travel.m_squadScreen)},
        {"m_arenaScreen", Target(arena.m_arenaScreen)},
        {"m_playerInfoScreen", Target(arena.m_playerInfoScreen)},
        {"m_skillsPanel", Target(battle.m_skillsPanel)},
        {"m_surrenderButton", Target(battle.m_surrenderButton)},
        {"m_pauseScreen", Target(battle.m_pauseScreen)},
        {"m_victoryScreen", Target(battle.m_victoryScreen)},
        {"m_loseScreen", Target(battle.m_loseScreen)},
        {"m_arenaLoseScreen", Target(battle.m_arenaLoseScreen)},
        {"m_activeHeroIndicator", Target(presenter.m_activeHeroIndicator)},
        {"m_replayHud", Target(replay.m_replayHud)},
        {"m_replayResultScreen", Target(replay.m_replayResultScreen)},
    };
    for (const auto& [name, target] : fields) {
        // Fatal, since the next line calls Root on the object.
        ASSERT_NE(target, nullptr) << name;
        // Not fatal, so one run lists the stray fields it meets instead of stopping at the first.
        EXPECT_EQ(target->Root(), copy) << name << " points outside the copy";
    }
    // The row template, the toggle's pictures, the ship room and the floating
    // texts are content of their own.
    EXPECT_TRUE(chat.m_chatMessagePrefab);
    // For these it is enough that they are set; a comparison with the copy's root would be wrong
    // for content that lives outside the scene.
    EXPECT_TRUE(menu.m_soundOnImg);
    EXPECT_TRUE(menu.m_soundOffImg);
    EXPECT_TRUE(battle.m_baseRoom);
    EXPECT_TRUE(presenter.m_floatingTextDamage);
    // Asks only for at least one button; the entries themselves are not followed.
    EXPECT_FALSE(presenter.m_skillButtons.empty());
    // Empties the scene while the engine and the profile both still exist, before the locals are
    // destroyed in reverse order.
    engine.GetScene().Clear();
}

}  // namespace
