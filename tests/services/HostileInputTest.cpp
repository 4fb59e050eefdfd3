// Inputs an attacker or a careless client can send: each ends in a clear
// refusal, and the stored data and other players' requests are unharmed.
#include <string>
#include <vector>

#include "services/PasswordPolicy.h"
#include "services/RuleExpression.h"
#include "services/Rules.h"
#include "tests/services/ServiceFixture.h"

namespace services::testing {
namespace {

using HostileInputTest = ServiceTest;
using Values = std::vector<std::string>;
const Caller Admin = Caller::Operator();

// The cases sit in pairs on both sides of each limit. C1 BF would decode to U+007F, which fits in
// one byte, and E0 9F BF to U+07FF, which fits in two, so both are overlong. ED 9F BF is U+D7FF,
// the last value before the surrogates, and EE 80 80 is U+E000, the first one after them.
TEST(Utf8Test, OnlyShortestFormsOfScalarValuesAreValid) {
    struct Case {
        const char* name;
        std::string text;
        bool valid;
    };
    const std::vector<Case> cases = {
        {"ASCII", "plain", true},
        {"two bytes, lowest", "\xC2\x80", true},
        {"overlong two bytes", "\xC1\xBF", false},
        {"three bytes, lowest", "\xE0\xA0\x80", true},
        {"overlong three bytes", "\xE0\x9F\xBF", false},
        {"last before the surrogates", "\xED\x9F\xBF", true},
        {"high surrogate", "\xED\xA0\x80", false},
        {"low surrogate", "\xED\xBF\xBF", false},
        {"first after the surrogates", "\xEE\x80\x80", true},
        {"four bytes, lowest", "\xF0\x90\x80\x80", true},
        {"overlong four bytes", "\xF0\x8F\xBF\xBF", false},
        {"U+10FFFF", "\xF4\x8F\xBF\xBF", true},
        {"above U+10FFFF", "\xF4\x90\x80\x80", false},
        {"lead byte F5", "\xF5\x80\x80\x80", false},
        {"lone continuation", "a\x80", false},
        {"cut short at the end", "a\xE2\x82", false},
        {"continuation missing inside", "\xE2\x28\xA1", false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(IsValidUtf8(c.text), c.valid) << c.name;
    }
}

TEST_F(HostileInputTest, InvalidTextIsRefusedAtTheWriteAndWatchersStayConnected) {
    const Caller writer = SignUp("writer");
    const Caller watcher = SignUp("watcher");
    const std::string own = "users/" + writer.Uid();
    ASSERT_TRUE(Db().SetJson(writer, own, R"({"username":"Vega"})"));
    Recorder recorder;
    // Another account watches the name, a key every account may read.
    auto watch = Db().Watch(watcher, own + "/username", recorder.Callback());
    ASSERT_TRUE(watch) << watch.Message();

    // A surrogate, an overlong slash and a value above U+10FFFF. Each is tried once as a value and
    // once as a key in the path, since both end up in stored text.
    for (const std::string bad : {"\xED\xA0\x80", "\xC0\xAF", "\xF4\x90\x80\x80"}) {
        EXPECT_EQ(Db().SetValue(writer, own + "/username", PlainValue(bad)).Code(), ErrorCode::InvalidArgument);
        EXPECT_EQ(Db().SetValue(writer, std::string(own).append("/").append(bad), PlainValue(std::int64_t{1})).Code(),
                  ErrorCode::InvalidArgument);
    }
    ASSERT_TRUE(Db().SetValue(writer, own + "/username", PlainValue(std::string("Vega II"))));
    // Deliveries arrive separately from the write, so the recorder is read only after they are
    // done.
    Db().WaitForDeliveries();
    // The first entry is the value present when the watch began, the second the one valid write. A
    // refused write that still reached the watcher would show up as an extra entry.
    EXPECT_EQ(recorder.Values(), (Values{R"("Vega")", R"("Vega II")"}));
    EXPECT_EQ(JsonAt(own), R"({"username":"Vega II"})");
    // The callback points into the local recorder, so the watch has to end before the recorder
    // goes out of scope.
    Db().Unwatch(watch.Value());
}

TEST_F(HostileInputTest, CompareAndSetLimitsTheExpectedValueLikeTheNewOne) {
    ASSERT_TRUE(Db().SetValue(Admin, "counter", PlainValue(std::int64_t{1})));
    // The two quotes bring the text to DefaultMaxWriteBytes + 2 bytes, just over the limit.
    const std::string big = "\"" + std::string(DefaultMaxWriteBytes, 'x') + "\"";
    EXPECT_EQ(Db().CompareAndSet(Admin, "counter", big, "2").Code(), ErrorCode::LimitExceeded);
    // The expected value 1 matches what is stored, so only the size of the new value can cause
    // this refusal.
    EXPECT_EQ(Db().CompareAndSet(Admin, "counter", "1", big).Code(), ErrorCode::LimitExceeded);
    EXPECT_EQ(JsonAt("counter"), "1");
}

TEST_F(HostileInputTest, AWriteOfTooManyValuesIsRefusedWhole) {
    constexpr std::size_t Limit = 1000;
    ServiceOptions options = TestOptions(m_folder, m_clock, m_database.Url());
    // This core gets a file of its own because the fixture's core still has services.db open.
    options.file = m_folder.File("small-writes.db");
    options.maxWriteLeaves = Limit;
    auto core = ServiceCore::Open(options);
    ASSERT_TRUE(core) << core.Message();
    Database& db = core.Value()->Db();
    // Builds a JSON array of ones: array(3) gives [1,1,1]. Each element counts as one value
    // towards maxWriteLeaves.
    auto array = [](std::size_t count) {
        std::string json = "[";
        for (std::size_t i = 0; i < count; ++i) {
            json += i == 0 ? "1" : ",1";
        }
        return json + "]";
    };
    EXPECT_EQ(db.SetJson(Admin, "many", array(Limit + 1)).Code(), ErrorCode::LimitExceeded);
    EXPECT_EQ(db.CompareAndSet(Admin, "many", "", array(Limit + 1)).Code(), ErrorCode::LimitExceeded);
    // Nothing of the refused arrays may remain, not even the first 1000 elements.
    EXPECT_FALSE(db.Read(Admin, "many")->Exists());
    // Exactly 1000 values are accepted, which shows that the limit is inclusive.
    ASSERT_TRUE(db.SetJson(Admin, "many", array(Limit)));
    EXPECT_EQ(db.Read(Admin, "many")->ChildrenCount(), Limit);
}

TEST(RuleNestingTest, RulesNestedPastTheLimitAreRefusedAndTheLimitItselfParses) {
    auto repeat = [](const std::string& part, int count) {
        std::string text;
        for (int i = 0; i < count; ++i) {
            text += part;
        }
        return text;
    };
    const int over = MaxRuleNesting + 1;
    struct Case {
        const char* name;
        std::string text;
    };
    // Every way to nest is covered, because each makes the parsed expression deeper. The chain of
    // plus signs has no brackets but still counts, one level for each operator. The 5000 brackets
    // are never closed, yet the message must name the nesting, so the parser has to stop at the
    // limit and not run on to the end of the text.
    const std::vector<Case> cases = {
        {"brackets", repeat("(", over) + "true" + repeat(")", over)},
        {"lists", repeat("[", over) + repeat("]", over)},
        {"negations", repeat("!", over) + "true"},
        {"minus signs", repeat("-", over) + "1 == 1"},
        {"a long chain of one operator", "1" + repeat(" + 1", over) + " == 1"},
        {"calls inside calls", repeat("data.child(", over) + "'a'" + repeat(")", over) + ".exists()"},
        {"thousands of brackets", repeat("(", 5000)},
    };
    for (const Case& c : cases) {
        auto parsed = RuleExpression::Parse(c.text);
        ASSERT_FALSE(parsed) << c.name;
        EXPECT_NE(parsed.Message().find("nested deeper"), std::string::npos) << c.name << ": " << parsed.Message();
        // The rule texts can be thousands of characters long, so the message must not repeat them
        // whole.
        EXPECT_LT(parsed.Message().size(), 200u) << c.name << ": quotes an excerpt only";
    }
    // Brackets and negations are accepted here with two levels to spare below MaxRuleNesting.
    const int limit = MaxRuleNesting - 2;
    EXPECT_TRUE(RuleExpression::Parse(repeat("(", limit) + "true" + repeat(")", limit)));
    EXPECT_TRUE(RuleExpression::Parse(repeat("!", limit) + "true"));

    // Wraps true in 2000 objects, {"a":{"a": ... }}. This is nesting of keys in the rules file,
    // which has a limit of its own, apart from the one for expressions.
    std::string deepFile = "true";
    for (int i = 0; i < 2000; ++i) {
        deepFile = std::string(R"({"a":)").append(deepFile).append("}");
    }
    auto rules = RuleSet::Parse(R"({"rules":)" + deepFile + "}");
    ASSERT_FALSE(rules);
    EXPECT_NE(rules.Message().find("nested deeper than 31 keys"), std::string::npos) << rules.Message();
}

TEST(PasswordPolicyTest, WeakPasswordsAreRefusedWithAPlainSentence) {
    const char* ControlMessage =
        "Password contains control characters (tabs, line breaks, NUL ...); use letters, digits, spaces and symbols.";
    struct Case {
        const char* name;
        std::string password;
        const char* message;  // null: accepted
    };
    // The cases also fix which complaint wins. Length is counted in characters, so four two-byte
    // letters are too short although they fill eight bytes. The text of tabs and new lines also
    // holds spaces of several kinds, but the control characters are reported first. The NULs need
    // the (8, '\0') constructor, as a literal would end at the first one. PassWord shows that the
    // list of common passwords ignores case.
    const std::vector<Case> cases = {
        {"seven characters", "abcdefg", "Password should be at least 8 characters."},
        {"eight bytes but four characters", "\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9",
         "Password should be at least 8 characters."},
        {"eight spaces", "        ", "Password should not be only spaces."},
        {"no-break, ideographic and em spaces", "\xC2\xA0\xE3\x80\x80 \xE2\x80\x83\xE2\x80\x83   ",
         "Password should not be only spaces."},
        {"tabs and new lines", "\t\n  \xC2\xA0\xE3\x80\x80 \r", ControlMessage},
        {"eight NULs", std::string(8, '\0'), ControlMessage},
        {"a C1 control", "abcdefgh\xC2\x85", ControlMessage},
        {"not UTF-8", "abcdefg\xFF", "Password contains characters that cannot be used."},
        {"a surrogate", "abcdefg\xED\xA0\x80", "Password contains characters that cannot be used."},
        {"common digits", "12345678", "Password is too common. Choose one that is harder to guess."},
        {"common word in capitals", "PassWord", "Password is too common. Choose one that is harder to guess."},
        {"eight characters", "abcdefgh1", nullptr},
        {"eight accented characters", "\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9", nullptr},
        {"spaces among words", " correct horse ", nullptr},
    };
    for (const Case& c : cases) {
        // The 8 is the minimum length that the first message quotes.
        Status status = CheckPasswordPolicy(c.password, 8);
        if (c.message == nullptr) {
            EXPECT_TRUE(status) << c.name << ": " << status.Message();
        } else {
            EXPECT_EQ(status.Code(), ErrorCode::WeakPassword) << c.name;
            EXPECT_EQ(status.Message(), c.message) << c.name;
        }
    }
}

TEST_F(HostileInputTest, SignUpAppliesThePasswordPolicy) {
    auto refused = m_core->Accounts().CreateAccount("weak@example.com", "password");
    EXPECT_EQ(refused.Code(), ErrorCode::WeakPassword);
    // NotFound, not WrongPassword, shows that the refused sign-up left no account behind.
    EXPECT_EQ(m_core->Accounts().SignIn("weak@example.com", "password").Code(), ErrorCode::NotFound);
}

}  // namespace
}  // namespace services::testing
