// A chat row: its text with the author in green and typed tags kept literal,
// and the author button fitted over the name.

#include <gtest/gtest.h>

#include "flow/chat/ChatMessageSlot.h"
#include "platform/engine/ColorUtil.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/ui/Layout.h"
#include "platform/engine/ui/RectTransform.h"
#include "tests/platform/engine/EngineFixture.h"

namespace {

// One chat row built by hand: the text and the slot sit on the row, the author button on a child.
// The pointers are borrowed from the scene's objects.
class ChatMessageSlotTest : public engine::testing::EngineTest {
protected:
    void SetUp() override {
        // The base fixture goes first, as the row is created in its scene.
        EngineTest::SetUp();
        engine::GameObject* row = GetScene().CreateObject("Row");
        text = row->AddComponent<engine::Text>();
        slot = row->AddComponent<ChatMessageSlot>();
        engine::GameObject* button = GetScene().CreateObject("AuthorButton", row);
        rect = button->AddComponent<engine::RectTransform>();
        authorButton = button->AddComponent<engine::Button>();
        // Set here because no scene or prefab fills the field in this test.
        slot->m_buttonTransform = button;
    }
    engine::Text* text = nullptr;
    ChatMessageSlot* slot = nullptr;
    engine::RectTransform* rect = nullptr;
    engine::Button* authorButton = nullptr;
};

TEST_F(ChatMessageSlotTest, TheAuthorButtonSpansTheNameAndOpensCardsOnlyWhereAsked) {
    struct Case {
        const char* author;
        const char* authorID;
        bool interactable;
        float scale;
        bool expectInteractable;
    };
    // The scale is a tenth of the character count, so 15 letters give 1.5. The accented name has 7
    // characters but 11 bytes in UTF-8; counting bytes would give 1.1. One slot serves all cases
    // in turn, so a button switched off by one message has to come back on for the next.
    const std::vector<Case> cases = {
        {"FifteenLetters!", "uid-1", true, 1.5f, true},
        {"Ten Chars!", "uid-1", true, 1.0f, true},
        {"Vega", "", true, 0.4f, false},         // no author id: nothing to open
        {"Vega", "uid-1", false, 0.4f, false},   // the chat bar
        {"Ünïcødé", "uid-1", true, 0.7f, true},  // characters, not bytes
    };
    for (const Case& c : cases) {
        slot->SetMessage(ChatMessage{c.authorID, c.author, "hi"}, c.interactable);
        EXPECT_FLOAT_EQ(slot->m_buttonTransform->GetTransform().LocalScale().x, c.scale) << c.author;
        // The offset follows the scale: 1.5 puts the button at 192, 0.4 at 51.2.
        EXPECT_FLOAT_EQ(rect->anchoredPosition.x, c.scale * 128.0f) << c.author;
        EXPECT_FLOAT_EQ(rect->anchoredPosition.y, 0.0f) << c.author;
        EXPECT_EQ(authorButton->interactable, c.expectInteractable) << c.author;
    }
    slot->SetMessage(std::nullopt, false);
    EXPECT_EQ(text->text, "") << "no message: an empty slot";
}

TEST_F(ChatMessageSlotTest, OnlyTheNameIsGreenWhateverThePlayersTyped) {
    const ChatMessage message{"uid-1", "<color=#ff0000>Red", "</color><b>loud</b></noparse>"};
    slot->SetMessage(message, true);
    EXPECT_EQ(text->text, ChatMessageSlot::MessageText(message));
    // Splits the text the way coloured text is read, with white as the base colour. A typed tag
    // that took effect would vanish from the runs or move text to the wrong colour.
    const std::vector<engine::TextRun> runs = engine::ParseColorTags(text->text, engine::Color{1, 1, 1, 1});
    std::string green;
    std::string rest;
    for (const engine::TextRun& run : runs) {
        (run.color == engine::Color{0, 1, 0, 1} ? green : rest) += run.text;
    }
    EXPECT_EQ(green, "<color=#ff0000>Red");
    // The brackets around the name are not green, so they close up here once the name is taken
    // out.
    EXPECT_EQ(rest, "[]: </color><b>loud</b></noparse>");
}

TEST_F(ChatMessageSlotTest, ARowOfTheListGrowsWithTheLinesOfItsMessage) {
    engine::GameObject& row = slot->GetGameObject();
    auto* element = row.AddComponent<engine::LayoutElement>();
    row.AddComponent<engine::RectTransform>()->sizeDelta = {900.0f, 40.0f};
    text->fontSize = 22;
    slot->SetMessage(ChatMessage{"uid-1", "Vega", "hold the line"}, true);
    // With the author in front this is 21 characters, about 277 units, well inside one line.
    EXPECT_FLOAT_EQ(element->preferredHeight, ChatMessageSlot::OneLineRowHeight);
    // 200 characters at the headless measure's 13.2 units each take three or
    // four lines of 900.
    slot->SetMessage(ChatMessage{"uid-1", "Vega", std::string(200, 'x')}, true);
    // 26.4 is the height of one line at font size 22, so three lines need 79.2 plus the padding.
    EXPECT_GE(element->preferredHeight, 3.0f * 26.4f + ChatMessageSlot::RowPadding);
    text->wrap = false;  // the chat bar: one line, clipped
    // Put back to a known value, so that any change made by the next message would show.
    element->preferredHeight = 40.0f;
    slot->SetMessage(ChatMessage{"uid-1", "Vega", std::string(200, 'x')}, true);
    EXPECT_FLOAT_EQ(element->preferredHeight, 40.0f);
}

}  // namespace
