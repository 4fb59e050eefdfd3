#pragma once
// Key presses and typing put into SDL's event queue the way a keyboard puts
// them there, so the scripted player can drive the window's own key path.

#include <string>

namespace engine::sdl {

// Presses and releases the key SDL calls `name` ("Escape", "Return",
// "Backspace"; any case), with "Shift+", "Ctrl+" or "Alt+" in front for a
// held modifier ("Shift+Tab"). False for a name SDL does not know.
bool PushKeyPress(const std::string& name);
// Types `text` (UTF-8) as one text input event per character.
void PushTyping(const std::string& text);

}  // namespace engine::sdl
