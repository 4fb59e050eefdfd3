// The screens, popups, menu and chat of the shipped game scene are editor
// fields of the controller's parts: they arrive from the scene like its own
// fields, and in a copy of the scene they point into the copy.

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
    if constexpr (std::is_same_v<T, engine::GameObject>) {
        return handle.Get();
    } else {
        return handle ? &handle->GetGameObject() : nullptr;
    }
}

TEST(ShippedGameScene, TheScreensPopupsMenuAndChatFieldsPointIntoTheCopiedScene) {
    battle_testing::FakeProfile profile;
    RegisterGameTypes();
    engine::Engine engine(std::make_unique<engine::NullFrontEnd>(),
                          engine::EngineConfig{engine::DefaultContentRoot(), {}, {}});
    GameLinks::SetProfile(&profile);
    auto scene = engine::Resources::Load<engine::GameObject>("Prefabs/Scenes/Game");
    ASSERT_TRUE(scene);
    engine::GameObject* copy = engine::Instantiate(scene.Get()).Get();
    GameController& game = *copy->GetComponent<GameController>();
    const ScreenFlow& screens = game.Screens();
    const PopupFlow& popups = game.Popups();
    const ChatFlow& chat = game.Chat();
    const MenuFlow& menu = game.Menu();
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
    };
    for (const auto& [name, target] : fields) {
        ASSERT_NE(target, nullptr) << name;
        EXPECT_EQ(target->Root(), copy) << name << " points outside the copy";
    }
    // The row template and the toggle's pictures are content of their own.
    EXPECT_TRUE(chat.m_chatMessagePrefab);
    EXPECT_TRUE(menu.m_soundOnImg);
    EXPECT_TRUE(menu.m_soundOffImg);
    engine.GetScene().Clear();
}

}  // namespace
