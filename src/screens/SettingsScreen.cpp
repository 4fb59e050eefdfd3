/*
 * Shows the player options as sliders and labels and writes each change straight back. Operations
 * registered by name reach the screen through the widget's parents; each setter or toggle changes
 * PlayerOptions or asks the game controller, then calls Refresh, which redraws the rows from the
 * current values. Refresh also runs on enable and on each Update, so the helpers write to a label
 * or slider only when what it shows differs. Preferences are saved when the screen is disabled.
 */
#include "screens/SettingsScreen.h"

#include "flow/GameController.h"
#include "flow/settings/OptionsController.h"
#include "flow/settings/PlayerOptions.h"
#include "platform/engine/Audio.h"
#include "platform/engine/Engine.h"
#include "platform/engine/PlayerPrefs.h"
#include "platform/engine/Registry.h"
#include "platform/engine/ui/Operations.h"

#include <algorithm>
#include <cmath>
#include <iterator>

namespace {

void SetText(const engine::Handle<engine::Text>& label, const std::string& text) {
    if (engine::Text* t = label.Get(); t && t->text != text) {
        t->text = text;
    }
}

std::string OnOff(bool on) {
    return on ? "ON" : "OFF";
}

const char* TextSpeedName(PlayerOptions::TextSpeed speed) {
    switch (speed) {
        case PlayerOptions::TextSpeed::Fast:
            return "FAST";
        case PlayerOptions::TextSpeed::Instant:
            return "INSTANT";
        // Normal leaves the switch and shares the final return, so a value outside the enumerators
        // also reads as NORMAL.
        case PlayerOptions::TextSpeed::Normal:
            break;
    }
    return "NORMAL";
}

void ShowVolume(const engine::Handle<engine::Slider>& slider, const engine::Handle<engine::Text>& value, int percent) {
    // The comparison uses the rounded slider position: at 49.7 with 50 stored nothing is moved, so
    // the repeated refresh does not snap a drag to whole steps. SetValueWithoutNotify keeps this
    // write from coming back as another volume operation.
    if (engine::Slider* s = slider.Get(); s && std::lround(s->Value()) != percent) {
        s->SetValueWithoutNotify(static_cast<float>(percent));
    }
    SetText(value, std::to_string(percent) + " %");
}

// Hands the whole call to the operation, because the volume setters need call.value, which the
// argument-free methods given to RegisterMember do not receive.
template <class F>
void Screen(engine::Operations& ops, const std::string& name, F operation) {
    ops.Register("SettingsScreen." + name, [operation](const engine::OperationCall& call) {
        if (SettingsScreen* screen = engine::Operations::FindInParents<SettingsScreen>(call.source)) {
            operation(*screen, call);
        }
    });
}

}  // namespace

void SettingsScreen::Register() {
    engine::TypeRegistry::Instance().RegisterComponent<SettingsScreen>("SettingsScreen");
    engine::Operations& ops = engine::Operations::Instance();
    Screen(ops, "SetMusicVolume", [](SettingsScreen& s, const engine::OperationCall& c) { s.SetMusicVolume(c.value); });
    Screen(ops, "SetEffectsVolume",
           [](SettingsScreen& s, const engine::OperationCall& c) { s.SetEffectsVolume(c.value); });
    ops.RegisterMember<SettingsScreen>("SettingsScreen.ToggleSound", &SettingsScreen::ToggleSound);
    ops.RegisterMember<SettingsScreen>("SettingsScreen.ToggleFullScreen", &SettingsScreen::ToggleFullScreen);
    ops.RegisterMember<SettingsScreen>("SettingsScreen.NextUiScale", &SettingsScreen::NextUiScale);
    ops.RegisterMember<SettingsScreen>("SettingsScreen.ToggleColourSafe", &SettingsScreen::ToggleColourSafe);
    ops.RegisterMember<SettingsScreen>("SettingsScreen.NextTextSpeed", &SettingsScreen::NextTextSpeed);
    ops.RegisterMember<SettingsScreen>("SettingsScreen.ToggleConfirmPurchases",
                                       &SettingsScreen::ToggleConfirmPurchases);
    ops.RegisterMember<SettingsScreen>("SettingsScreen.Close", &SettingsScreen::Close);
}

