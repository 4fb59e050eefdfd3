/*
 * Builds SDL keyboard and text events by hand and queues them for the normal event loop. A named
 * key becomes a down and up pair, while typing becomes text input alone, so neither function
 * produces the other's events.
 */
#include "platform/sdl/KeyEvents.h"

#include <SDL.h>

#include <algorithm>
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
    // A stray continuation byte (0x80 to 0xBF) counts as one, so PushTyping still moves forward on
    // malformed text.
    return lead >= 0xC0 ? 2 : 1;
}

}  // namespace

bool PushKeyPress(const std::string& name) {
    // "Alt+Return": the key held with Alt, as a keyboard reports it.
    constexpr std::string_view AltPrefix = "Alt+";
    // The name must be longer than the prefix; a bare "Alt+" is looked up as an ordinary key name.
    const bool alt =
        name.size() > AltPrefix.size() && SDL_strncasecmp(name.c_str(), AltPrefix.data(), AltPrefix.size()) == 0;
    const SDL_Keycode key = SDL_GetKeyFromName(name.c_str() + (alt ? AltPrefix.size() : 0));
    if (key == SDLK_UNKNOWN) {
        return false;
    }
    SDL_Event press{};
    press.type = SDL_KEYDOWN;
    press.key.state = SDL_PRESSED;
    press.key.keysym.sym = key;
    press.key.keysym.scancode = SDL_GetScancodeFromKey(key);
    press.key.keysym.mod = alt ? KMOD_LALT : KMOD_NONE;
    SDL_PushEvent(&press);
    SDL_Event release = press;
    release.type = SDL_KEYUP;
    release.key.state = SDL_RELEASED;
    SDL_PushEvent(&release);
    return true;
}

void PushTyping(const std::string& text) {
    for (std::size_t at = 0; at < text.size();) {
        // The limit stops a character cut off at the end from being read past it: lead 0xE2 with
        // one byte left copies 1, not 3.
        const std::size_t length = std::min(CharacterBytes(static_cast<unsigned char>(text[at])), text.size() - at);
        SDL_Event typed{};
        typed.type = SDL_TEXTINPUT;
        std::memcpy(typed.text.text, text.data() + at, length);
        SDL_PushEvent(&typed);
        at += length;
    }
}

}  // namespace engine::sdl
