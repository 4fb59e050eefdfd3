/*
 * Drives the database through its access rules as an operator, as two signed-up accounts and as a
 * signed-out caller. The fixture stores a balance record and two user nodes as operator, then the
 * tests write as players and compare both the returned code and the stored JSON, so a refusal that
 * still changed something would show. PermissionDenied stands for a caller who may not write
 * there, ValidationFailed for data that breaks the form or value rules. A last test needs no
 * database and feeds broken rule text straight to the parser.
 */
#include <string>
#include <vector>

#include "services/Rules.h"
#include "tests/services/ServiceFixture.h"

namespace services::testing {
namespace {

// Stored starting data is written with this caller, because the rules under test would refuse much
// of it from a player, such as the balance record or another account's node.
const Caller Admin = Caller::Operator();

// The arguments are pasted into the JSON without escaping, so a quote or backslash in any of them
// would break the document and the test would fail for the wrong reason.
std::string Message(const std::string& author, const std::string& text, const std::string& authorName = "Pilot") {
    return R"({"authorID":")" + author + R"(","messageAuthor":")" + authorName + R"(","messageText":")" + text +
           R"("})";
}

// Joins ready-made JSON objects in the given order, which matters because the last one counts as
// the newest message. An empty list gives {"messages":[]}.
std::string Chat(const std::vector<std::string>& messages) {
    std::string json = R"({"messages":[)";
    for (std::size_t i = 0; i < messages.size(); ++i) {
        json += (i ? "," : "") + messages[i];
    }
    return json + "]}";
}

class AccessRulesTest : public ServiceTest {
protected:
    // The account "me" gets a username but no arenaRating, so its first rating write meets an
    // empty place and is measured against initArenaRating, 1000. The usernames matter too: a chat
    // message has to carry the writer's stored one.
    void SetUp() override {
        ServiceTest::SetUp();
        m_me = SignUp("me");
        m_other = SignUp("other");
        ASSERT_TRUE(Db().SetJson(Admin, "balance", R"({"initArenaRating":1000})"));
        ASSERT_TRUE(Db().SetJson(Admin, "users/" + m_other.Uid(), R"({"username":"Other","arenaRating":1000})"));
        ASSERT_TRUE(Db().SetJson(Admin, "users/" + m_me.Uid(), R"({"username":"Me"})"));
    }
    std::string Other(const std::string& key) { return "users/" + m_other.Uid() + "/" + key; }
    std::string Mine(const std::string& key) { return "users/" + m_me.Uid() + "/" + key; }

    // Anonymous is only a starting value; SetUp replaces both callers with signed-up accounts
    // before a test body runs.
    Caller m_me = Caller::Anonymous();
    Caller m_other = Caller::Anonymous();
};

