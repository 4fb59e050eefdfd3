/*
 * Runs a text script against the game, one command per line. Run splits each line into a command
 * and the rest, and Execute carries it out by looking at what is shown, queueing input on the
 * front end and running frames until that input is used up. Time moves only while frames run, so a
 * command that runs none judges the screen as the one before left it. Trouble travels as an
 * exception up to Run, which prints it with the line number and stops the script.
 */
#include "app/script/ScriptPlayer.h"

#include "app/script/ScriptedFrontEnd.h"
#include "app/script/ShownWidgets.h"
#include "platform/engine/Camera.h"
#include "platform/engine/Engine.h"
#include "platform/engine/ui/InputField.h"
#include "platform/engine/ui/Operations.h"
#include "platform/engine/ui/ScreenFade.h"
#include "platform/engine/ui/UiSystem.h"

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cmath>
#include <istream>
#include <ostream>
#include <sstream>

namespace app {
namespace {

// The game gets this step for each frame however long the frame really took, so a script runs the
// same number of frames per game second on a fast and a slow machine.
constexpr float FrameTime = 1.0f / 60.0f;
constexpr float DefaultTimeout = 60.0f;

// The carriage return is stripped too, so scripts with Windows line ends work. Text of blanks
// alone gives an empty string.
std::string Trim(std::string_view text) {
    const std::size_t first = text.find_first_not_of(" \t\r");
    if (first == std::string_view::npos) {
        return {};
    }
    const std::size_t last = text.find_last_not_of(" \t\r");
    return std::string(text.substr(first, last - first + 1));
}

// The whole text must be a finite number: "5" and "-2.5" pass, while "5s", "inf", "+5" and empty
// text give none. Callers use that to tell a number from an ordinary word.
std::optional<float> ParseNumber(std::string_view text) {
    float value = 0.0f;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size() || !std::isfinite(value)) {
        return std::nullopt;
    }
    return value;
}

// A text argument and an optional number after it: `"quoted text" 5`, or
// the rest of the line, whose last word counts as the number when it is one.
struct TextAndNumber {
    std::string text;
    std::optional<float> number;
};

// Quotes decide whether a last number belongs to the text. `"Level 3" 5` gives the text Level 3
// and the number 5, `"Level 3"` has no number, and a bare `Level 3` is split into Level and 3. An
// opening quote that is never closed is treated as plain text.
TextAndNumber SplitTextAndNumber(const std::string& rest) {
    TextAndNumber result;
    if (rest.size() >= 2 && rest.front() == '"') {
        const std::size_t close = rest.find('"', 1);
        if (close != std::string::npos) {
            result.text = rest.substr(1, close - 1);
            const std::string tail = Trim(std::string_view(rest).substr(close + 1));
            if (!tail.empty()) {
                result.number = ParseNumber(tail);
                if (!result.number) {
                    throw std::invalid_argument("expected a number after the quoted text, found \"" + tail + "\"");
                }
            }
            return result;
        }
    }
    result.text = rest;
    const std::size_t space = rest.find_last_of(" \t");
    // A single word stays text even when it is a number, so `5` looks for "5".
    if (space != std::string::npos) {
        if (auto number = ParseNumber(rest.substr(space + 1))) {
            result.text = Trim(std::string_view(rest).substr(0, space));
            result.number = number;
        }
    }
    return result;
}

// A text argument on its own: the rest of the line, quotes taken off.
std::string Unquote(const std::string& rest) {
    if (rest.size() >= 2 && rest.front() == '"' && rest.back() == '"') {
        return rest.substr(1, rest.size() - 2);
    }
    return rest;
}

// Positions count from 1 in scripts, and a missing one means the first match. Zero, negative and
// fractional positions are refused, so callers can subtract 1 for the index.
int Ordinal(const std::optional<float>& number) {
    if (!number) {
        return 1;
    }
    if (*number < 1.0f || std::floor(*number) != *number) {
        throw std::invalid_argument("the position must be a whole number from 1");
    }
    return static_cast<int>(*number);
}

}  // namespace

ScriptPlayer::ScriptPlayer(engine::Engine& engine, ScriptedFrontEnd& frontEnd, ScriptHooks hooks)
    : m_engine(engine), m_frontEnd(frontEnd), m_hooks(std::move(hooks)) {}

