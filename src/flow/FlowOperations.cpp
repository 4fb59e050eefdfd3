// The game flow's operations by the names content binds buttons to.

#include "flow/FlowOperations.h"

#include "flow/AskFirst.h"
#include "flow/GameController.h"
#include "flow/chat/ChatMessageSlot.h"
#include "flow/popups/DescriptionPopup.h"
#include "flow/popups/DialogPopup.h"
#include "platform/engine/ui/Operations.h"
#include "profile/PlayerProfile.h"

namespace {

// "GameController.Name" calls the one game controller.
void Game(engine::Operations& ops, const std::string& name, void (GameController::*operation)()) {
    // Only the method pointer is captured. The controller is looked up at each call, so
    // registering needs no live controller, and a press while there is none does nothing. The
    // parameter type admits only methods without arguments and without a result; the operations
    // that pass something on are written out as lambdas below.
    ops.Register("GameController." + name, [operation](const engine::OperationCall&) {
        if (GameController* game = GameController::instance) {
            (game->*operation)();
        }
    });
}

// "Menu.Name": the menu's way to a screen of the ship closes the menu first
// (the menu is drawn over the management screens).
void FromMenu(engine::Operations& ops, const std::string& name, void (GameController::*open)()) {
    // Takes the same method pointers as Game but registers them under another prefix, so one
    // screen can have two operations: "GameController.OpenTavern" just opens it, while
    // "Menu.OpenTavern" runs CloseMenu and then OpenTavern.
    ops.Register("Menu." + name, [open](const engine::OperationCall&) {
        if (GameController* game = GameController::instance) {
            game->CloseMenu();
            (game->*open)();
        }
    });
}

// The counterpart of Game for the player's profile, with the same rule for signatures.
void Profile(engine::Operations& ops, const std::string& name, void (PlayerProfile::*operation)()) {
    ops.Register("PlayerProfile." + name, [operation](const engine::OperationCall&) {
        // The profile is reached through a holder, so Get() yields the plain pointer to test. It
        // is fetched anew at each call, and the operation is skipped when there is no profile.
        if (PlayerProfile* profile = PlayerProfile::instance.Get()) {
            (profile->*operation)();
        }
    });
}

}  // namespace

