/*
 * Polls the game's state each frame and turns it into at most one wanted hint. HintFor makes that
 * choice without asking whether the hint was seen before; Update then checks the stored preference
 * and calls Show, which fills and places the panel. The hint on display is kept in m_shown, and it
 * has to be cleared, by Dismiss or by a change of state, before another can appear.
 */
#include "screens/FirstStepsHints.h"

#include "flow/GameController.h"
#include "flow/popups/DialogPopup.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/PlayerPrefs.h"
#include "platform/engine/ui/RectTransform.h"
#include "profile/PlayerProfile.h"

namespace {

// Where each hint's panel sits (canvas units from the centre): beside what
// it points at, clear of the buttons around it.
glm::vec2 PlaceOf(FirstStepsHints::Hint hint) {
    switch (hint) {
        case FirstStepsHints::Hint::MapTable:
            return {0.0f, -130.0f};
        case FirstStepsHints::Hint::Mars:
            return {0.0f, -195.0f};  // under the ship, over the map's footer
        case FirstStepsHints::Hint::Heroes:
            return {-250.0f, -210.0f};
        case FirstStepsHints::Hint::DailyRewards:
            return {0.0f, -220.0f};
        case FirstStepsHints::Hint::None:
            break;
    }
    return {0.0f, 0.0f};
}

}  // namespace

void FirstStepsHints::VisitFields(engine::FieldVisitor& v) {
    v.Field("m_bubble", m_bubble);
    v.Field("m_text", m_text);
}

std::string_view FirstStepsHints::PreferenceKey(Hint hint) {
    switch (hint) {
        case Hint::MapTable:
            return "HintMapTableShown";
        case Hint::Mars:
            return "HintMarsShown";
        case Hint::Heroes:
            return "HintHeroesShown";
        case Hint::DailyRewards:
            return "HintDailyRewardsShown";
        case Hint::None:
            break;
    }
    return {};
}

std::string_view FirstStepsHints::Text(Hint hint) {
    switch (hint) {
        case Hint::MapTable:
            return "\u25B2 Tap the map table to choose where the ship flies.";
        case Hint::Mars:
            return "\u25C0 Your campaign starts on Mars: tap the planet, then TRAVEL.";
        case Hint::Heroes:
            return "\u25B2 The onboard computer keeps your heroes: upgrade them with credits.";
        case Hint::DailyRewards:
            return "Come back each day in a row for its reward: tap the highlighted day.";
        case Hint::None:
            break;
    }
    return {};
}

// The order of the tests sets the priority. The dialog check comes first and suppresses every
// hint; the daily rewards and the map are tested before the general popup check, so that check
// holds back only the last two hints.
FirstStepsHints::Hint FirstStepsHints::HintFor(const GameController& game, const PlayerProfile& profile) {
    if (!game.Startup().IsStartupDone() || !profile.IsFirstFightDone() ||
        game.State() != GameController::GameState::HomeScreen) {
        return Hint::None;
    }
    const DialogPopup* dialog = game.Popups().m_dialogPopup.Get();
    if (dialog != nullptr && dialog->GetGameObject().ActiveInHierarchy()) {
        return Hint::None;
    }
    if (game.Screens().IsDailyRewardsOpened()) {
        return Hint::DailyRewards;
    }
    if (game.IsMapOpened() && !game.IsLevelSelectionScreenOpened()) {
        return Hint::Mars;
    }
    if (game.IsAnyPopupOpened()) {
        return Hint::None;
    }
    const bool marsWon = profile.LocationLevels(static_cast<int>(GameController::GalaxyLocation::Mars)) > 0;
    const bool mapShown = engine::PlayerPrefs::GetInt(PreferenceKey(Hint::MapTable)) != 0;
    // Both conditions are needed: with a win on Mars but the map table hint not yet shown, the map
    // table still comes first. Without a win the answer stays MapTable, and its stored flag keeps
    // it from appearing twice.
    if (marsWon && mapShown) {
        return Hint::Heroes;
    }
    return Hint::MapTable;
}

void FirstStepsHints::Update() {
    const GameController* game = GameController::instance;
    const PlayerProfile* profile = PlayerProfile::instance.Get();
    const Hint wanted = game != nullptr && profile != nullptr ? HintFor(*game, *profile) : Hint::None;
    if (m_shown != Hint::None) {
        // A change of hint takes two updates: this one hides the old panel, and the next can show
        // the new one.
        if (wanted != m_shown) {
            Show(Hint::None);  // its place is gone: hidden, not shown again
        }
        return;
    }
    if (wanted != Hint::None && engine::PlayerPrefs::GetInt(PreferenceKey(wanted)) == 0) {
        // The flag is saved before the panel opens, so a hint that is cut short does not come back
        // in a later session.
        engine::PlayerPrefs::SetInt(PreferenceKey(wanted), 1);
        engine::PlayerPrefs::Save();
        Show(wanted);
    }
}

void FirstStepsHints::Dismiss() {
    // HintFor may still ask for the same hint on the next frame; the flag saved when it appeared
    // stops it from reopening.
    Show(Hint::None);
    GameLinks::Sound().PlaySound(SoundType::UI_Button);
}

void FirstStepsHints::Show(Hint hint) {
    // The state changes even when there is no panel to draw on, so Update goes on tracking the
    // hint.
    m_shown = hint;
    engine::GameObject* bubble = m_bubble.Get();
    if (bubble == nullptr) {
        return;
    }
    bubble->SetActive(hint != Hint::None);
    if (hint == Hint::None) {
        return;
    }
    if (engine::Text* text = m_text.Get()) {
        text->text = std::string(Text(hint));
    }
    if (auto* rect = bubble->GetComponent<engine::RectTransform>()) {
        rect->anchoredPosition = PlaceOf(hint);
    }
}