void ScriptPlayer::RunFrame() {
    // Checked before each frame, so any wait or input loop built on this ends with a failure once
    // the game has quit, instead of running on.
    if (m_engine.QuitRequested()) {
        throw Failure{"the game quit"};
    }
    m_engine.RunFrame(FrameTime);
}

bool ScriptPlayer::RunUntil(const std::function<bool()>& done, float timeout) {
    // A wait fails only after `timeout` seconds of frames and as much real
    // time: frames run faster than real time, and what the game waits for
    // on worker threads (password hashing, the database) takes real time,
    // more of it on a loaded machine.
    const int frames = static_cast<int>(std::ceil(timeout / FrameTime));
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<float>(timeout);
    for (int i = 0;; ++i) {
        // The condition is tested before the first frame, so something already true costs no game
        // time, and a timeout of 0 amounts to a single look. With 5 s the loop runs at least 300
        // frames, then goes on until 5 real seconds have passed as well.
        if (done()) {
            return true;
        }
        if (i >= frames && std::chrono::steady_clock::now() >= deadline) {
            return false;
        }
        RunFrame();
    }
}

// Returns only after the front end has used up the tap, so the next command finds the game after
// it.
void ScriptPlayer::Tap(glm::vec2 point) {
    m_frontEnd.QueueTap(point);
    RunQueuedInput();
}

void ScriptPlayer::RunQueuedInput() {
    while (m_frontEnd.HasQueuedInput()) {
        RunFrame();
    }
}

// Finds the pixel to aim at for the component at the given position, counted from 1. It fails
// rather than return a point outside the screen, where input could not reach the object.
glm::vec2 ScriptPlayer::ComponentOnScreen(const std::string& typeName, int ordinal) {
    const std::vector<glm::vec3> positions = FindComponentAimPoints(m_engine, typeName);
    if (static_cast<int>(positions.size()) < ordinal) {
        throw Failure{"no active object carries a " + typeName +
                      (ordinal > 1 ? " at position " + std::to_string(ordinal) : "") + " (found " +
                      std::to_string(positions.size()) + ")"};
    }
    engine::Camera* camera = engine::Camera::Main();
    if (!camera) {
        throw Failure{"no camera shows the " + typeName};
    }
    const glm::vec3 screen = camera->WorldToScreenPoint(positions[static_cast<std::size_t>(ordinal - 1)]);
    const glm::vec2 size(m_engine.ScreenSize());
    // A z of 0 or less is refused as well, since x and y could look valid for a point that is not
    // in front of the camera. The far edges are exclusive: on a screen 1280 wide, x 1279.5 passes
    // and 1280 does not.
    if (screen.z <= 0.0f || screen.x < 0.0f || screen.y < 0.0f || screen.x >= size.x || screen.y >= size.y) {
        throw Failure{"the " + typeName + " is not on the screen"};
    }
    return {screen.x, screen.y};
}

int ScriptPlayer::Run(std::istream& script, std::ostream& out, std::ostream& err) {
    std::string line;
    int number = 0;
    // The first frame puts the game on the screen before the first command.
    m_engine.RunFrame(FrameTime);
    while (std::getline(script, line)) {
        // Blank lines and comments count too, so the number in a message matches the line in the
        // script.
        ++number;
        std::string text = Trim(line);
        if (text.empty() || text.front() == '#') {
            continue;
        }
        const std::size_t space = text.find_first_of(" \t");
        // `tap-text Play 2` becomes the command tap-text and the rest `Play 2`. Without a blank
        // the whole line is the command and the rest is empty.
        const std::string command = text.substr(0, space);
        const std::string rest = space == std::string::npos ? std::string() : Trim(text.substr(space));
        // Failure messages are printed as they are. Those of invalid_argument come from helpers
        // that do not know which command they serve, so the second handler adds its name.
        try {
            Execute(command, rest, out);
        } catch (const Failure& failure) {
            err << "script line " << number << ": " << failure.what << std::endl;
            return 1;
        } catch (const std::invalid_argument& bad) {
            err << "script line " << number << ": " << command << ": " << bad.what() << std::endl;
            return 1;
        }
    }
    return 0;
}