// Fills the shared table of operations. Content refers to these entries by their strings, so
// renaming a method is checked by the compiler, but changing a string also means changing every
// binding that uses it.
void RegisterFlowOperations() {
    engine::Operations& ops = engine::Operations::Instance();
    Game(ops, "OpenHeroesScreen", &GameController::OpenHeroesScreen);
    Game(ops, "CloseHeroesScreen", &GameController::CloseHeroesScreen);
    Game(ops, "OpenCraftScreen", &GameController::OpenCraftScreen);
    Game(ops, "CloseCraftScreen", &GameController::CloseCraftScreen);
    Game(ops, "OpenLevelSelectionScreen", &GameController::OpenLevelSelectionScreen);
    Game(ops, "CloseLevelSelectionScreen", &GameController::CloseLevelSelectionScreen);
    Game(ops, "OpenMap", &GameController::OpenMap);
    Game(ops, "CloseMap", &GameController::CloseMap);
    Game(ops, "OpenMenu", &GameController::OpenMenu);
    Game(ops, "CloseMenu", &GameController::CloseMenu);
    Game(ops, "OpenTavern", &GameController::OpenTavern);
    Game(ops, "CloseTavern", &GameController::CloseTavern);
    Game(ops, "OpenAchievements", &GameController::OpenAchievements);
    Game(ops, "CloseAchievements", &GameController::CloseAchievements);
    Game(ops, "OpenStorage", &GameController::OpenStorage);
    Game(ops, "CloseStorage", &GameController::CloseStorage);
    Game(ops, "OpenDailyRewards", &GameController::OpenDailyRewards);
    Game(ops, "CloseDailyRewards", &GameController::CloseDailyRewards);
    Game(ops, "CloseLeaderboard", &GameController::CloseLeaderboard);
    Game(ops, "HideInfoPopup", &GameController::HideInfoPopup);
    Game(ops, "ChangeSoundState", &GameController::ChangeSoundState);
    Game(ops, "ShowCredits", &GameController::ShowCredits);
    Game(ops, "OpenDiscord", &GameController::OpenDiscord);
    Game(ops, "OpenFacebook", &GameController::OpenFacebook);
    // This entry closes the game without a question; "Menu.AskQuitGame" below reaches the same
    // method through a confirmation.
    Game(ops, "CloseGame", &GameController::CloseGame);
    Game(ops, "RetryStartup", &GameController::RetryStartup);
    Game(ops, "SetUserName", &GameController::SetUserName);
    Game(ops, "TryWaitForConnection", &GameController::TryWaitForConnection);
    Game(ops, "Relog", &GameController::Relog);
    Game(ops, "LeaveReplay", &GameController::LeaveReplay);
    // The menu's buttons ask first.
    ops.Register("Menu.AskQuitGame", [](const engine::OperationCall&) {
        // The action is handed over as a callback, so this press does not call CloseGame itself.
        // The callback looks the controller up again when it runs, which keeps no pointer alive
        // while the question is open.
        ask::First("Quit the game?", "QUIT", "CANCEL", [] {
            if (GameController* game = GameController::instance) {
                game->CloseGame();
            }
        });
    });
    ops.Register("Menu.AskSwitchAccount", [](const engine::OperationCall&) {
        // The question's text is a shared constant, unlike the quit question, whose words are
        // written in place. Relog is also registered above under its own name, where it runs at
        // once.
        ask::First(ask::SwitchAccountQuestion, "SWITCH", "CANCEL", [] {
            if (GameController* game = GameController::instance) {
                game->Relog();
            }
        });
    });
    Game(ops, "SwitchAutoBattle", &GameController::SwitchAutoBattle);
    Game(ops, "SwitchGameSpeed", &GameController::SwitchGameSpeed);
    Game(ops, "PauseUnpauseGame", &GameController::PauseUnpauseGame);
    Game(ops, "Surrender", &GameController::Surrender);
    Game(ops, "RestartLevel", &GameController::RestartLevel);
    Game(ops, "NextLevel", &GameController::NextLevel);
    Game(ops, "SavePlayerProfile", &GameController::SavePlayerProfile);
    ops.Register("GameController.GoToShip", [](const engine::OperationCall& call) {
        if (GameController* game = GameController::instance) {
            // The bound number serves as a flag: 0 passes false, and any other value, 1 or -1
            // alike, passes true.
            game->GoToShip(call.intArg != 0);  // intArg: returnBack
        }
    });
    // Each destination has an operation of its own, so a travel button needs no argument in its
    // binding. A new destination needs both a method without parameters and a line here.
    Game(ops, "TryTravelToMars", &GameController::TryTravelToMars);
    Game(ops, "TryTravelToEarth", &GameController::TryTravelToEarth);
    Game(ops, "TryTravelToProximaB", &GameController::TryTravelToProximaB);
    Game(ops, "TryTravelToForge", &GameController::TryTravelToForge);
    Game(ops, "TryTravelToStationPegasus", &GameController::TryTravelToStationPegasus);
    Game(ops, "TryTravelToLaguna", &GameController::TryTravelToLaguna);
    Game(ops, "ShowChallengeInfo", &GameController::ShowChallengeInfo);
    Game(ops, "CloseSquadScreen", &GameController::CloseSquadScreen);
    Game(ops, "CloseHeroEquipScreen", &GameController::CloseHeroEquipScreen);
    // These six screens are the ones registered with the menu's prefix. Any other screen opened by
    // its "GameController." name leaves the menu as it is, unless the method itself closes it.
    FromMenu(ops, "OpenHeroesScreen", &GameController::OpenHeroesScreen);
    FromMenu(ops, "OpenTavern", &GameController::OpenTavern);
    FromMenu(ops, "OpenStorage", &GameController::OpenStorage);
    FromMenu(ops, "OpenCraftScreen", &GameController::OpenCraftScreen);
    FromMenu(ops, "OpenDailyRewards", &GameController::OpenDailyRewards);
    FromMenu(ops, "OpenAchievements", &GameController::OpenAchievements);
    ops.Register("GameController.CheckEnteredUsername", [](const engine::OperationCall& call) {
        if (GameController* game = GameController::instance) {
            // Forwards the text that came with the call, so the check works on what the caller
            // supplied and not on a value stored here.
            game->CheckEnteredUsername(call.text);
        }
    });
    ops.Register("GameController.UseSkill", [](const engine::OperationCall& call) {
        if (GameController* game = GameController::instance) {
            // The number goes through unchanged, so the bindings have to count skills the way
            // UseSkill does. ShowSkillInfo below gets its number in the same way.
            game->UseSkill(call.intArg);
        }
    });
    ops.Register("GameController.ShowSkillInfo", [](const engine::OperationCall& call) {
        if (GameController* game = GameController::instance) {
            game->ShowSkillInfo(call.intArg);
        }
    });

    // The cast spells out the form of SignIn that takes no arguments and returns nothing, which is
    // the signature Profile stores and calls.
    Profile(ops, "SignIn", static_cast<void (PlayerProfile::*)()>(&PlayerProfile::SignIn));
    Profile(ops, "SignUp", &PlayerProfile::SignUp);
    // Opening the leaderboard goes through the profile, while closing it is registered above on
    // the game controller, so the two bindings carry different prefixes.
    Profile(ops, "OpenLeaderboard", &PlayerProfile::OpenLeaderboard);

    // For the popups, the class is given as the template argument and no object is passed or
    // looked up here, in contrast to the helpers above, which go through a single instance.
    ops.RegisterMember<DialogPopup>("DialogPopup.SkipAnim", &DialogPopup::SkipAnim);
    ops.RegisterMember<DialogPopup>("DialogPopup.Accept", &DialogPopup::Accept);
    ops.RegisterMember<DialogPopup>("DialogPopup.Close", &DialogPopup::Close);
    ops.RegisterMember<ItemDescriptionPopup>("ItemDescriptionPopup.SellItem", &ItemDescriptionPopup::SellItem);

    // The arena, the player cards and the chat.
    Game(ops, "OpenArena", &GameController::OpenArena);
    Game(ops, "CloseArena", &GameController::CloseArena);
    Game(ops, "ClosePlayerInfo", &GameController::ClosePlayerInfo);
    Game(ops, "OpenCloseChat", &GameController::OpenCloseChat);
    Game(ops, "SendChatMessage", &GameController::SendChatMessage);
    // Registered by class like the popups, since a message slot is not reached through the game
    // controller.
    ops.RegisterMember<ChatMessageSlot>("ChatMessageSlot.ShowAuthorInfo", &ChatMessageSlot::ShowAuthorInfo);
}
