// The user-name screen, opened on the ship for a player who has not chosen a
// name yet.

#include <string>

#include "flow/GameController.h"
#include "flow/Shown.h"
#include "flow/startup/StartupFlow.h"
#include "platform/engine/ColorUtil.h"
#include "platform/engine/ui/InputField.h"
#include "profile/PlayerProfile.h"

void StartupFlow::OpenUserNameScreen() {
    SetShown(m_userNameScreen, true);
    // Each account starts from an empty field (a previous account's typing
    // is not kept), with its own default name as the hint.
    if (engine::InputField* field = m_userNameInputField.Get()) {
        field->SetTextWithoutNotify("");
    }
    if (engine::Text* placeholder = m_userNameInputPlaceholder.Get()) {
        const PlayerProfile* profile = m_game.GetPlayerProfile();
        placeholder->text = profile != nullptr ? engine::EscapeRichText(profile->UserName()) : std::string();
    }
    if (engine::Button* apply = m_nameApplyButton.Get()) {
        apply->interactable = false;
        if (!m_nameRefusalBound) {
            apply->onRefused.AddListener(&m_game, [this] { SetUserName(); });
            m_nameRefusalBound = true;
        }
    }
}

void StartupFlow::CheckEnteredUsername(const std::string& text) {
    // APPLY follows the name as it is typed, shortened names included.
    if (engine::Button* apply = m_nameApplyButton.Get()) {
        apply->interactable = engine::Utf8Length(text) >= MinUserNameLength;
    }
}

void StartupFlow::SetUserName() {
    PlayerProfile* profile = m_game.GetPlayerProfile();
    engine::InputField* field = m_userNameInputField.Get();
    if (profile == nullptr || field == nullptr) {
        return;
    }
    if (engine::Utf8Length(field->GetText()) < MinUserNameLength) {
        m_game.ShowMessage("Not possible yet",
                           "A name needs at least " + std::to_string(MinUserNameLength) + " characters.");
        return;
    }
    profile->SetNameChanged(true);
    profile->SetUserName(field->GetText());
    SetShown(m_userNameScreen, false);
    m_game.Chat().SetBarShown(true);
    SetShown(m_game.Screens().m_dailyRewardsScreen, true);
}
