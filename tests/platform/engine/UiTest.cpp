/*
 * Builds small user interfaces and checks layout, pointer and keyboard handling, drawing and
 * screen fades. Input is queued on the headless front end and consumed as frames run, so a test
 * queues events, runs at least as many frames, and then reads rectangles, listener counts or the
 * last render list. Widgets are placed in canvas units with y pointing up, whereas screen
 * rectangles and pointer positions count from the top left with y pointing down. Draws appear in
 * the list in painting order, which makes the last entry the topmost one.
 */
#include "EngineFixture.h"

#include "platform/engine/ui/ScreenFade.h"

#include <gmock/gmock.h>

#include <algorithm>

namespace engine::testing {
namespace {

using ::testing::ElementsAre;

class UiTest : public EngineTest {
protected:
    // The base setup runs first, since the canvas needs an engine to live in. Each test starts
    // with an empty canvas.
    void SetUp() override {
        EngineTest::SetUp();
        canvas = GameObject::Create("Canvas");
        canvas->AddComponent<RectTransform>();
        canvas->AddComponent<Canvas>();
    }
    // A UI object with a rectangle (anchors, pivot, position, size).
    GameObject* Widget(const char* name, GameObject* parent, glm::vec2 anchorMin, glm::vec2 anchorMax, glm::vec2 pivot,
                       glm::vec2 position, glm::vec2 size) {
        GameObject* o = GameObject::Create(name, parent);
        auto* rt = o->AddComponent<RectTransform>();
        rt->anchorMin = anchorMin;
        rt->anchorMax = anchorMax;
        rt->pivot = pivot;
        rt->anchoredPosition = position;
        rt->sizeDelta = size;
        return o;
    }
    // A centred button of `size` at canvas position `center` (pixels from the
    // top-left at 1280 x 720), counting its clicks.
    Button* MakeButton(const char* name, glm::vec2 center, glm::vec2 size, int& clicks, GameObject* parent = nullptr) {
        // Anchored to the canvas's top left corner, whose anchor is (0, 1) as y points up; hence
        // the negated y. A centre of (400, 300) becomes the anchored position (400, -300).
        GameObject* o = Widget(name, parent ? parent : canvas, {0.0f, 1.0f}, {0.0f, 1.0f}, {0.5f, 0.5f},
                               {center.x, -center.y}, size);
        o->AddComponent<Image>();
        auto* b = o->AddComponent<Button>();
        // The counter is captured by reference, so it has to stay alive and in place while frames
        // run.
        b->onClick.AddListener([&clicks] { ++clicks; });
        return b;
    }
    ScreenRect RectOf(GameObject* o) { return o->GetComponent<RectTransform>()->GetScreenRect(); }
    // Queues one press, the moves and one release, then runs a frame for each: with 4 steps that
    // makes 6 events and 6 frames. The last move already reaches the end point.
    void Drag(glm::vec2 from, glm::vec2 to, int steps = 4) {
        frontEnd->QueuePointerDown(from);
        for (int i = 1; i <= steps; ++i) {
            frontEnd->QueuePointerMove(from + (to - from) * (static_cast<float>(i) / static_cast<float>(steps)));
        }
        frontEnd->QueuePointerUp(to);
        Frames(steps + 2);
    }