// A handle added to the class has to be listed here too, or the visitor never sees it.
void SettingsScreen::VisitFields(engine::FieldVisitor& v) {
    v.Field("m_musicSlider", m_musicSlider);
    v.Field("m_effectsSlider", m_effectsSlider);
    v.Field("m_musicValue", m_musicValue);
    v.Field("m_effectsValue", m_effectsValue);
    v.Field("m_soundLabel", m_soundLabel);
    v.Field("m_fullScreenLabel", m_fullScreenLabel);
    v.Field("m_uiScaleLabel", m_uiScaleLabel);
    v.Field("m_colourSafeLabel", m_colourSafeLabel);
    v.Field("m_textSpeedLabel", m_textSpeedLabel);
    v.Field("m_confirmPurchasesLabel", m_confirmPurchasesLabel);
}

void SettingsScreen::OnEnable() {
    Refresh();
}

void SettingsScreen::OnDisable() {
    // Slider drags store every step; the file is written once they are done.
    engine::PlayerPrefs::Save();
}

void SettingsScreen::Update() {
    Refresh();
}

void SettingsScreen::Refresh() {
    ShowVolume(m_musicSlider, m_musicValue, PlayerOptions::MusicVolume());
    ShowVolume(m_effectsSlider, m_effectsValue, PlayerOptions::EffectsVolume());
    // This row reads the listener's volume instead of a player option: any level above zero shows
    // as ON.
    SetText(m_soundLabel, "SOUND: " + OnOff(engine::AudioListener::Volume() > 0.0f));
    SetText(m_fullScreenLabel, "FULL SCREEN: " + OnOff(engine::Engine::Current()->GetFrontEnd().IsFullscreen()));
    SetText(m_uiScaleLabel, "UI SCALE: " + std::to_string(PlayerOptions::UiScale()) + " %");
    SetText(m_colourSafeLabel, "COLOUR-SAFE MARKS: " + OnOff(PlayerOptions::ColourSafeMode()));
    SetText(m_textSpeedLabel, std::string("TEXT SPEED: ") + TextSpeedName(PlayerOptions::DialogTextSpeed()));
    SetText(m_confirmPurchasesLabel,
            std::string("ASK BEFORE PURCHASES: ") + (PlayerOptions::ConfirmPurchases() ? "YES" : "NO"));
}

void SettingsScreen::SetMusicVolume(float percent) {
    // The slider delivers a float; lround takes the nearest whole percent, so 49.6 is stored as
    // 50, where a plain cast would give 49.
    PlayerOptions::SetMusicVolume(static_cast<int>(std::lround(percent)), false);
    Refresh();
}

void SettingsScreen::SetEffectsVolume(float percent) {
    PlayerOptions::SetEffectsVolume(static_cast<int>(std::lround(percent)), false);
    Refresh();
}

void SettingsScreen::ToggleSound() {
    // Without a game controller the sound state stays as it is and the rows are only redrawn.
    if (GameController* game = GameController::instance) {
        game->ChangeSoundState();
    }
    Refresh();
}

void SettingsScreen::ToggleFullScreen() {
    PlayerOptions::ToggleFullScreen();
    Refresh();
}

void SettingsScreen::NextUiScale() {
    const int current = PlayerOptions::UiScale();
    const auto* at = std::find(std::begin(PlayerOptions::UiScales), std::end(PlayerOptions::UiScales), current);
    // The end test comes first, so at + 1 is formed only for a value that was found. Both the last
    // scale and a current value missing from the list lead back to the first one.
    const auto* next = at == std::end(PlayerOptions::UiScales) || at + 1 == std::end(PlayerOptions::UiScales)
                           ? std::begin(PlayerOptions::UiScales)
                           : at + 1;
    PlayerOptions::SetUiScale(*next);
    Refresh();
}

void SettingsScreen::ToggleColourSafe() {
    PlayerOptions::SetColourSafeMode(!PlayerOptions::ColourSafeMode());
    Refresh();
}

void SettingsScreen::NextTextSpeed() {
    // Steps through the three speeds by their numeric values, where 2 + 1 wraps to 0. The cast
    // back relies on the enumerators being 0, 1 and 2; a further speed needs a larger divisor here
    // and a case in TextSpeedName.
    const int next = (static_cast<int>(PlayerOptions::DialogTextSpeed()) + 1) % 3;
    PlayerOptions::SetDialogTextSpeed(static_cast<PlayerOptions::TextSpeed>(next));
    Refresh();
}

void SettingsScreen::ToggleConfirmPurchases() {
    PlayerOptions::SetConfirmPurchases(!PlayerOptions::ConfirmPurchases());
    Refresh();
}

void SettingsScreen::Close() {
    // Closing belongs to the options controller; the screen does not hide itself, so with no
    // current controller the tap does nothing.
    if (OptionsController* options = OptionsController::Current()) {
        options->CloseSettings();
    }
}
