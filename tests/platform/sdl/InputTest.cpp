/*
 * Feeds made-up SDL events into the queue and checks the InputFrame that the next Poll builds from
 * them. One Poll stands for one frame: it takes in everything pushed since the last, so events
 * pushed together are seen together. Edges, typed text and key presses belong to that one frame,
 * while the held state and the pointer's position carry over to the next.
 */
#include "TestWindow.h"
#include "platform/sdl/KeyEvents.h"

#include <cstring>

namespace engine::sdl::test {
namespace {

void PushMouseButton(Uint32 type, int x, int y) {
    SDL_Event e{};
    e.type = type;
    e.button.button = SDL_BUTTON_LEFT;
    // SDL marks mouse events it makes from touches with SDL_TOUCH_MOUSEID; 0 makes this one come
    // from a real mouse.
    e.button.which = 0;
    e.button.x = x;
    e.button.y = y;
    SDL_PushEvent(&e);
}

void PushMouseMotion(int x, int y) {
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.x = x;
    e.motion.y = y;
    SDL_PushEvent(&e);
}

// SDL gives finger positions as fractions of the window from 0 to 1, not as pixels.
void PushFinger(Uint32 type, SDL_FingerID finger, float x, float y) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.fingerId = finger;
    e.tfinger.x = x;
    e.tfinger.y = y;
    SDL_PushEvent(&e);
}

// Only the key press is pushed, with no release, so a key that must act for one frame cannot rely
// on a release to clear it.
void PushKey(SDL_Keycode key) {
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.keysym.sym = key;
    SDL_PushEvent(&e);
}

class InputTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The finger test depends on this size when it turns fractions into pixels.
        m_window = OpenTestWindow(200, 100);
        ASSERT_NE(m_window, nullptr);
        m_window->Poll();  // drop the events of opening the window
    }
    std::unique_ptr<SdlFrontEnd> m_window;
};

TEST_F(InputTest, MouseDrivesThePointer) {
    PushMouseButton(SDL_MOUSEBUTTONDOWN, 40, 50);
    InputFrame f = m_window->Poll();
    EXPECT_TRUE(f.pointerDown);
    EXPECT_TRUE(f.pointerHeld);
    EXPECT_FALSE(f.pointerUp);
    EXPECT_EQ(f.pointerPosition, glm::vec2(40.0f, 50.0f));

    PushMouseMotion(60, 70);
    f = m_window->Poll();
    EXPECT_FALSE(f.pointerDown) << "down lasts one frame";
    EXPECT_TRUE(f.pointerHeld);
    EXPECT_EQ(f.pointerPosition, glm::vec2(60.0f, 70.0f));

    // No motion event leads to (61, 71), so the position must be taken from the button event
    // itself.
    PushMouseButton(SDL_MOUSEBUTTONUP, 61, 71);
    f = m_window->Poll();
    EXPECT_TRUE(f.pointerUp);
    EXPECT_FALSE(f.pointerHeld);
    EXPECT_EQ(f.pointerPosition, glm::vec2(61.0f, 71.0f));

    // A click within one frame reports both edges.
    PushMouseButton(SDL_MOUSEBUTTONDOWN, 5, 5);
    PushMouseButton(SDL_MOUSEBUTTONUP, 5, 5);
    f = m_window->Poll();
    EXPECT_TRUE(f.pointerDown);
    EXPECT_TRUE(f.pointerUp);
    // Held describes the state at the end of the frame, so a press already released is not held
    // although both edges are reported.
    EXPECT_FALSE(f.pointerHeld);
}

TEST_F(InputTest, FirstFingerDrivesThePointerInWindowPixels) {
    // In the 200 by 100 window this is 0.5 * 200 = 100 across and 0.25 * 100 = 25 down.
    PushFinger(SDL_FINGERDOWN, 7, 0.5f, 0.25f);
    InputFrame f = m_window->Poll();
    EXPECT_TRUE(f.pointerDown);
    EXPECT_EQ(f.pointerPosition, glm::vec2(100.0f, 25.0f));

    // A second finger neither moves nor releases the pointer.
    PushFinger(SDL_FINGERDOWN, 8, 0.9f, 0.9f);
    PushFinger(SDL_FINGERMOTION, 8, 0.8f, 0.8f);
    PushFinger(SDL_FINGERUP, 8, 0.8f, 0.8f);
    f = m_window->Poll();
    EXPECT_FALSE(f.pointerDown);
    EXPECT_FALSE(f.pointerUp);
    EXPECT_TRUE(f.pointerHeld);
    EXPECT_EQ(f.pointerPosition, glm::vec2(100.0f, 25.0f));

    // The first finger still owns the pointer after the second has come and gone: 0.25 * 200 = 50
    // and 0.5 * 100 = 50.
    PushFinger(SDL_FINGERMOTION, 7, 0.25f, 0.5f);
    PushFinger(SDL_FINGERUP, 7, 0.25f, 0.5f);
    f = m_window->Poll();
    EXPECT_TRUE(f.pointerUp);
    EXPECT_FALSE(f.pointerHeld);
    EXPECT_EQ(f.pointerPosition, glm::vec2(50.0f, 50.0f));
}

