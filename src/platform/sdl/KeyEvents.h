#pragma once
// Key presses and typing put into SDL's event queue the way a keyboard puts
// them there, so the scripted player can drive the window's own key path.

#include <string>

namespace engine::sdl {

// Presses and releases the key SDL calls `name` ("Escape", "Return",
// "Backspace"; any case), held with Alt for "Alt+NAME". False for a name SDL
// does not know.
bool PushKeyPress(const std::string& name);
// Types `text` (UTF-8) as one text input event per character.
void PushTyping(const std::string& text);

}  // namespace engine::sdl