// Returning normally means the command held; anything else leaves by exception. Arguments are
// mostly checked before input is queued, so a badly written line does not leave half an action
// behind.
void ScriptPlayer::Execute(const std::string& command, const std::string& rest, std::ostream& out) {
    auto needText = [&](const std::string& text) {
        if (text.empty()) {
            throw std::invalid_argument("needs a text");
        }
    };
    if (command == "wait") {
        const std::optional<float> seconds = ParseNumber(rest);
        if (!seconds || *seconds < 0.0f) {
            throw std::invalid_argument("expected seconds, found \"" + rest + "\"");
        }
        // Game-clock time; a paused game (time scale 0) waits on the frames.
        const double start = m_engine.GetTime().gameTime;
        const double realStart = m_engine.GetTime().realTime;
        const double wanted = static_cast<double>(*seconds);
        // The small tolerance keeps a sum of frame times that lands a hair below the wanted
        // seconds from costing one more frame.
        while (m_engine.GetTime().gameTime - start < wanted - 1e-6) {
            if (m_engine.GetTime().timeScale <= 0.0f && m_engine.GetTime().realTime - realStart >= wanted) {
                break;
            }
            RunFrame();
        }
    } else if (command == "wait-text") {
        const TextAndNumber args = SplitTextAndNumber(rest);
        needText(args.text);
        const float timeout = args.number.value_or(DefaultTimeout);
        // The search is repeated before every frame, so the wait ends on the first frame that
        // shows the text.
        if (!RunUntil([&] { return !FindShownTexts(m_engine, args.text).empty(); }, timeout)) {
            throw Failure{"no shown text contains \"" + args.text + "\" after " + std::to_string(timeout) + " s" +
                          ShownTextsSummary(m_engine)};
        }
    } else if (command == "wait-no-text") {
        const TextAndNumber args = SplitTextAndNumber(rest);
        needText(args.text);
        const float timeout = args.number.value_or(DefaultTimeout);
        if (!RunUntil([&] { return FindShownTexts(m_engine, args.text).empty(); }, timeout)) {
            throw Failure{"a shown text still contains \"" + args.text + "\" after " + std::to_string(timeout) + " s"};
        }
    } else if (command == "expect-text") {
        // No number is split off here: `expect-text Level 3` looks for "Level 3", whereas
        // `wait-text Level 3` looks for "Level" for up to 3 seconds. No frame runs either, so the
        // text must be on the screen already.
        const std::string wanted = Unquote(rest);
        needText(wanted);
        if (FindShownTexts(m_engine, wanted).empty()) {
            throw Failure{"no shown text contains \"" + wanted + "\"" + ShownTextsSummary(m_engine)};
        }
    } else if (command == "expect-no-text") {
        const std::string unwanted = Unquote(rest);
        needText(unwanted);
        if (const auto found = FindShownTexts(m_engine, unwanted); !found.empty()) {
            throw Failure{"a shown text contains \"" + unwanted + "\": \"" + found.front() + "\""};
        }
    } else if (command == "tap-text" || command == "press") {
        const TextAndNumber args = SplitTextAndNumber(rest);
        needText(args.text);
        const int ordinal = Ordinal(args.number);
        // Both commands share the rest of the path and differ only in how widgets are found: by
        // the operation they are bound to, or by their label. `tap-text Buy 2` taps the second
        // match.
        const bool byOperation = command == "press";
        const std::vector<ShownWidget> widgets =
            byOperation ? FindWidgetsByOperation(m_engine, args.text) : FindWidgetsByLabel(m_engine, args.text);
        if (static_cast<int>(widgets.size()) < ordinal) {
            throw Failure{std::string(byOperation ? "no shown, interactable button bound to \""
                                                  : "no shown, interactable button or field labelled \"") +
                          args.text + "\"" + (ordinal > 1 ? " at position " + std::to_string(ordinal) : "") +
                          " (found " + std::to_string(widgets.size()) + ")"};
        }
        const ShownWidget& widget = widgets[static_cast<std::size_t>(ordinal - 1)];
        // A tap goes to a point, not to a widget, so on a covered one it would land on whatever
        // lies on top. The script fails instead and names the cover.
        if (!widget.reachable) {
            throw Failure{"\"" + args.text + "\" is covered by \"" + widget.coveredBy + "\""};
        }
        Tap(widget.centre);
    } else if (command == "slide") {
        const TextAndNumber args = SplitTextAndNumber(rest);
        needText(args.text);
        // Unlike elsewhere, the number is required, as there is no sensible default position.
        if (!args.number || *args.number < 0.0f || *args.number > 100.0f) {
            throw std::invalid_argument("expected the slider's operation and a position from 0 to 100");
        }
        const std::vector<ShownWidget> sliders = FindSlidersByOperation(m_engine, args.text);
        if (sliders.empty()) {
            throw Failure{"no shown, interactable slider bound to \"" + args.text + "\""};
        }
        const ShownWidget& slider = sliders.front();
        if (!slider.reachable) {
            throw Failure{"\"" + args.text + "\" is covered by \"" + slider.coveredBy + "\""};
        }
        // From the handle along the track, as a mouse drags it.
        // A handle at an end is pressed just inside the track.
        const float start =
            std::clamp(slider.x + slider.width * slider.handle, slider.x + 1.0f, slider.x + slider.width - 1.0f);
        // For a track that starts at x 100 and is 200 wide, with its handle at 0, the drag starts
        // at 101 rather than 100. The position 50 then ends it at 100 + 200 * 0.5 = 200.
        const glm::vec2 from(start, slider.centre.y);
        const glm::vec2 to(slider.x + slider.width * (*args.number / 100.0f), slider.centre.y);
        m_frontEnd.QueueDrag(from, to);
        while (m_frontEnd.HasQueuedInput()) {
            RunFrame();
        }
    } else if (command == "settings") {
        if (!m_hooks.settingsLine) {
            throw Failure{"this run has no options to print"};
        }
        out << m_hooks.settingsLine() << std::endl;
    } else if (command == "wait-state") {
        const TextAndNumber args = SplitTextAndNumber(rest);
        needText(args.text);
        const float timeout = args.number.value_or(DefaultTimeout);
        // The state's name must match exactly; part of it is not enough, unlike with shown texts.
        if (!RunUntil([&] { return m_hooks.stateName() == args.text; }, timeout)) {
            throw Failure{"the state is " + m_hooks.stateName() + ", not " + args.text + ", after " +
                          std::to_string(timeout) + " s"};
        }
    } else if (command == "tap-component") {
        needText(rest);
        // The whole rest is the type name, so no position can be given here, and a number after
        // the name would be searched for as part of it.
        const std::optional<glm::vec3> world = FindComponentPosition(m_engine, rest);
        if (!world) {
            throw Failure{"no active object carries a " + rest};
        }
        engine::Camera* camera = engine::Camera::Main();
        if (!camera) {
            throw Failure{"no camera shows the " + rest};
        }
        const glm::vec3 screen = camera->WorldToScreenPoint(*world);
        const glm::vec2 size(m_engine.ScreenSize());
        if (screen.z <= 0.0f || screen.x < 0.0f || screen.y < 0.0f || screen.x >= size.x || screen.y >= size.y) {
            throw Failure{"the " + rest + " is not on the screen"};
        }
        Tap(glm::vec2(screen.x, screen.y));
    } else if (command == "hover-component") {
        const TextAndNumber args = SplitTextAndNumber(rest);
        needText(args.text);
        // The place is worked out first, so if the component is missing or off the screen, no move
        // is queued.
        m_frontEnd.QueueMove(ComponentOnScreen(args.text, Ordinal(args.number)));
        RunQueuedInput();
    } else if (command == "hover-text") {
        const TextAndNumber args = SplitTextAndNumber(rest);
        needText(args.text);
        const std::vector<glm::vec2> places = FindShownTextCentres(m_engine, args.text);
        const int ordinal = Ordinal(args.number);
        if (static_cast<int>(places.size()) < ordinal) {
            throw Failure{"no shown text contains \"" + args.text + "\"" + ShownTextsSummary(m_engine)};
        }
        m_frontEnd.QueueMove(places[static_cast<std::size_t>(ordinal - 1)]);
        RunQueuedInput();
    } else if (command == "wheel") {
        // Fractions and negative steps are accepted; the sign sets the direction.
        const std::optional<float> steps = ParseNumber(rest);
        if (!steps) {
            throw std::invalid_argument("expected wheel steps, found \"" + rest + "\"");
        }
        m_frontEnd.QueueWheel(*steps);
        RunQueuedInput();
    } else if (command == "drag") {
        const std::size_t space = rest.find_first_of(" \t");
        const std::optional<float> dx = ParseNumber(rest.substr(0, space));
        const std::optional<float> dy =
            space == std::string::npos ? std::nullopt : ParseNumber(Trim(std::string_view(rest).substr(space)));
        if (!dx || !dy) {
            throw std::invalid_argument("expected DX DY in pixels, found \"" + rest + "\"");
        }
        // The drag starts where the pointer is now, so a script usually places it first with a
        // hover or a tap. From (200, 100), `drag -40 10` ends at (160, 110). With only one number
        // DY is missing and the line is refused.
        const glm::vec2 from = m_frontEnd.Pointer();
        constexpr int DragFrames = 8;
        m_frontEnd.QueueDrag(from, from + glm::vec2(*dx, *dy), DragFrames);
        RunQueuedInput();
    } else if (command == "type") {
        // Typed text goes to the focused field, so a script has to focus one first, for instance
        // with a tap.
        if (m_engine.GetUi().Focused() == nullptr) {
            throw Failure{"no input field is focused"};
        }
        std::string text = Unquote(rest);
        bool submit = false;
        // The script holds a backslash and an n as two characters, not a line break. They are cut
        // off and turned into the submit flag, so `type abc\n` types abc and submits it. Quotes
        // are removed before this, so the ending may stand inside them.
        if (text.size() >= 2 && text.ends_with("\\n")) {
            text.resize(text.size() - 2);
            submit = true;
        }
        m_frontEnd.QueueTyping(text, submit);
        RunFrame();
    } else if (command == "clear") {
        engine::InputField* field = m_engine.GetUi().Focused();
        if (field == nullptr) {
            throw Failure{"no input field is focused"};
        }
        // One backspace for each character as Utf8Length counts them; the byte length would be too
        // high for text beyond ASCII.
        m_frontEnd.QueueBackspaces(static_cast<int>(engine::Utf8Length(field->GetText())));
        RunFrame();
    } else if (command == "key" || command == "key-type") {
        const std::string keys = Unquote(rest);
        needText(keys);
        // Both hooks are asked for whichever command is used, so key and key-type are available in
        // the same runs.
        if (!m_hooks.pressKey || !m_hooks.typeKeys) {
            throw Failure{"keys need a window (run without --headless)"};
        }
        if (command == "key-type") {
            m_hooks.typeKeys(keys);
        } else if (!m_hooks.pressKey(keys)) {
            throw std::invalid_argument("no key is called \"" + keys + "\"");
        }
        RunFrame();
    } else if (command == "network") {
        if (rest != "on" && rest != "off") {
            throw std::invalid_argument("expected on or off");
        }
        // No frame runs here, so the game meets the change in the frames of the commands that
        // follow.
        m_hooks.setNetwork(rest == "on");
    } else if (command == "screenshot") {
        const std::string file = Unquote(rest);
        needText(file);
        if (!m_hooks.screenshot) {
            throw Failure{"a screenshot needs a window (run without --headless)"};
        }
        // A screen that just opened is pictured once its fade-in has ended.
        RunUntil([] { return engine::ScreenFade::Running() == 0; }, engine::ScreenFade::MaxDuration);
        if (!m_hooks.screenshot(file)) {
            throw Failure{"the screenshot could not be written to " + file};
        }
    } else if (command == "state") {
        out << m_hooks.stateLine() << std::endl;
    } else if (command == "wait-quit") {
        // An empty rest means the default, while a rest that is no number is an error rather than
        // a silent default.
        const std::optional<float> timeout = rest.empty() ? std::optional<float>(DefaultTimeout) : ParseNumber(rest);
        if (!timeout) {
            throw std::invalid_argument("expected seconds, found \"" + rest + "\"");
        }
        const int frames = static_cast<int>(std::ceil(*timeout / FrameTime));
        for (int i = 0; i < frames && !m_engine.QuitRequested(); ++i) {
            // Calls the engine directly, because this class's own RunFrame throws once the game
            // has quit, and quitting is the success here. Only frames are counted, not real time:
            // 5 s are 300 frames.
            m_engine.RunFrame(FrameTime);
        }
        if (!m_engine.QuitRequested()) {
            throw Failure{"the game did not end within " + std::to_string(*timeout) + " s"};
        }
    } else if (command == "call") {
        // What a tap target of the hub (not a widget) would do.
        needText(rest);
        // The operation is invoked by name without looking for a widget, so nothing has to be
        // shown or reachable. The frame after it lets the game act on the call.
        if (!engine::Operations::Instance().Invoke(rest, engine::OperationCall{})) {
            throw Failure{"no operation is called \"" + rest + "\""};
        }
        RunFrame();
    } else {
        // Commands are not checked in advance, so a misspelt one is found only when its turn
        // comes, after the lines before it have been played.
        throw Failure{"unknown command \"" + command + "\""};
    }
}

}  // namespace app