// Order matters here: the accepted writes come first and leave the own rating stored at 1000,
// which the refused cases then try to change.
TEST_F(AccessRulesTest, AccountsWriteTheirOwnNodeButChangeNoRating) {
    EXPECT_TRUE(Db().SetJson(m_me, "users/" + m_me.Uid(), R"({"username":"Me","currency":5})"));
    EXPECT_TRUE(Db().Read(m_me, "users")) << "every account reads users";
    EXPECT_TRUE(Db().SetJson(m_me, Mine("arenaRating"), "1000")) << "a new account starts at the initial rating";
    EXPECT_TRUE(Db().SetJson(m_me, Mine("arenaRating"), "1000")) << "saving the stored rating again";

    struct Case {
        const char* name;
        Caller caller;
        std::string path;
        std::string json;
        ErrorCode code;
    };
    // The expected code tells two refusals apart. Paths outside the caller's own node give
    // PermissionDenied whatever the value, while the own node is writable and fails on the value,
    // so 5000 gives ValidationFailed both as a single field and inside a whole-node save.
    const std::vector<Case> refused = {
        {"another account's name", m_me, Other("username"), R"("Hacked")", ErrorCode::PermissionDenied},
        {"another account's whole node", m_me, "users/" + m_other.Uid(), R"({"arenaRating":5})",
         ErrorCode::PermissionDenied},
        {"lowering another's rating", m_me, Other("arenaRating"), "0", ErrorCode::PermissionDenied},
        {"raising another's rating", m_me, Other("arenaRating"), "1015", ErrorCode::PermissionDenied},
        {"deleting another's rating", m_me, Other("arenaRating"), "null", ErrorCode::PermissionDenied},
        {"raising the own rating", m_me, Mine("arenaRating"), "5000", ErrorCode::ValidationFailed},
        {"the own rating inside a whole-node save", m_me, "users/" + m_me.Uid(), R"({"arenaRating":5000})",
         ErrorCode::ValidationFailed},
        {"own rating as text", m_me, Mine("arenaRating"), R"("1000")", ErrorCode::ValidationFailed},
        {"signed out", Caller::Anonymous(), Other("arenaRating"), "5", ErrorCode::PermissionDenied},
        {"signed out, own-looking path", Caller::Anonymous(), "users/" + m_me.Uid(), "{}", ErrorCode::PermissionDenied},
        {"the root", m_me, "", R"({"users":{}})", ErrorCode::PermissionDenied},
        {"an unknown top node", m_me, "secrets", "1", ErrorCode::PermissionDenied},
        {"the arena's bookkeeping", m_me, "arena/offers/" + m_me.Uid(), R"({"x":1})", ErrorCode::PermissionDenied},
    };
    for (const Case& c : refused) {
        Status status = Db().SetJson(c.caller, c.path, c.json);
        EXPECT_EQ(status.Code(), c.code) << c.name << ": " << status.Message();
    }
    // The keys come back sorted, arenaRating before username, although the fixture wrote them the
    // other way round. The expected text must follow the sorted order.
    EXPECT_EQ(JsonAt("users/" + m_other.Uid()), R"({"arenaRating":1000,"username":"Other"})");
    EXPECT_EQ(JsonAt(Mine("arenaRating")), "1000");
    EXPECT_EQ(Db().Read(Caller::Anonymous(), "users").Code(), ErrorCode::PermissionDenied);
    EXPECT_EQ(Db().Read(m_me, "arena").Code(), ErrorCode::PermissionDenied);
}

TEST_F(AccessRulesTest, ChatTakesOnlyTheChatFormWrittenByItsNewestAuthor) {
    const std::string mine = Message(m_me.Uid(), "hello", "Me");
    ASSERT_TRUE(Db().SetJson(Admin, "chat", Chat({Message(m_other.Uid(), "first", "Other")})));
    // An accepted append repeats the stored messages unchanged and puts the writer's own at the
    // end; the whole chat is sent, not just the new message.
    ASSERT_TRUE(Db().SetJson(m_me, "chat", Chat({Message(m_other.Uid(), "first", "Other"), mine})));
    ASSERT_TRUE(Db().Read(m_other, "chat"));
    const std::string before = JsonAt("chat");

    // The last of the 22 entries is the writer's own, so the newest-author rule is met and the
    // count is what breaks the form. A chat of 21 is accepted in the next test.
    std::vector<std::string> tooMany(22, Message(m_other.Uid(), "old"));
    tooMany.back() = mine;
    struct Case {
        const char* name;
        Caller caller;
        std::string json;
        ErrorCode code;
    };
    // Several of these chats also leave out the two stored messages, which is a reason for refusal
    // by itself. Expecting ValidationFailed pins that a signed-in writer is told about the broken
    // form.
    const std::vector<Case> refused = {
        {"22 messages", m_me, Chat(tooMany), ErrorCode::ValidationFailed},
        {"text of 501 bytes", m_me, Chat({Message(m_me.Uid(), std::string(501, 'x'))}), ErrorCode::ValidationFailed},
        {"author name of 65 bytes", m_me, Chat({Message(m_me.Uid(), "hi", std::string(65, 'n'))}),
         ErrorCode::ValidationFailed},
        {"message without text", m_me, R"({"messages":[{"authorID":")" + m_me.Uid() + R"(","messageAuthor":"A"}]})",
         ErrorCode::ValidationFailed},
        {"unknown message key", m_me,
         R"({"messages":[{"authorID":")" + m_me.Uid() + R"(","messageAuthor":"A","messageText":"x","admin":true}]})",
         ErrorCode::ValidationFailed},
        {"unknown chat key", m_me, R"({"messages":[)" + mine + R"(],"pinned":1})", ErrorCode::ValidationFailed},
        {"text that is a number", m_me,
         R"({"messages":[{"authorID":")" + m_me.Uid() + R"(","messageAuthor":"A","messageText":5}]})",
         ErrorCode::ValidationFailed},
        {"newest message in another's name", m_me, Chat({mine, Message(m_other.Uid(), "forged")}),
         ErrorCode::ValidationFailed},
        {"not a chat at all", m_me, R"("spam")", ErrorCode::ValidationFailed},
        {"signed out", Caller::Anonymous(), Chat({Message("", "anon")}), ErrorCode::PermissionDenied},
    };
    for (const Case& c : refused) {
        Status status = Db().SetJson(c.caller, "chat", c.json);
        EXPECT_EQ(status.Code(), c.code) << c.name << ": " << status.Message();
    }
    // A write below the chat is checked against the rules of the nodes above it too.
    EXPECT_EQ(Db().SetJson(m_me, "chat/messages/21", Message(m_me.Uid(), "22nd")).Code(), ErrorCode::ValidationFailed);
    // Checked once after the loop, so a failure here says that some refused write got through but
    // not which one.
    EXPECT_EQ(JsonAt("chat"), before);
    EXPECT_EQ(Db().Read(Caller::Anonymous(), "chat").Code(), ErrorCode::PermissionDenied);
}

