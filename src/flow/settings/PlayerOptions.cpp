/*
 * Reads, stores and applies the player's options, with the preferences as the only place they are
 * kept. The getters check what was stored and fall back to a default, so callers get a usable
 * value even from a damaged entry. The setters store first and then put the value into force where
 * that is needed; ApplyAll does the same for the stored values at the start.
 */
#include "flow/settings/PlayerOptions.h"

#include "battle/ColourSafe.h"
#include "platform/engine/Audio.h"
#include "platform/engine/Engine.h"
#include "platform/engine/PlayerPrefs.h"
#include "platform/engine/ui/Canvas.h"

#include <spdlog/spdlog.h>

#include <algorithm>

namespace {

// The stored whole number when it lies in [low, high], else `fallback`.
int StoredInRange(std::string_view key, int low, int high, int fallback) {
    // A value out of range is dropped, not clamped: a stored volume of 150 gives the default, not
    // 100.
    const int value = engine::PlayerPrefs::GetInt(key, fallback);
    return value >= low && value <= high ? value : fallback;
}

// With `save` false the value is set without a Save call, so a caller can change it many times and
// save at the end.
void Store(std::string_view key, int value, bool save = true) {
    engine::PlayerPrefs::SetInt(key, value);
    if (save) {
        engine::PlayerPrefs::Save();
    }
}

bool IsUiScale(int percent) {
    return std::find(std::begin(PlayerOptions::UiScales), std::end(PlayerOptions::UiScales), percent) !=
           std::end(PlayerOptions::UiScales);
}

}  // namespace

int PlayerOptions::MusicVolume() {
    return StoredInRange(MusicVolumeKey, 0, 100, DefaultMusicVolume);
}

int PlayerOptions::EffectsVolume() {
    return StoredInRange(EffectsVolumeKey, 0, 100, DefaultEffectsVolume);
}

bool PlayerOptions::FullScreen() {
    return StoredInRange(FullScreenKey, 0, 1, 0) == 1;
}

int PlayerOptions::UiScale() {
    // The first entry of UiScales is both the default and the answer to a value not in the list.
    const int stored = engine::PlayerPrefs::GetInt(UiScaleKey, UiScales[0]);
    return IsUiScale(stored) ? stored : UiScales[0];
}

bool PlayerOptions::ColourSafeMode() {
    return StoredInRange(ColourSafeKey, 0, 1, 0) == 1;
}

PlayerOptions::TextSpeed PlayerOptions::DialogTextSpeed() {
    return static_cast<TextSpeed>(StoredInRange(TextSpeedKey, 0, 2, 0));
}

bool PlayerOptions::ConfirmPurchases() {
    // The fallback is 1, so purchases are confirmed until the player turns that off.
    return StoredInRange(ConfirmPurchasesKey, 0, 1, 1) == 1;
}

void PlayerOptions::SetMusicVolume(int percent, bool save) {
    // Unlike a stored value, a given one is clamped: 150 becomes 100. Storing comes first because
    // ApplyVolumes reads both volumes back through the getters.
    Store(MusicVolumeKey, std::clamp(percent, 0, 100), save);
    ApplyVolumes();
}

void PlayerOptions::SetEffectsVolume(int percent, bool save) {
    Store(EffectsVolumeKey, std::clamp(percent, 0, 100), save);
    ApplyVolumes();
}

void PlayerOptions::SetFullScreen(bool on) {
    // Only what the window did is kept: a run without a window stores nothing.
    if (engine::Engine::Current()->GetFrontEnd().SetFullscreen(on)) {
        Store(FullScreenKey, on ? 1 : 0);
    }
}

void PlayerOptions::SetUiScale(int percent) {
    const int scale = IsUiScale(percent) ? percent : UiScales[0];
    Store(UiScaleKey, scale);
    // Percent becomes a factor, so 100 gives 1.0.
    engine::Canvas::SetUiScale(static_cast<float>(scale) / 100.0f);
}

void PlayerOptions::SetColourSafeMode(bool on) {
    Store(ColourSafeKey, on ? 1 : 0);
    ColourSafe::SetEnabled(on);
}

void PlayerOptions::SetDialogTextSpeed(TextSpeed speed) {
    const int value = static_cast<int>(speed);
    Store(TextSpeedKey, value >= 0 && value <= 2 ? value : 0);
}

void PlayerOptions::SetConfirmPurchases(bool ask) {
    Store(ConfirmPurchasesKey, ask ? 1 : 0);
}

void PlayerOptions::ApplyVolumes() {
    engine::AudioListener::SetChannelVolumes(static_cast<float>(MusicVolume()) / 100.0f,
                                             static_cast<float>(EffectsVolume()) / 100.0f);
}

void PlayerOptions::ApplyAll() {
    ApplyVolumes();
    engine::Canvas::SetUiScale(static_cast<float>(UiScale()) / 100.0f);
    ColourSafe::SetEnabled(ColourSafeMode());
    // Only a stored "on" touches the window. A refusal is logged and the stored choice stays for a
    // later run.
    if (FullScreen() && !engine::Engine::Current()->GetFrontEnd().SetFullscreen(true)) {
        spdlog::info("full screen is stored but this front end has no window to fill the screen with");
    }
}

void PlayerOptions::ToggleFullScreen() {
    engine::FrontEnd& frontEnd = engine::Engine::Current()->GetFrontEnd();
    // Starts from the window's present state, which may differ from the stored one.
    SetFullScreen(!frontEnd.IsFullscreen());
}

// A normal delay of 0.04 s becomes 0.01 s at fast speed. Zero makes the typing pass show the whole
// text in its first step.
float PlayerOptions::CharacterDelay(float normalDelay) {
    switch (DialogTextSpeed()) {
        case TextSpeed::Fast:
            return normalDelay / 4.0f;
        case TextSpeed::Instant:
            return 0.0f;
        case TextSpeed::Normal:
            break;
    }
    return normalDelay;
}