    GameObject* canvas = nullptr;
};

TEST_F(UiTest, AnchoredRectsFollowTheScreenSize) {
    GameObject* corner =
        Widget("TopRight", canvas, {1.0f, 1.0f}, {1.0f, 1.0f}, {1.0f, 1.0f}, {-20.0f, -20.0f}, {200.0f, 100.0f});
    GameObject* bar =
        Widget("BottomBar", canvas, {0.0f, 0.0f}, {1.0f, 0.0f}, {0.5f, 0.0f}, {0.0f, 10.0f}, {-40.0f, 50.0f});
    struct Case {
        glm::ivec2 screen;
        ScreenRect corner;
        ScreenRect bar;
    };
    // The two ratios are averaged on a logarithmic scale: sqrt(1.5 x 1), about 1.225.
    const float s = std::sqrt(1.5f);  // 1920 x 720 blends width (x1.5) and height (x1) scaling
    // At 1280 x 720 a canvas unit is one pixel. The corner's right edge stays 20 from the border,
    // so x = 1280 - 20 - 200 = 1060. The bar stretches between its anchors, and its size of -40 is
    // taken off the full width: 1240. At twice the resolution all these numbers double.
    for (const Case& c : {Case{{1280, 720}, {1060, 20, 200, 100}, {20, 660, 1240, 50}},
                          Case{{2560, 1440}, {2120, 40, 400, 200}, {40, 1320, 2480, 100}},
                          Case{{1920, 720},
                               {1920 - 220 * s, 20 * s, 200 * s, 100 * s},
                               {20 * s, 720 - 60 * s, 1920 - 40 * s, 50 * s}}}) {
        SCOPED_TRACE(c.screen.x);
        frontEnd->SetScreenSize(c.screen);
        // The rectangles follow a new screen size once a frame has laid them out again.
        Frames(1);
        for (auto [object, expected] : {std::pair{corner, c.corner}, std::pair{bar, c.bar}}) {
            const ScreenRect r = RectOf(object);
            EXPECT_NEAR(r.x, expected.x, 0.01f);
            EXPECT_NEAR(r.y, expected.y, 0.01f);
            EXPECT_NEAR(r.w, expected.w, 0.01f);
            EXPECT_NEAR(r.h, expected.h, 0.01f);
        }
    }
}

TEST_F(UiTest, TopmostWidgetTakesTheClickAndDisabledButtonsBlockIt) {
    int lowerClicks = 0;
    int upperClicks = 0;
    MakeButton("Lower", {400, 300}, {200, 100}, lowerClicks);
    // Lower covers x from 300 to 500 and Upper from 350 to 550, so 480 lies on both and 320 on
    // Lower alone.
    Button* upper = MakeButton("Upper", {450, 300}, {200, 100}, upperClicks);
    Frames(1);

    frontEnd->QueueClick({480, 300});  // both cover this point; Upper is drawn later
    Frames(2);
    EXPECT_EQ(upperClicks, 1);
    EXPECT_EQ(lowerClicks, 0);
    EXPECT_TRUE(EventSystem::IsPointerOverUI());

    upper->interactable = false;
    Frames(1);
    frontEnd->QueueClick({480, 300});
    Frames(2);
    EXPECT_EQ(upperClicks, 1) << "a non-interactable button ignores the click";
    EXPECT_EQ(lowerClicks, 0) << "and does not let it through";
    // Upper is painted last, so its quad is at the back of the list.
    EXPECT_EQ(frontEnd->LastRenderList().ui.back().quad.tint, upper->disabledColor);

    frontEnd->QueueClick({320, 300});  // only Lower here
    Frames(2);
    EXPECT_EQ(lowerClicks, 1);

    frontEnd->QueuePointerDown({320, 300});
    // A click needs press and release on the same button. The pointer ends over empty canvas,
    // which is why it no longer counts as over the UI.
    frontEnd->QueuePointerUp({900, 600});  // released elsewhere: no click
    Frames(2);
    EXPECT_EQ(lowerClicks, 1);
    EXPECT_FALSE(EventSystem::IsPointerOverUI());
}

// A tap on a button that cannot act is reported (the game says why), its
// label dims with it, and a field being typed in keeps its focus.
TEST_F(UiTest, ATapOnADimmedButtonIsReportedDimsItsLabelAndKeepsTheTyping) {
    int clicks = 0;
    int refusals = 0;
    Button* apply = MakeButton("Apply", {640, 500}, {200, 60}, clicks);
    apply->onRefused.AddListener([&refusals] { ++refusals; });
    // The caption is a child stretched over the whole button, which is how it comes to dim with
    // it.
    GameObject* caption = Widget("Label", &apply->GetGameObject(), {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
    caption->AddComponent<Text>()->text = "APPLY";
    GameObject* o = Widget("Name", canvas, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.0f, 0.0f}, {300.0f, 60.0f});
    o->AddComponent<Image>();
    auto* field = o->AddComponent<InputField>();
    Frames(1);
    // Hits the field at the canvas centre to give it the focus that the refused tap must leave
    // alone.
    frontEnd->QueueClick({640, 360});
    Frames(2);
    ASSERT_TRUE(field->IsFocused());

    apply->interactable = false;
    frontEnd->QueueClick({640, 500});
    InputFrame typing;
    typing.typedText = "x";
    frontEnd->QueueInput(typing);
    // Enough frames for the tap's press and release and for the typed letter after them.
    Frames(3);
    EXPECT_EQ(clicks, 0);
    EXPECT_EQ(refusals, 1);
    EXPECT_TRUE(field->IsFocused()) << "the refused tap does not end the typing";
    EXPECT_EQ(field->GetText(), "x");
    const auto& ui = frontEnd->LastRenderList().ui;
    // Looked up by its text, so the check does not depend on the place in the painting order.
    const auto label = std::find_if(ui.begin(), ui.end(), [](const UiDraw& d) { return d.text.text == "APPLY"; });
    ASSERT_NE(label, ui.end());
    EXPECT_FLOAT_EQ(label->text.color.a, apply->disabledColor.a);

    apply->interactable = true;
    frontEnd->QueueClick({640, 500});
    Frames(2);
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(refusals, 1);
    EXPECT_FALSE(field->IsFocused()) << "a press on a usable button ends the typing";
}

TEST_F(UiTest, InputFieldTakesTypingWhileFocused) {
    GameObject* o = Widget("Name", canvas, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.0f, 0.0f}, {300.0f, 60.0f});
    o->AddComponent<Image>();
    auto* field = o->AddComponent<InputField>();
    GameObject* label = Widget("Text", o, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
    field->textComponent = label->AddComponent<Text>();
    // The limit counts characters: "acéz" has four, though it takes five bytes in UTF-8.
    field->characterLimit = 4;
    std::vector<std::string> changes;
    std::string submitted;
    std::string ended;
    field->onValueChanged.AddListener([&](const std::string& t) { changes.push_back(t); });
    field->onSubmit.AddListener([&](const std::string& t) { submitted = t; });
    field->onEndEdit.AddListener([&](const std::string& t) { ended = t; });
    Frames(1);

    InputFrame typing;
    typing.typedText = "ab";
    frontEnd->QueueInput(typing);  // not focused yet: ignored
    frontEnd->QueueClick({640, 360});
    frontEnd->QueueInput(typing);
    InputFrame edit;
    // Backspaces apply before the new text of the same frame: "ab" becomes "a", then "acéz!",
    // which is cut to "acéz".
    edit.backspaces = 1;
    edit.typedText = "céz!";
    frontEnd->QueueInput(edit);
    Frames(5);
    EXPECT_EQ(field->GetText(), "acéz") << "limited to 4 characters, not bytes";
    EXPECT_TRUE(field->IsFocused());
    // While focused, the shown text carries a caret that is not part of GetText. The tags are
    // stripped to compare the visible characters.
    EXPECT_EQ(StripColorTags(field->textComponent->text), "acéz|");

    InputFrame submit;
    submit.submit = true;
    frontEnd->QueueInput(submit);
    Frames(1);
    // One notice per frame of input, not per letter: removing "b" and adding three characters
    // counts as a single change. The typing before the focus left no entry.
    EXPECT_THAT(changes, ElementsAre("ab", "acéz"));
    EXPECT_EQ(submitted, "acéz");
    EXPECT_EQ(ended, "acéz");
    EXPECT_FALSE(field->IsFocused());
}

TEST_F(UiTest, ALongEntryKeepsItsEndInViewAgainstTheFieldsRightEdge) {
    GameObject* o = Widget("Mail", canvas, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.0f, 0.0f}, {300.0f, 60.0f});
    auto* field = o->AddComponent<InputField>();
    GameObject* label = Widget("Text", o, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
    field->textComponent = label->AddComponent<Text>();
    field->textComponent->alignment = TextAlign::MiddleLeft;
    Frames(1);
    // The headless measure gives 0.6 x 24 units a character: 20 fit in 300.
    for (const auto& [entry, alignment] :
         std::vector<std::pair<std::string, TextAlign>>{{"vega@fleet.org", TextAlign::MiddleLeft},
                                                        {"commander.vega@outer-rim.fleet.org", TextAlign::MiddleRight},
                                                        {"", TextAlign::MiddleLeft}}) {
        // The first address has 14 characters, about 202 units, and fits. The second has 34, about
        // 490 units, and turns to right alignment. The empty entry last shows that the alignment
        // goes back.
        field->SetText(entry);
        Frames(1);
        EXPECT_EQ(field->textComponent->alignment, alignment) << entry;
    }
}

TEST_F(UiTest, ScrollViewDragsItsContentWithinBoundsAndDoesNotClick) {
    // Covers the screen from (100, 100) to (300, 300). The later checks on clipping and scroll
    // limits use these edges.
    GameObject* view = Widget("Scroll", canvas, {0, 1}, {0, 1}, {0, 1}, {100, -100}, {200, 200});
    view->AddComponent<Image>();
    auto* scroll = view->AddComponent<ScrollRect>();
    GameObject* content = Widget("Content", view, {0, 1}, {1, 1}, {0, 1}, {0, 0}, {0, 0});
    content->AddComponent<VerticalLayoutGroup>()->spacing = 10.0f;
    // The fitter takes the content's height from the stacked cards, which is why the content
    // starts with a height of 0.
    content->AddComponent<ContentSizeFitter>()->verticalFit = ContentSizeFitter::FitMode::PreferredSize;
    scroll->content = content->GetComponent<RectTransform>();
    // Sized up front: the buttons keep references to the elements, and growing the vector later
    // would leave them dangling.
    std::vector<int> clicks(10, 0);
    std::vector<GameObject*> cards;
    for (int i = 0; i < 10; ++i) {
        Button* b = MakeButton("Card", {0, 0}, {200, 50}, clicks[static_cast<std::size_t>(i)], content);
        cards.push_back(&b->GetGameObject());
    }
    Frames(2);
    // Cards stack from the top of the view: 50 high, 10 apart; content 590 high.
    EXPECT_FLOAT_EQ(RectOf(cards[0]).y, 100.0f);
    EXPECT_FLOAT_EQ(RectOf(cards[1]).y, 160.0f);
    EXPECT_FLOAT_EQ(RectOf(content).h, 590.0f);
    // The last card's draw carries the view's rectangle as its clip, although the card itself lies
    // far below.
    EXPECT_EQ(frontEnd->LastRenderList().ui.back().clip, (ScreenRect{100, 100, 200, 200}));

    Drag({200, 280}, {200, 160});  // up by 120
    EXPECT_FLOAT_EQ(RectOf(cards[0]).y, -20.0f);
    EXPECT_EQ(std::count(clicks.begin(), clicks.end(), 1), 0) << "a drag is not a click";

    Drag({200, 280}, {200, -700});  // far beyond the end: stops at the last card
    // The content can move 590 - 200 = 390 at most, at which point its bottom meets the view's
    // bottom at 300.
    EXPECT_FLOAT_EQ(RectOf(content).y + RectOf(content).h, 300.0f);

    InputFrame wheel;
    wheel.pointerPosition = {200, 200};
    wheel.wheel = 2.0f;  // two steps up, 40 px each
    frontEnd->QueueInput(wheel);
    Frames(2);
    // The list stood at its end, 390 up, and the wheel brings it back by 2 x 40 = 80, so the top
    // is at -210.
    EXPECT_FLOAT_EQ(RectOf(content).y, 100.0f - 390.0f + 80.0f);

    // Cards scrolled out of the view cannot be clicked through its edge.
    frontEnd->QueueClick({200, 320});
    Frames(2);
    EXPECT_EQ(std::count(clicks.begin(), clicks.end(), 1), 0);
    // Just inside the edge. With the content's top at -210 this is 500 units down the list, on the
    // ninth card, which spans 480 to 530.
    frontEnd->QueueClick({200, 290});
    Frames(2);
    EXPECT_EQ(std::count(clicks.begin(), clicks.end(), 1), 1);
}

// Page Up / Page Down move the list under the pointer by 90% of its view;
// with the pointer elsewhere, the topmost list whose middle is in sight.
TEST_F(UiTest, PageKeysScrollTheListUnderThePointerElseTheTopmostInSight) {
    // Each list shows 200 units of a content 1000 high, so it can scroll by 800 and a page of 180
    // does not run into the end.
    const auto list = [&](const char* name, float x) {
        GameObject* view = Widget(name, canvas, {0, 1}, {0, 1}, {0, 1}, {x, -100}, {200, 200});
        view->AddComponent<Image>();
        auto* scroll = view->AddComponent<ScrollRect>();
        GameObject* content = Widget("Content", view, {0, 1}, {1, 1}, {0, 1}, {0, 0}, {0, 1000});
        scroll->content = content->GetComponent<RectTransform>();
        return content;
    };
    GameObject* left = list("Left", 100);
    GameObject* right = list("Right", 400);
    // Sends the pointer position and the key in the same frame, so the key is judged by where the
    // pointer is now.
    const auto press = [&](glm::vec2 pointer, Key key) {
        InputFrame frame;
        frame.pointerPosition = pointer;
        frame.keys.push_back(KeyPress{key});
        frontEnd->QueueInput(frame);
        Frames(2);
    };
    Frames(2);
    press({200, 200}, Key::PageDown);
    EXPECT_FLOAT_EQ(RectOf(left).y, 100.0f - 180.0f) << "the list under the pointer";
    EXPECT_FLOAT_EQ(RectOf(right).y, 100.0f);
    // This point lies on neither list. Right was created after Left and is painted above it.
    press({900, 600}, Key::PageDown);
    EXPECT_FLOAT_EQ(RectOf(right).y, 100.0f - 180.0f) << "the topmost list";
    press({900, 600}, Key::PageUp);
    press({900, 600}, Key::PageUp);
    // The first Page Up undoes the 180, and the second finds the list at its top and changes
    // nothing.
    EXPECT_FLOAT_EQ(RectOf(right).y, 100.0f) << "no further than the top";

    // A popup over the right list: paging goes to the one still in sight.
    Widget("Popup", canvas, {0, 1}, {0, 1}, {0, 1}, {350, -50}, {300, 300})->AddComponent<Image>();
    // The popup spans x from 350 to 650 and y from 50 to 350, hiding the right list and its middle
    // at (500, 200) while leaving Left free.
    Frames(1);
    press({900, 600}, Key::PageDown);
    EXPECT_FLOAT_EQ(RectOf(right).y, 100.0f);
    // Left was paged once before, so a second page adds up to 360.
    EXPECT_FLOAT_EQ(RectOf(left).y, 100.0f - 360.0f);
}

TEST_F(UiTest, GridLayoutFillsRowsThenColumns) {
    // Three columns fit: 5 + 3 x 100 + 2 x 10 = 325 of 330, and a fourth would need 435. The third
    // cell starts at 5 + 2 x 110 = 225, and the fourth wraps to the second row at 5 + 80 + 10 =
    // 95.
    GameObject* grid = Widget("Grid", canvas, {0, 1}, {0, 1}, {0, 1}, {0, 0}, {330, 400});
    auto* layout = grid->AddComponent<GridLayoutGroup>();
    layout->cellSize = {100, 80};
    layout->spacing = {10, 10};
    layout->padding.left = 5;
    layout->padding.top = 5;
    std::vector<GameObject*> cells;
    cells.reserve(4);
    for (int i = 0; i < 4; ++i) {
        // The size of 1 x 1 is replaced by the layout's cell size.
        cells.push_back(Widget("Cell", grid, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {1, 1}));
    }
    Frames(1);
    EXPECT_EQ(RectOf(cells[2]), (ScreenRect{225, 5, 100, 80}));
    EXPECT_EQ(RectOf(cells[3]), (ScreenRect{5, 95, 100, 80}));
}

TEST_F(UiTest, GraphicsBecomeDrawsWithTagsTintsFillAndSlider) {
    GameObject* label = Widget("Label", canvas, {0, 1}, {0, 1}, {0, 1}, {10, -10}, {400, 40});
    auto* text = label->AddComponent<Text>();
    text->text = "Hull <color=#ff0000>12</color>";
    GameObject* bar = Widget("Bar", canvas, {0, 1}, {0, 1}, {0, 1}, {10, -60}, {200, 20});
    bar->AddComponent<Image>()->color = Color{0.2f, 0.2f, 0.2f, 1.0f};
    auto* slider = bar->AddComponent<Slider>();
    slider->maxValue = 10.0f;
    slider->wholeNumbers = true;
    GameObject* fill = Widget("Fill", bar, {0, 0}, {1, 1}, {0, 0}, {0, 0}, {0, 0});
    auto* fillImage = fill->AddComponent<Image>();
    fillImage->fillMethod = FillMethod::Horizontal;
    fillImage->fillAmount = 0.5f;
    slider->fillRect = fill->GetComponent<RectTransform>();
    float reported = -1.0f;
    slider->onValueChanged.AddListener([&](float v) { reported = v; });
    slider->SetValue(3.4f);
    Frames(1);
    // Whole numbers are on, so 3.4 is stored and reported as 3.
    EXPECT_FLOAT_EQ(reported, 3.0f);
    // The slider shows its value through the width of the fill rectangle: 3 of 10 on a bar 200
    // wide gives 60. The image's own fillAmount stays at 0.5, as checked below.
    EXPECT_FLOAT_EQ(RectOf(fill).w, 60.0f);

    const auto& ui = frontEnd->LastRenderList().ui;
    // One draw each for the text, the bar and the fill; the fill follows its parent.
    ASSERT_EQ(ui.size(), 3u);
    EXPECT_EQ(ui[0].kind, UiDraw::Kind::Text);
    EXPECT_EQ(ui[0].text.text, "Hull <color=#ff0000>12</color>");
    EXPECT_EQ(ui[0].text.rect, (ScreenRect{10, 10, 400, 40}));
    EXPECT_EQ(ui[2].quad.fill, FillMethod::Horizontal);
    EXPECT_FLOAT_EQ(ui[2].quad.fillAmount, 0.5f);

    // A press alone sets the value from the pointer, without a drag: (190 - 10) / 200 of 10 is 9.
    frontEnd->QueuePointerDown({10 + 180, 70});  // 90% along the bar
    frontEnd->QueuePointerUp({10 + 180, 70});
    Frames(2);
    EXPECT_FLOAT_EQ(slider->Value(), 9.0f);
}

TEST_F(UiTest, WorldSpaceWidgetsFollowTheirObjectOnScreen) {
    GameObject* cam = GameObject::Create("Camera");
    cam->GetTransform().SetPosition({0.0f, 0.0f, -10.0f});
    Camera* camera = cam->AddComponent<Camera>();
    GameObject* bar = GameObject::Create("HealthBar");
    bar->GetTransform().SetPosition({2.0f, 1.0f, 0.0f});
    // At this scale 100 canvas units measure one world unit, so the bar should be exactly as wide
    // as one unit appears at its depth.
    bar->GetTransform().SetLocalScale(glm::vec3(0.01f));
    bar->AddComponent<RectTransform>()->sizeDelta = {100.0f, 20.0f};
    bar->AddComponent<Canvas>()->renderMode = Canvas::RenderMode::WorldSpace;
    bar->AddComponent<Image>();
    GameObject* label = GameObject::Create("Damage");
    label->GetTransform().SetPosition({-2.0f, 0.0f, 0.0f});
    label->AddComponent<TextMesh>()->text = "-40";
    Frames(1);

    const glm::vec3 p = camera->WorldToScreenPoint({2.0f, 1.0f, 0.0f});
    // The depth is 10 because the camera stands at z = -10 and the bar at z = 0.
    const float pixelsPerUnit = camera->PixelsPerUnitAt(10.0f);
    const ScreenRect r = RectOf(bar);
    EXPECT_NEAR(r.x + r.w * 0.5f, p.x, 0.01f);
    EXPECT_NEAR(r.y + r.h * 0.5f, p.y, 0.01f);
    EXPECT_NEAR(r.w, pixelsPerUnit, 0.01f) << "100 canvas units of 0.01 world units each";
    bool textDrawn = false;
    for (const UiDraw& d : frontEnd->LastRenderList().ui) {
        if (d.kind == UiDraw::Kind::Text && d.text.text == "-40") {
            textDrawn = true;
            // The object stands at x = -2, so the whole text must end before the screen's middle
            // at 640.
            EXPECT_LT(d.text.rect.x + d.text.rect.w, 640.0f) << "left of the centre, like its object";
        }
    }
    EXPECT_TRUE(textDrawn);
    EXPECT_TRUE(EventSystem::IsPointerOverUI() == false);
}

// The player's interface size over a 1280 x 720 window: a screen's one panel
// grows with it as far as it fits and stays inside the window, widgets side
// by side grow only with the canvas, and the canvas keeps 1024 x 576 units.
TEST_F(UiTest, TheInterfaceSizeGrowsAScreensOnePanelAndKeepsItInsideTheWindow) {
    struct Case {
        float uiScale;
        glm::vec2 panelSize;
        bool alone;  // the screen's only fixed-size child
        ScreenRect expected;
    };
    // At scale 1 the panel is centred: (1280 - 1000) / 2 = 140. At 1.25 its 640 units exceed the
    // canvas height of 576, so it shrinks by 0.9 to 900 x 576 units, or 1125 x 720 pixels. The
    // small panel has room for the full 1.5 and becomes 600 x 300. Beside a neighbour it gets just
    // the canvas's 1.25, hence 500 x 250.
    const Case cases[] = {
        {1.0f, {1000, 640}, true, {140, 40, 1000, 640}},
        // 1.25: the canvas is 1024 x 576 units; the panel shrinks to fit its height.
        {1.25f, {1000, 640}, true, {77.5f, 0, 1125, 720}},
        // 1.5: the canvas stays at 1.25, and the panel can grow no further.
        {1.5f, {1000, 640}, true, {77.5f, 0, 1125, 720}},
        {1.5f, {400, 200}, true, {340, 210, 600, 300}},
        {1.5f, {400, 200}, false, {390, 235, 500, 250}},
    };
    for (const Case& c : cases) {
        GameObject* screen = Widget("Screen", canvas, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
        GameObject* panel = Widget("Panel", screen, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, c.panelSize);
        panel->AddComponent<Image>();
        if (!c.alone) {
            // A second child of fixed size is what stops the panel from being treated as the
            // screen's one panel.
            Widget("Neighbour", screen, {0, 0}, {0, 0}, {0, 0}, {10, 10}, {50, 50});
        }
        Canvas::SetUiScale(c.uiScale);
        Frames(1);
        const ScreenRect r = RectOf(panel);
        EXPECT_NEAR(r.x, c.expected.x, 0.01f) << c.uiScale << " " << c.panelSize.x;
        EXPECT_NEAR(r.y, c.expected.y, 0.01f) << c.uiScale << " " << c.panelSize.x;
        EXPECT_NEAR(r.w, c.expected.w, 0.01f) << c.uiScale << " " << c.panelSize.x;
        EXPECT_NEAR(r.h, c.expected.h, 0.01f) << c.uiScale << " " << c.panelSize.x;
        // Removed between cases, with a frame for the removal to take effect, so that each case
        // lays out a single screen.
        Object::Destroy(screen);
        Frames(1);
    }
    // The scale is static, so leaving it changed would alter the layout in later tests.
    Canvas::SetUiScale(1.0f);
}

// The handle rides an area inset by half its width: a tap at the end of that
// area is the slider's end, whatever the slider's own margins.
TEST_F(UiTest, ASliderTakesItsValueFromTheAreaItsHandleRides) {
    GameObject* bar = Widget("Slider", canvas, {0, 1}, {0, 1}, {0, 1}, {100, -100}, {220, 40});
    auto* slider = bar->AddComponent<Slider>();
    slider->maxValue = 100.0f;
    GameObject* track = Widget("Track", bar, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-20, 0});
    track->AddComponent<Image>();
    // Twenty units narrower than the slider and centred in it, the area runs from x = 110 to 310.
    GameObject* area = Widget("HandleArea", bar, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-20, 0});
    GameObject* handle = Widget("Handle", area, {0, 0.5f}, {0, 0.5f}, {0.5f, 0.5f}, {0, 0}, {20, 40});
    slider->handleRect = handle->GetComponent<RectTransform>();
    Frames(1);
    // The value is (290 - 110) / 200 = 0.9 of the maximum. Measured on the slider's full width of
    // 220, it would come out at about 86.
    Drag({150, 120}, {290, 120});
    EXPECT_FLOAT_EQ(slider->Value(), 90.0f) << "180 of the area's 200 pixels";
    // The handle's centre ends up exactly under the pointer.
    EXPECT_FLOAT_EQ(RectOf(handle).x + RectOf(handle).w / 2.0f, 290.0f);
}

TEST(ColorTagsTest, ParsesTagsIntoRuns) {
    const Color white{1, 1, 1, 1};
    const Color red{1, 0, 0, 1};
    const Color blue{0, 0, 1, 1};
    struct Case {
        const char* text;
        std::vector<TextRun> runs;
    };
    // Tags nest, and closing one returns to the colour outside it. A tag that cannot be read stays
    // as text while its closing tag is dropped, as is a closing tag without an opening one. Tags
    // other than colour, and an opening tag cut short, are kept literally. Eight hex digits add an
    // alpha: 80 is 128 / 255.
    const std::vector<Case> cases{
        {"plain", {{"plain", white}}},
        {"a <color=#ff0000>b</color> c", {{"a ", white}, {"b", red}, {" c", white}}},
        {"<color=#ff0000>x<color=#0000ff>y</color>z</color>", {{"x", red}, {"y", blue}, {"z", red}}},
        {"<color=#ff000080>half</color>", {{"half", Color{1, 0, 0, 128.0f / 255.0f}}}},
        {"<color=blue>b</color>", {{"b", blue}}},
        {"<color=#zz>bad</color>", {{"<color=#zz>bad", white}}},
        {"tail</color><b>", {{"tail<b>", white}}},
        {"open <color=#ff0000", {{"open <color=#ff0000", white}}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ParseColorTags(c.text, white), c.runs) << c.text;
    }
    EXPECT_EQ(StripColorTags("Deal <color=#ffcc00>40</color> damage"), "Deal 40 damage");
    // The digit pairs are read as 4a = 74, a3 = 163 and ff = 255; the next check shows that the
    // leading # is required.
    EXPECT_EQ(ParseHexColor("#4aa3ff"), (Color{74 / 255.0f, 163 / 255.0f, 1.0f, 1.0f}));
    EXPECT_FALSE(ParseHexColor("4aa3ff"));
}

// A hovering mouse lights a button up, holding it darkens it; taps and
// touches, which have no hover, leave it as it is.
TEST_F(UiTest, ButtonsLightUpUnderAHoveringMouseAndDarkenWhileHeld) {
    int clicks = 0;
    Button* button = MakeButton("Play", {640, 360}, {200, 60}, clicks);
    // Reads the button's tint from the last draw, which works because the canvas holds nothing
    // else. It must be called anew after each frame.
    const auto tint = [&] { return frontEnd->LastRenderList().ui.back().quad.tint; };
    Frames(1);
    EXPECT_EQ(tint(), button->normalColor);

    InputFrame hover;
    hover.pointerPosition = {640, 360};
    // Marks the pointer as one that can hover, like a mouse. The press below leaves it out and so
    // behaves like a touch.
    hover.pointerHovers = true;
    frontEnd->QueueInput(hover);
    Frames(1);
    EXPECT_EQ(tint(), button->highlightedColor);
    hover.pointerPosition = {100, 100};
    frontEnd->QueueInput(hover);
    Frames(1);
    EXPECT_EQ(tint(), button->normalColor) << "the mouse moved off";

    frontEnd->QueuePointerDown({640, 360});
    Frames(1);
    EXPECT_EQ(tint(), button->pressedColor);
    frontEnd->QueuePointerUp({640, 360});
    // Both frames have passed when the tint is read, so the button has left its pressed colour
    // although the pointer last stood on it.
    Frames(2);
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(tint(), button->normalColor) << "a tap leaves no hover behind";
}

// An opening screen fades in over at most 0.15 s, and its buttons take taps
// from the first frame they are laid out, long before the fade ends.
TEST_F(UiTest, AScreenFadesInAndTakesTapsWhileItFades) {
    GameObject* screen = Widget("Screen", canvas, {0.0f, 0.0f}, {1.0f, 1.0f}, {0.5f, 0.5f}, {0, 0}, {0, 0});
    // Closed before the fade is added, so that opening it later starts the fade at a known frame.
    screen->SetActive(false);
    screen->AddComponent<ScreenFade>();
    int clicks = 0;
    MakeButton("Close", {640, 360}, {200, 60}, clicks, screen);
    Frames(1);

    screen->SetActive(true);
    Frames(1, 1.0f / 60.0f);
    frontEnd->QueueClick({640, 360});
    Frames(2, 1.0f / 60.0f);
    // The click counted after three frames, 0.05 s into a fade that is still running, as the next
    // two checks confirm.
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(ScreenFade::Running(), 1);
    EXPECT_LT(frontEnd->LastRenderList().ui.back().quad.tint.a, 1.0f);

    Frames(8, 1.0f / 60.0f);  // 0.183 s in all
    EXPECT_EQ(ScreenFade::Running(), 0);
    // Exactly 1, so a finished fade leaves no trace in the colour.
    EXPECT_EQ(frontEnd->LastRenderList().ui.back().quad.tint.a, 1.0f);

    screen->SetActive(false);  // closes at once, and fades in again next time
    screen->SetActive(true);
    // Counted straight away, before another frame has run.
    EXPECT_EQ(ScreenFade::Running(), 1);
}

// A closing screen is gone at once: the shown draws and the taps reach
// what lies beneath from the next frame. Only its picture lingers for the
// fade, as the renderer paints it in its old place with falling alpha.
TEST_F(UiTest, AClosedScreenFadesOutAsAPictureWhileTapsReachWhatIsBeneath) {
    int beneathClicks = 0;
    MakeButton("Beneath", {640, 360}, {200, 60}, beneathClicks);
    // Created between the two outer buttons, so its content is painted above Beneath and below
    // Top. The screen and the popup have no graphic of their own; the three draws are the three
    // buttons.
    GameObject* screen = Widget("Screen", canvas, {0.0f, 0.0f}, {1.0f, 1.0f}, {0.5f, 0.5f}, {0, 0}, {0, 0});
    screen->AddComponent<ScreenFade>();
    GameObject* popup = Widget("Popup", screen, {0.0f, 0.0f}, {1.0f, 1.0f}, {0.5f, 0.5f}, {0, 0}, {0, 0});
    popup->AddComponent<ScreenFade>();  // closes with the screen: faded once, not twice
    int screenClicks = 0;
    MakeButton("Close", {640, 360}, {200, 60}, screenClicks, popup);
    int topClicks = 0;
    MakeButton("Top", {100, 100}, {50, 50}, topClicks);  // drawn over the screen, stays
    // Twelve frames are 0.2 s, which lets the opening fades finish before the closing one is
    // measured.
    Frames(12, 1.0f / 60.0f);
    ASSERT_EQ(ScreenFade::Running(), 0);
    ASSERT_EQ(frontEnd->LastRenderList().ui.size(), 3u);

    screen->SetActive(false);
    std::vector<float> alphas;
    for (int frame = 0; frame < 12; ++frame) {
        Frames(1, 1.0f / 60.0f);
        if (frame == 0) {
            // The tap lands on the spot that both Beneath and the closed screen's button cover;
            // the counters after the loop tell which one took it.
            frontEnd->QueueClick({640, 360});  // a tap on the first frame drawn without the screen
        }
        const RenderList& list = frontEnd->LastRenderList();
        ASSERT_EQ(list.ui.size(), 2u) << "only what is shown";
        // The picture is gone once its fade ends, and the number of alphas collected until then
        // measures how long it lasted.
        if (list.fadingOut.empty()) {
            break;
        }
        ASSERT_EQ(list.fadingOut.size(), 1u);
        // An index into the shown draws: the picture goes in ahead of entry 1, which is Top.
        EXPECT_EQ(list.fadingOut[0].before, 1u) << "between the button beneath and the one on top";
        ASSERT_EQ(list.fadingOut[0].draws.size(), 1u);
        alphas.push_back(list.fadingOut[0].draws[0].quad.tint.a);
        std::vector<UiDraw> scratch;
        // What gets painted is the two shown draws plus the fading one, put together without
        // touching the list itself.
        EXPECT_EQ(PaintedUi(list, scratch).size(), 3u);
        EXPECT_EQ(ScreenFade::Running(), 1);
    }
    EXPECT_EQ(beneathClicks, 1);
    EXPECT_EQ(screenClicks, 0);
    // Seven frames are about 0.117 s and nine are 0.15 s, which bounds the fade from both sides.
    ASSERT_GE(alphas.size(), 7u) << "about 0.12 s of frames";
    EXPECT_LE(alphas.size(), 9u) << "0.15 s at most";
    EXPECT_LT(alphas.front(), 1.0f);
    // Read backwards the values must not decrease, which means that forwards they do not rise.
    EXPECT_TRUE(std::is_sorted(alphas.rbegin(), alphas.rend())) << "the alpha only falls";
    EXPECT_EQ(ScreenFade::Running(), 0);

    screen->SetActive(true);  // opened again while its old picture fades: only the screen is drawn
    Frames(1, 1.0f / 60.0f);
    screen->SetActive(false);
    Frames(1, 1.0f / 60.0f);
    screen->SetActive(true);
    Frames(1, 1.0f / 60.0f);
    // Reopening has to discard the old picture, or the screen would be painted twice, once live
    // and once fading.
    EXPECT_TRUE(frontEnd->LastRenderList().fadingOut.empty());
}

}  // namespace
}  // namespace engine::testing
