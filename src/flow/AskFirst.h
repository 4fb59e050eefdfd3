#pragma once
// Asking once before a tap costs something: credits spent (an upgrade, a
// hire, a craft), quitting, switching account. The question is the game's
// two-button dialog; its accept runs the action, its cancel drops it.
// Direct calls of the actions (scripts, tests) are not asked: the asking
// sits in front of the buttons' operations.

#include <functional>
#include <string>
#include <string_view>

namespace ask {

// Preference key: 1 (default) asks before spending credits, 0 does not.
inline constexpr std::string_view ConfirmPurchasesPreference = "ConfirmPurchases";

inline constexpr const char* SwitchAccountQuestion =
    "Switch account? You will be signed out here and can sign in to another account or create one. This "
    "account's progress stays saved with it.";

// "Spend 1500 credits?"
std::string SpendQuestion(int credits);
bool ConfirmsPurchases();

// Runs `spend` at once when nothing is spent or the player asked not to be
// asked; otherwise after the player accepts "Spend N credits?".
void BeforeSpending(int credits, std::function<void()> spend);
// Runs `action` once the player accepts `question` (buttons `acceptText`
// and `cancelText`). Without a dialog to ask in, runs nothing.
void First(const std::string& question, const std::string& acceptText, const std::string& cancelText,
           std::function<void()> action);

}  // namespace ask
