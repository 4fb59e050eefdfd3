#pragma once
// The window's size and place kept between launches in the preferences
// ("WindowX", "WindowY", "WindowWidth", "WindowHeight"). A record with a key
// missing or mistyped, or a place that shows too little of the window on any
// display (a monitor unplugged since), is not used: the window then opens
// centred at its default size.

namespace engine {
class PreferenceStore;
namespace sdl {
class SdlFrontEnd;
}
}  // namespace engine

namespace app {

// True when the stored place was used.
bool RestoreWindowPlace(engine::sdl::SdlFrontEnd& window, const engine::PreferenceStore& prefs);
// Stores the window's place (the one before full screen, while full screen).
void RememberWindowPlace(const engine::sdl::SdlFrontEnd& window, engine::PreferenceStore& prefs);

}  // namespace app
