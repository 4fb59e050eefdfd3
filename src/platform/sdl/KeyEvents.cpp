#include "platform/sdl/KeyEvents.h"

#include <SDL.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <string_view>

namespace engine::sdl {
namespace {

// Bytes of the UTF-8 character whose first byte is `lead`.
std::size_t CharacterBytes(unsigned char lead) {
    if (lead >= 0xF0) {
        return 4;
    }
    if (lead >= 0xE0) {
        return 3;
    }
    return lead >= 0xC0 ? 2 : 1;
}

// The modifier a "Shift+" style prefix names, 0 for none.
Uint16 ModifierNamed(std::string_view name) {
    auto is = [name](std::string_view wanted) {
        return name.size() == wanted.size() && std::equal(name.begin(), name.end(), wanted.begin(), [](char a, char b) {
                   return std::tolower(static_cast<unsigned char>(a)) == b;
               });
    };
    if (is("shift")) {
        return KMOD_LSHIFT;
    }
    if (is("ctrl")) {
        return KMOD_LCTRL;
    }
    return is("alt") ? KMOD_LALT : 0;
}

}  // namespace

bool PushKeyPress(const std::string& name) {
    // Leading "Shift+", "Ctrl+" and "Alt+" are held while the key goes down.
    Uint16 modifiers = 0;
    std::string_view rest(name);
    for (std::size_t plus = rest.find('+'); plus != std::string_view::npos && plus + 1 < rest.size();
         plus = rest.find('+')) {
        const Uint16 modifier = ModifierNamed(rest.substr(0, plus));
        if (modifier == 0) {
            break;
        }
        modifiers |= modifier;
        rest.remove_prefix(plus + 1);
    }
    const SDL_Keycode key = SDL_GetKeyFromName(std::string(rest).c_str());
    if (key == SDLK_UNKNOWN) {
        return false;
    }
    SDL_Event press{};
    press.type = SDL_KEYDOWN;
    press.key.state = SDL_PRESSED;
    press.key.keysym.sym = key;
    press.key.keysym.scancode = SDL_GetScancodeFromKey(key);
    press.key.keysym.mod = modifiers;
    SDL_PushEvent(&press);
    SDL_Event release = press;
    release.type = SDL_KEYUP;
    release.key.state = SDL_RELEASED;
    SDL_PushEvent(&release);
    return true;
}

void PushTyping(const std::string& text) {
    for (std::size_t at = 0; at < text.size();) {
        const std::size_t length = std::min(CharacterBytes(static_cast<unsigned char>(text[at])), text.size() - at);
        SDL_Event typed{};
        typed.type = SDL_TEXTINPUT;
        std::memcpy(typed.text.text, text.data() + at, length);
        SDL_PushEvent(&typed);
        at += length;
    }
}

}  // namespace engine::sdl
