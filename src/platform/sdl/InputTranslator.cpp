/*
 * Folds SDL events into one InputFrame, which gathers whatever happens between two BeginFrame
 * calls. BeginFrame must come first: it empties the one-shot fields and stores the screen size
 * that Handle later uses to scale touches. Mouse and touch share a single pointer, and m_mouseHeld
 * and m_finger record which of them holds it, so neither can press while the other is down. Handle
 * settles that ownership and then goes through PointerDown or PointerUp, which keep position,
 * press, release and held state in step.
 */
#include "platform/sdl/InputTranslator.h"

namespace engine::sdl {
namespace {

// The engine's name for a key the game acts on; none for the rest.
std::optional<Key> GameKey(SDL_Keycode code) {
    // The number row and the keypad give the same Key, so the game cannot tell them apart.
    switch (code) {
        case SDLK_1:
        case SDLK_KP_1:
            return Key::Num1;
        case SDLK_2:
        case SDLK_KP_2:
            return Key::Num2;
        case SDLK_3:
        case SDLK_KP_3:
            return Key::Num3;
        case SDLK_4:
        case SDLK_KP_4:
            return Key::Num4;
        case SDLK_TAB:
            return Key::Tab;
        case SDLK_a:
            return Key::A;
        case SDLK_s:
            return Key::S;
        case SDLK_p:
            return Key::P;
        case SDLK_SPACE:
            return Key::Space;
        case SDLK_PAGEUP:
            return Key::PageUp;
        case SDLK_PAGEDOWN:
            return Key::PageDown;
        default:
            return std::nullopt;
    }
}

}  // namespace

// pointerPosition, pointerHovers and pointerHeld are deliberately left out of the reset: a resting
// or dragging pointer sends no event, yet its state still holds in the next frame.
void InputTranslator::BeginFrame(glm::ivec2 screenSize) {
    m_frame.pointerDown = false;
    m_frame.pointerUp = false;
    m_frame.wheel = 0.0f;
    m_frame.typedText.clear();
    m_frame.backspaces = 0;
    m_frame.submit = false;
    m_frame.back = false;
    m_frame.keys.clear();
    m_frame.toggleFullscreen = false;
    m_frame.quitRequested = false;
    m_frame.pauseChange = InputFrame::PauseChange::None;
    m_frame.screenSize = screenSize;
}

// A press and release within one frame leave pointerDown and pointerUp both set and pointerHeld
// false, so a quick tap is still seen.
void InputTranslator::PointerDown(glm::vec2 at) {
    m_frame.pointerPosition = at;
    m_frame.pointerDown = true;
    m_frame.pointerHovers = false;
    m_frame.pointerHeld = true;
}

// pointerHovers stays false after a release. A mouse turns it on again with its next motion; a
// lifted finger does not hover.
void InputTranslator::PointerUp(glm::vec2 at) {
    m_frame.pointerPosition = at;
    m_frame.pointerUp = true;
    m_frame.pointerHeld = false;
}

void InputTranslator::Handle(const SDL_Event& event) {
    const glm::vec2 screen{m_frame.screenSize};
    // On a 1280x720 screen a touch at (0.25, 0.5) becomes (320, 360).
    auto touchPoint = [&](const SDL_TouchFingerEvent& f) { return glm::vec2{f.x * screen.x, f.y * screen.y}; };
    switch (event.type) {
        case SDL_MOUSEBUTTONDOWN:
            // Mouse events that SDL makes up from touches would count twice.
            if (event.button.which != SDL_TOUCH_MOUSEID && event.button.button == SDL_BUTTON_LEFT && !m_finger) {
                // Set only for an accepted press. The release of a click that was ignored during a
                // touch finds it false and yields no pointerUp.
                m_mouseHeld = true;
                PointerDown({static_cast<float>(event.button.x), static_cast<float>(event.button.y)});
            }
            break;
        case SDL_MOUSEBUTTONUP:
            if (event.button.which != SDL_TOUCH_MOUSEID && event.button.button == SDL_BUTTON_LEFT && m_mouseHeld) {
                m_mouseHeld = false;
                PointerUp({static_cast<float>(event.button.x), static_cast<float>(event.button.y)});
            }
            break;
        case SDL_MOUSEMOTION:
            if (event.motion.which != SDL_TOUCH_MOUSEID && !m_finger) {
                m_frame.pointerPosition = {static_cast<float>(event.motion.x), static_cast<float>(event.motion.y)};
                // Motion with the button down is a drag, not a hover.
                m_frame.pointerHovers = !m_mouseHeld;
            }
            break;
        case SDL_FINGERDOWN:
            if (!m_finger && !m_mouseHeld) {
                m_finger = event.tfinger.fingerId;
                PointerDown(touchPoint(event.tfinger));
            }
            break;
        case SDL_FINGERMOTION:
            // An empty m_finger equals no id, so fingers that do not own the pointer are ignored
            // here and on release.
            if (m_finger == event.tfinger.fingerId) {
                m_frame.pointerPosition = touchPoint(event.tfinger);
            }
            break;
        case SDL_FINGERUP:
            if (m_finger == event.tfinger.fingerId) {
                m_finger.reset();
                PointerUp(touchPoint(event.tfinger));
            }
            break;
        case SDL_MOUSEWHEEL: {
            const float steps = event.wheel.preciseY;
            // With flipped ("natural") scrolling SDL reports the opposite sign, so it is turned
            // back. Fractional steps add up: 0.5 and 0.75 in one frame give 1.25.
            m_frame.wheel += event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -steps : steps;
            break;
        }
        case SDL_TEXTINPUT:
            m_frame.typedText += event.text.text;
            break;
        case SDL_KEYDOWN:
            // Tested before plain Return, which would otherwise submit. Auto-repeats of a held key
            // do not toggle, or the window would flip back and forth; the || keeps a toggle
            // already noted in this frame when a repeat follows it.
            if (event.key.keysym.sym == SDLK_F11 ||
                ((event.key.keysym.mod & KMOD_ALT) != 0 && event.key.keysym.sym == SDLK_RETURN)) {
                // Full screen is the window's business: Alt+Enter submits nothing.
                m_frame.toggleFullscreen = m_frame.toggleFullscreen || event.key.repeat == 0;
            } else if (event.key.keysym.sym == SDLK_BACKSPACE) {
                // Auto-repeats count too, so holding the key goes on deleting.
                ++m_frame.backspaces;
            } else if (event.key.keysym.sym == SDLK_RETURN || event.key.keysym.sym == SDLK_KP_ENTER) {
                m_frame.submit = true;
            } else if (event.key.keysym.sym == SDLK_ESCAPE || event.key.keysym.sym == SDLK_AC_BACK) {
                m_frame.back = true;
            } else if (const std::optional<Key> key = GameKey(event.key.keysym.sym)) {
                // Shift is passed on separately, while Ctrl, Alt and GUI collapse into one flag.
                // Repeats are marked, not dropped, which leaves the choice to the reader of the
                // frame.
                const Uint16 mod = event.key.keysym.mod;
                m_frame.keys.push_back(KeyPress{*key, (mod & KMOD_SHIFT) != 0,
                                                (mod & (KMOD_CTRL | KMOD_ALT | KMOD_GUI)) != 0, event.key.repeat != 0});
            }
            break;
        case SDL_QUIT:
        case SDL_APP_TERMINATING:
            m_frame.quitRequested = true;
            break;
        case SDL_APP_WILLENTERBACKGROUND:
            // If several pause changes arrive within one frame, the last one wins.
            m_frame.pauseChange = InputFrame::PauseChange::Paused;
            break;
        case SDL_APP_DIDENTERFOREGROUND:
            m_frame.pauseChange = InputFrame::PauseChange::Resumed;
            break;
        case SDL_WINDOWEVENT:
            if (event.window.event == SDL_WINDOWEVENT_CLOSE) {
                m_frame.quitRequested = true;
            } else if (event.window.event == SDL_WINDOWEVENT_MINIMIZED) {
                m_frame.pauseChange = InputFrame::PauseChange::Paused;
            } else if (event.window.event == SDL_WINDOWEVENT_RESTORED) {
                m_frame.pauseChange = InputFrame::PauseChange::Resumed;
            } else if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST && m_frame.pointerHeld) {
                // A release outside the window never arrives; let the pointer go.
                m_finger.reset();
                // With both owners cleared, a real release that still turns up later is ignored
                // and cannot end the same press twice.
                m_mouseHeld = false;
                PointerUp(m_frame.pointerPosition);
            }
            break;
        default:
            break;
    }
}

}  // namespace engine::sdl
