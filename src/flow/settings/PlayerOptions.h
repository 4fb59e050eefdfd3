#pragma once
// The player's options of this device, kept in the preferences: sound
// volumes, full screen, the interface size, the colour-safe marks, the
// typing speed of dialogs and whether purchases ask first. Every read checks
// the stored value: a missing, mistyped or out-of-range one gives the
// default, so a damaged preference file never stops the game.

#include <string_view>

class PlayerOptions {
public:
    enum class TextSpeed { Normal = 0, Fast = 1, Instant = 2 };

    static constexpr std::string_view MusicVolumeKey = "MusicVolume";            // 0..100 %
    static constexpr std::string_view EffectsVolumeKey = "EffectsVolume";        // 0..100 %
    static constexpr std::string_view FullScreenKey = "FullScreen";              // 1 = on
    static constexpr std::string_view UiScaleKey = "UiScale";                    // 100, 125 or 150 %
    static constexpr std::string_view ColourSafeKey = "ColourSafe";              // 1 = on
    static constexpr std::string_view TextSpeedKey = "TextSpeed";                // 0 normal, 1 fast, 2 instant
    static constexpr std::string_view ConfirmPurchasesKey = "ConfirmPurchases";  // 1 = ask

    static constexpr int DefaultMusicVolume = 70;
    static constexpr int DefaultEffectsVolume = 100;
    static constexpr int UiScales[] = {100, 125, 150};

    static int MusicVolume();
    static int EffectsVolume();
    static bool FullScreen();
    static int UiScale();
    static bool ColourSafeMode();
    static TextSpeed DialogTextSpeed();
    static bool ConfirmPurchases();

    // Each stores its option (clamped or, for a value outside the choices,
    // the default), applies it at once and saves the preferences (a volume
    // dragged step by step may leave the saving to the end of the drag).
    static void SetMusicVolume(int percent, bool save = true);
    static void SetEffectsVolume(int percent, bool save = true);
    static void SetFullScreen(bool on);
    static void SetUiScale(int percent);
    static void SetColourSafeMode(bool on);
    static void SetDialogTextSpeed(TextSpeed speed);
    static void SetConfirmPurchases(bool ask);

    // Applies every stored option to the running engine (at start-up).
    static void ApplyAll();
    // The volumes to the sound channels (the menu's sound toggle mutes both
    // through the master volume).
    static void ApplyVolumes();
    // The window's state after F11 or Alt+Enter flipped it.
    static void ToggleFullScreen();

    // Seconds between two typed characters of a dialog at the stored speed;
    // 0 shows the whole text at once.
    static float CharacterDelay(float normalDelay);
};