// Where the previous test looks at the form of a chat, this one compares the new chat with the
// stored one: a writer may add one message of their own and, when the chat is full, lose only the
// oldest.
TEST_F(AccessRulesTest, ChatWritesKeepEveryMessageAndAddOnlyTheWritersOwn) {
    std::vector<std::string> full;
    for (int i = 0; i < 21; ++i) {
        full.push_back(Message(m_other.Uid(), "old " + std::to_string(i), "Other"));
    }
    ASSERT_TRUE(Db().SetJson(Admin, "chat", Chat(full))) << "operators write any chat";
    const std::string mine = Message(m_me.Uid(), "hello", "Me");
    // Leaves out "old 0" and adds one message, so the chat stays at 21 entries: 20 old ones and
    // the new one.
    std::vector<std::string> appended(full.begin() + 1, full.end());
    appended.push_back(mine);
    ASSERT_TRUE(Db().SetJson(m_me, "chat", Chat(appended))) << "a full chat drops its oldest message";
    const std::string before = JsonAt("chat");

    // The newest entry is the writer's own and the count is still 21, so the form is fine; what
    // must be caught is the changed text under the other account's ID.
    std::vector<std::string> rewritten = appended;
    rewritten[0] = Message(m_other.Uid(), "rewritten", "Other");
    rewritten.back() = Message(m_me.Uid(), "again", "Me");
    // Builds a chat with the right length but the wrong loss. Dropping the first entry leaves 20,
    // erasing index 5 removes "old 7" and leaves 19, putting the first entry back gives 20, and
    // the new message makes 21.
    std::vector<std::string> middleDropped(appended.begin() + 1, appended.end());
    middleDropped.erase(middleDropped.begin() + 5);
    middleDropped.insert(middleDropped.begin(), appended[0]);
    middleDropped.push_back(Message(m_me.Uid(), "again", "Me"));
    // Drops the two oldest and adds two, again 21 entries, so counting alone would not reveal the
    // second new message.
    std::vector<std::string> twoAdded(appended.begin() + 2, appended.end());
    twoAdded.push_back(Message(m_me.Uid(), "one", "Me"));
    twoAdded.push_back(Message(m_me.Uid(), "two", "Me"));
    // The author ID is truly the writer's, only the display name differs from the stored username
    // "Me".
    std::vector<std::string> underOtherName(appended.begin() + 1, appended.end());
    underOtherName.push_back(Message(m_me.Uid(), "trust me", "Other"));
    struct Case {
        const char* name;
        std::string path;
        std::string json;
    };
    const std::vector<Case> refused = {
        {"rewriting another's message", "chat", Chat(rewritten)},
        {"dropping a message from the middle", "chat", Chat(middleDropped)},
        {"wiping the chat for one's own message", "chat", Chat({Message(m_me.Uid(), "mine alone", "Me")})},
        {"adding two messages", "chat", Chat(twoAdded)},
        {"posting under another's display name", "chat", Chat(underOtherName)},
        {"removing the chat", "chat", "null"},
        {"changing one message's text in place", "chat/messages/0/messageText", R"("edited")"},
    };
    // The stored chat is compared after each write, because these cases build on the same starting
    // chat and one accepted write would spoil those after it. The exact code is left open here.
    for (const Case& c : refused) {
        Status status = Db().SetJson(m_me, c.path, c.json);
        EXPECT_FALSE(status.IsOk()) << c.name;
        EXPECT_EQ(JsonAt("chat"), before) << c.name;
    }
    // A conditional write is held to the same rule.
    auto forged = Db().CompareAndSet(m_me, "chat", before, Chat(rewritten));
    // The expected value passed in is the current chat, so the comparison itself holds and the
    // refusal has to come from the rule.
    EXPECT_EQ(forged.Code(), ErrorCode::PermissionDenied);
}

