#pragma once
// The scripted player: plays a file of commands against the running game,
// one per line ('#' starts a comment), on fixed 1/60 s frames run as fast as
// the machine allows. Taps go through the front end's pointer like a mouse.
//
//   wait SECONDS               run frames for that much game-clock time
//   wait-text TEXT [TIMEOUT]   run frames until a shown text contains TEXT
//   wait-no-text TEXT [TIMEOUT] run frames until no shown text contains TEXT
//   expect-text TEXT           a shown text contains TEXT now
//   expect-no-text TEXT        no shown text contains TEXT now
//   tap-text TEXT [N]          tap the N-th shown, interactable button or input
//                              field whose label or placeholder contains TEXT
//   press OPERATION [N]        tap the N-th shown, interactable button bound to
//                              OPERATION ("GameController.OpenMenu")
//   wait-state STATE [TIMEOUT] run frames until the game state is STATE
//   tap-component TYPE         tap the screen point of the first active object
//                              carrying a component of TYPE
//   hover-component TYPE [N]   move the pointer, without pressing, to the screen
//                              point of the N-th active object carrying TYPE
//   hover-text TEXT [N]        move the pointer over the N-th shown text that
//                              contains TEXT
//   wheel STEPS                turn the wheel at the pointer (up positive)
//   drag DX DY                 press at the pointer, move by DX, DY pixels, release
//   type TEXT                  type into the focused input field (a trailing
//                              \n presses Enter)
//   clear                      empty the focused input field
//   key NAME                   press and release a key of the window's keyboard
//                              (SDL's name: Escape, Return, Backspace, PageDown;
//                              Shift+, Ctrl+, Alt+ hold a modifier; needs a window)
//   key-type TEXT              type TEXT through the window's keyboard (needs a window)
//   network off|on             the device reports no network / a network
//   screenshot FILE            write the current frame as PNG (needs a window), once
//                              the screens that just opened have faded in
//   slide OPERATION PERCENT    drag the first shown slider whose changes call
//                              OPERATION from its handle to PERCENT of its track
//   settings                   print the options in force (volumes, sound, full
//                              screen, UI scale, colour-safe marks, text speed,
//                              purchase questions)
//   state                      print the game state, the user id and the money
//                              (in a battle also who acts, the target, the speed
//                              and auto battle)
//   wait-quit [TIMEOUT]        run frames until the game ends itself
//   call OPERATION             call a registered operation directly, as a tap
//                              target of the hub does ("GameController.OpenMap")
//
// TEXT is the rest of the line, or a "quoted" text when it is followed by a
// number. Texts are compared without their tags. A timeout (default 60 s)
// ends a wait once that many seconds of frames and of real time have passed. N counts in reading order: top to bottom,
// then left to right.

#include <glm/glm.hpp>

#include <functional>
#include <iosfwd>
#include <string>

namespace engine {
class Engine;
}

namespace app {

class ScriptedFrontEnd;

struct ScriptHooks {
    std::function<std::string()> stateName;              // the game controller's state
    std::function<std::string()> stateLine;              // what `state` prints
    std::function<std::string()> settingsLine;           // what `settings` prints
    std::function<bool(const std::string&)> screenshot;  // null without a window
    std::function<void(bool)> setNetwork;                // the device's reachability
    // Real key events into the window's queue; null without a window.
    std::function<bool(const std::string&)> pressKey;  // false for an unknown key name
    std::function<void(const std::string&)> typeKeys;
};

class ScriptPlayer {
public:
    ScriptPlayer(engine::Engine& engine, ScriptedFrontEnd& frontEnd, ScriptHooks hooks);

    // Plays every command; 0 when the script ends, 1 on the first failing
    // step (reported on `err` as "script line N: what failed").
    int Run(std::istream& script, std::ostream& out, std::ostream& err);

private:
    struct Failure {
        std::string what;
    };
    void Execute(const std::string& command, const std::string& rest, std::ostream& out);
    void RunFrame();
    // Runs frames until `done` or `timeout` seconds of frames have passed.
    bool RunUntil(const std::function<bool()>& done, float timeout);
    // Presses and releases the pointer at `point` (two frames).
    void Tap(glm::vec2 point);
    // Runs the frames of the queued pointer input.
    void RunQueuedInput();
    // Where the N-th active object carrying `typeName` is on the screen.
    glm::vec2 ComponentOnScreen(const std::string& typeName, int ordinal);

    engine::Engine& m_engine;
    ScriptedFrontEnd& m_frontEnd;
    ScriptHooks m_hooks;
};

}  // namespace app