// Every key acts in the frame it is pressed and no later: a key that stayed
// set would act again every frame (Esc closing each screen as it opens).
TEST_F(InputTest, TypingBackspaceEnterAndBackLastOneFrame) {
    SDL_Event text{};
    text.type = SDL_TEXTINPUT;
    // The second character takes two bytes in UTF-8, so this also checks that the bytes are passed
    // on whole and that the texts of two events are joined in order.
    std::strcpy(text.text.text, "h\xc3\xa9");
    SDL_PushEvent(&text);
    // SDL_PushEvent copies the event into the queue, so the same object can be changed and pushed
    // again.
    std::strcpy(text.text.text, "!");
    SDL_PushEvent(&text);
    PushKey(SDLK_BACKSPACE);
    PushKey(SDLK_BACKSPACE);
    PushKey(SDLK_RETURN);
    PushKey(SDLK_ESCAPE);
    InputFrame f = m_window->Poll();
    EXPECT_EQ(f.typedText, "h\xc3\xa9!");
    // Backspaces are counted because each one removes a character, whereas submit and back are
    // plain flags.
    EXPECT_EQ(f.backspaces, 2);
    EXPECT_TRUE(f.submit);
    EXPECT_TRUE(f.back);

    f = m_window->Poll();
    EXPECT_TRUE(f.typedText.empty());
    EXPECT_EQ(f.backspaces, 0);
    EXPECT_FALSE(f.submit);
    EXPECT_FALSE(f.back);

    PushKey(SDLK_AC_BACK);  // a phone's back button
    EXPECT_TRUE(m_window->Poll().back);
    EXPECT_FALSE(m_window->Poll().back);
}

// The game's keys arrive in order with their modifiers, a held key's
// repeats marked; other keys are not reported. The script's key names may
// hold modifiers in front.
TEST_F(InputTest, GameKeysCarryTheirModifiersAndRepeats) {
    ASSERT_TRUE(PushKeyPress("Shift+Tab"));
    ASSERT_TRUE(PushKeyPress("1"));
    ASSERT_TRUE(PushKeyPress("Ctrl+S"));
    // X is a valid key name, so the push succeeds, but it is not one of the game's keys and is
    // missing from the list expected below.
    ASSERT_TRUE(PushKeyPress("X"));
    ASSERT_TRUE(PushKeyPress("PageDown"));
    // The repeat mark is a field of the SDL event, so this press is built by hand instead of from
    // a key name.
    SDL_Event held{};
    held.type = SDL_KEYDOWN;
    held.key.keysym.sym = SDLK_a;
    held.key.repeat = 1;
    SDL_PushEvent(&held);
    const InputFrame f = m_window->Poll();
    // The flags after each key are shift, ctrl and repeat, in that order; a row with only a key
    // has all three false.
    EXPECT_EQ(f.keys, (std::vector<KeyPress>{{Key::Tab, true, false, false},
                                             {Key::Num1},
                                             {Key::S, false, true, false},
                                             {Key::PageDown},
                                             {Key::A, false, false, true}}));
    EXPECT_TRUE(m_window->Poll().keys.empty());
    EXPECT_FALSE(PushKeyPress("Shift+NoSuchKey"));
}

TEST_F(InputTest, WheelResizeAndQuit) {
    SDL_Event wheel{};
    wheel.type = SDL_MOUSEWHEEL;
    wheel.wheel.y = 1;
    wheel.wheel.preciseY = 1.0f;
    wheel.wheel.direction = SDL_MOUSEWHEEL_NORMAL;
    SDL_PushEvent(&wheel);
    wheel.wheel.direction = SDL_MOUSEWHEEL_FLIPPED;
    // A flipped wheel counts the other way, so the frame's total is 1.0 - 0.5 = 0.5. The
    // whole-number field is still 1 in both events and would add up to 0, so the result shows that
    // the precise field is read.
    wheel.wheel.preciseY = 0.5f;
    SDL_PushEvent(&wheel);
    // The size is changed on the SDL window itself, and the next Poll must bring both the frame
    // and ScreenSize() up to date.
    SDL_SetWindowSize(m_window->Window(), 300, 250);
    InputFrame f = m_window->Poll();
    EXPECT_FLOAT_EQ(f.wheel, 0.5f);
    EXPECT_EQ(f.screenSize, glm::ivec2(300, 250));
    EXPECT_EQ(m_window->ScreenSize(), glm::ivec2(300, 250));
    EXPECT_FALSE(f.quitRequested);

    SDL_Event quit{};
    quit.type = SDL_QUIT;
    SDL_PushEvent(&quit);
    EXPECT_TRUE(m_window->Poll().quitRequested);
}

}  // namespace
}  // namespace engine::sdl::test
