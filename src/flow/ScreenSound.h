#pragma once
// The interface sounds of the game's screens: every open and close of a
// screen plays one, through the sound player.

#include "battle/GameLinks.h"
#include "flow/Shown.h"

inline void PlayUiSound(SoundType sound) {
    GameLinks::Sound().PlaySound(sound);
}

// Shows or hides `screen` and plays `sound` (the sound plays even when the
// scene has no such screen).
inline void ShowScreen(const engine::Handle<engine::GameObject>& screen, bool shown, SoundType sound) {
    SetShown(screen, shown);
    PlayUiSound(sound);
}
