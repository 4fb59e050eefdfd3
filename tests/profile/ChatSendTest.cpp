// Sending to the global chat on the real embedded services.

#include <gtest/gtest.h>
#include "services/ChatGuard.h"

#include "tests/profile/ProfileFixture.h"

namespace profile_testing {
namespace {

class ChatSendTest : public ProfileTest {
protected:
    PlayerProfile* Chatter(const std::string& name, std::shared_ptr<online::Backend> device = nullptr) {
        PlayerProfile* profile = MakeProfile(std::move(device));
        SignUp(*profile, name);
        Load(*profile);
        profile->SetUserName(name);
        Settle();
        return profile;
    }
    std::vector<std::string> StoredTexts() {
        FlushAll();
        std::vector<std::string> texts;
        auto chat = backend->Core().Db().Read(services::Caller::Operator(), "chat/messages");
        for (const services::Snapshot& message : chat->Children()) {
            texts.push_back(std::get<std::string>(*message.Child("messageText").Value()));
        }
        return texts;
    }
    static std::string Messages(int count) {
        std::string json = R"({"messages":[)";
        for (int i = 0; i < count; ++i) {
            json += (i ? "," : "") + std::string(R"({"authorID":"old","messageAuthor":"Old","messageText":"m)") +
                    std::to_string(i) + "\"}";
        }
        return json + "]}";
    }
};

TEST_F(ChatSendTest, TheChatKeepsTheNewest21) {
    struct Case {
        int stored;
        std::size_t after;
        const char* oldest;
    };
    const std::vector<Case> cases = {{20, 21, "m0"}, {21, 21, "m1"}, {0, 1, "hello"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        if (&c != &cases.front()) {  // each case on fresh services
            TearDown();
            SetUp();
        }
        PlayerProfile* me = Chatter("Vega");
        if (c.stored > 0) {
            OperatorWrite("chat", Messages(c.stored));
        }
        Settle();
        me->SendChatMessage("hello");
        ASSERT_TRUE(WaitFor([&] { return StoredTexts().size() == c.after && StoredTexts().back() == "hello"; }));
        EXPECT_EQ(StoredTexts().front(), c.oldest);
    }
}

TEST_F(ChatSendTest, TwoSendersRacingLoseNoMessage) {
    PlayerProfile* first = Chatter("First");
    PlayerProfile* second = Chatter("Second", SecondDevice("device-B"));
    OperatorWrite("chat", Messages(21));
    Settle();
    // Both send from the same copy of the chat before either sees the other's.
    first->SendChatMessage("from first");
    second->SendChatMessage("from second");
    // The services take one message per account in each cooldown.
    ASSERT_TRUE(WaitFor([&] {
        const std::vector<std::string> texts = StoredTexts();
        return std::count(texts.begin(), texts.end(), "from first") == 1;
    }));
    clock->Advance(services::ChatCooldownMs);
    first->SendChatMessage("first again");
    ASSERT_TRUE(WaitFor([&] { return StoredTexts().size() == 21 && StoredTexts().front() == "m3"; }));
    const std::vector<std::string> texts = StoredTexts();
    const std::vector<std::string> newest(texts.end() - 3, texts.end());
    EXPECT_EQ(std::count(newest.begin(), newest.end(), "from first"), 1);
    EXPECT_EQ(std::count(newest.begin(), newest.end(), "from second"), 1);
    EXPECT_EQ(std::count(newest.begin(), newest.end(), "first again"), 1);
    // Each game shows the stored chat once the watch has delivered it (a
    // sender shows its own message at once, so the count alone comes early).
    const auto showsStored = [&](const PlayerProfile& profile) {
        return profile.ChatMessages().size() == 21 && profile.ChatMessages().back().messageText == texts.back();
    };
    EXPECT_TRUE(WaitFor([&] { return showsStored(*first) && showsStored(*second); }));
}

}  // namespace
}  // namespace profile_testing
