// The chat in the whole game scene: sending from the chat screen, the
// cooldown's warning, blank messages, names shown as typed, the chat bar and
// the author's player card.

#include <cmath>

#include "flow/chat/ChatMessageSlot.h"
#include "tests/app/GameSceneFixture.h"

namespace {

using app_testing::GameSceneTest;

class ChatGameTest : public GameSceneTest {
protected:
    void OpenChatAs(const std::string& name) {
        ASSERT_TRUE(ArriveOnShipNamed(name));
        ASSERT_TRUE(Press("GameController.OpenCloseChat"));
        ASSERT_TRUE(Shown("Type a message"));
    }
    // Types into the message field and presses Enter.
    void Send(const std::string& text) {
        ASSERT_TRUE(TapAndType("Type a message", text));
        engine::InputFrame enter;
        enter.submit = true;
        frontEnd->QueueInput(enter);
        engine->RunFrame(1.0f / 60.0f);
    }
    std::size_t StoredMessages() {
        auto* backend = dynamic_cast<online::embedded::EmbeddedBackend*>(embedded.get());
        backend->Flush();
        auto chat = backend->Core().Db().Read(services::Caller::Operator(), "chat/messages");
        return chat ? chat->ChildrenCount() : 0;
    }
    void RunSeconds(float seconds) {
        const long frames = std::lround(seconds * 60.0f);
        for (long frame = 0; frame < frames; ++frame) {
            engine->RunFrame(1.0f / 60.0f);
        }
    }
};

TEST_F(ChatGameTest, ASecondMessageWithinTheCooldownIsRefusedWithTheSecondsLeft) {
    OpenChatAs("Vega");
    Send("   ");
    EXPECT_EQ(Game()->Chat().Cooldown(), 0.0f) << "white space alone sends nothing and starts no cooldown";
    Send("hello");
    ASSERT_TRUE(RunUntil([&] { return StoredMessages() == 1; }, 5.0f));
    const float sentAt = 5.0f - Game()->Chat().Cooldown();
    RunSeconds(2.3f - sentAt);
    Send("again");
    EXPECT_TRUE(Shown("Warning"));
    EXPECT_TRUE(Shown("You'll be able to send next message 3 seconds later"));
    EXPECT_EQ(StoredMessages(), 1u);
    // The cooldown runs in real time, also while the game is paused.
    ASSERT_TRUE(Press("GameController.HideInfoPopup"));
    engine::Time::SetTimeScale(0.0f);
    RunSeconds(3.0f);
    engine::Time::SetTimeScale(1.0f);
    EXPECT_LE(Game()->Chat().Cooldown(), 0.0f);
}

TEST_F(ChatGameTest, TagsInANameShowLiterallyAndTheAuthorButtonOpensTheCard) {
    OpenChatAs("<color=red>Ann");
    Send("hi <color=#123456>all</color>");
    ASSERT_TRUE(RunUntil([&] { return StoredMessages() == 1; }, 5.0f));
    RunSeconds(0.2f);
    // Shown texts are compared without tags: the typed tags are still there.
    EXPECT_TRUE(Shown("[<color=red>Ann]: hi <color=#123456>all</color>"));
    ChatMessageSlot* bar = Game()->Chat().m_lastChatMessageLabel.Get();
    ASSERT_NE(bar, nullptr);
    ASSERT_TRUE(bar->Message());
    EXPECT_EQ(bar->Message()->messageText, "hi <color=#123456>all</color>") << "the chat bar shows the newest message";
    ASSERT_TRUE(Press("ChatMessageSlot.ShowAuthorInfo"));
    ASSERT_TRUE(RunUntilShown("COMMANDER", 5.0f));
    EXPECT_TRUE(Shown("1000"));
    ASSERT_TRUE(Press("GameController.ClosePlayerInfo"));
    EXPECT_FALSE(Shown("COMMANDER"));
}

}  // namespace
