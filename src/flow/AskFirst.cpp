/*
 * Holds an action back until the player agrees to it in the game's dialog. BeforeSpending runs a
 * free action at once and passes a paid one to First while the preference is on; First drops the
 * action when the game controller or its dialog is absent.
 */
#include "flow/AskFirst.h"

#include "flow/GameController.h"
#include "flow/popups/DialogPopup.h"
#include "platform/engine/PlayerPrefs.h"

namespace ask {

std::string SpendQuestion(int credits) {
    return "Spend " + std::to_string(credits) + " credits?";
}

bool ConfirmsPurchases() {
    return engine::PlayerPrefs::GetInt(ConfirmPurchasesPreference, 1) != 0;
}

void BeforeSpending(int credits, std::function<void()> spend) {
    if (credits <= 0 || !ConfirmsPurchases()) {
        spend();
        return;
    }
    First(SpendQuestion(credits), "SPEND", "CANCEL", std::move(spend));
}

void First(const std::string& question, const std::string& acceptText, const std::string& cancelText,
           std::function<void()> action) {
    GameController* game = GameController::instance;
    DialogPopup* dialog = game != nullptr ? game->Popups().m_dialogPopup.Get() : nullptr;
    if (dialog == nullptr) {
        return;
    }
    game->ShowDialog(question, std::move(action), true, true, acceptText);
    // ShowDialog takes only the accept text, so the cancel caption goes to the dialog separately.
    dialog->SetBackButtonText(cancelText);
}

}  // namespace ask