TEST_F(AccessRulesTest, BalanceAndDailyRewardsAreReadByAllAndWrittenByOperators) {
    // The keys are in sorted order, so the text read back at the end can be compared with this
    // string directly.
    const std::string balance = R"({"initArenaRating":1000,"upgradeCostMod":1.5})";
    EXPECT_EQ(Db().SetJson(m_me, "balance", balance).Code(), ErrorCode::PermissionDenied);
    // Writes a single field below the record through the typed call, so the refusal is shown to
    // cover deeper paths and not only JSON saves of the whole node.
    EXPECT_EQ(Db().SetValue(m_me, "balance/initArenaRating", PlainValue(std::int64_t{99999})).Code(),
              ErrorCode::PermissionDenied);
    EXPECT_EQ(Db().SetJson(m_me, "dailyRewards", R"({"items":[{"itemID":1000,"amount":5}]})").Code(),
              ErrorCode::PermissionDenied);
    // The same text a player was refused is accepted here, which shows that the caller and not the
    // content decided.
    EXPECT_TRUE(Db().SetJson(Admin, "balance", balance));
    EXPECT_TRUE(Db().SetJson(Admin, "dailyRewards", R"({"items":[{"itemID":1000,"amount":5}]})"));
    // Operators are held to the record's form as well.
    EXPECT_EQ(Db().SetJson(Admin, "balance", R"({"initArenaRating":"high"})").Code(), ErrorCode::ValidationFailed);
    EXPECT_EQ(Db().SetJson(Admin, "balance", R"({"typo":1})").Code(), ErrorCode::ValidationFailed);
    // Also proves that the two malformed operator writes just before left the record as it was.
    EXPECT_EQ(Db().Read(Caller::Anonymous(), "balance")->JsonText(), balance);
    EXPECT_TRUE(Db().Read(Caller::Anonymous(), "dailyRewards")->Exists());
}

// The parser has to name the path of the broken entry, since a bare failure would be hard to trace
// in a large rule file. With two wildcard children side by side, the place reported is the second
// one, rules/$y.
TEST(RuleSetTest, BrokenRuleFilesAreRefusedWithTheirPlace) {
    struct Case {
        const char* json;
        const char* where;
    };
    const std::vector<Case> cases = {
        {R"({"rules":{"a":{".read":"auth.uid =="}}})", "rules/a/.read"},
        {R"({"rules":{"a":{".write":"unknownName"}}})", "rules/a/.write"},
        {R"({"rules":{"a":{".read":5}}})", "rules/a/.read"},
        {R"({"rules":{"$x":{".indexOn":["k"]}}})", "rules/$x/.indexOn"},
        {R"({"rules":{"$x":{},"$y":{}}})", "rules/$y"},
        {R"({"nothing":1})", "rules"},
    };
    for (const Case& c : cases) {
        auto rules = RuleSet::Parse(c.json);
        // Must stop the test on success, as the error message read next only makes sense for a
        // failed parse.
        ASSERT_FALSE(rules) << c.json;
        EXPECT_NE(rules.Message().find(c.where), std::string::npos) << rules.Message();
    }
}

}  // namespace
}  // namespace services::testing
