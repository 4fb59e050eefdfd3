// Messages a hostile client may send before or after signing in: each is
// refused with a clear error and the server goes on serving everyone.

#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "tests/services/server/ServerFixture.h"

namespace services::server::testing {
namespace {

using HostileRequestsTest = ServerTest;

// Appends the parts in order with nothing between them, so quotes, commas and braces have to be in
// the parts themselves. The views need to last for the call alone, because the result is a new
// string.
std::string Joined(std::initializer_list<std::string_view> parts) {
    std::string text;
    for (const std::string_view part : parts) {
        text += part;
    }
    return text;
}

// Gives valid JSON of the asked depth: 2 makes [[]]. The text is built as two flat runs of
// brackets, so making a million levels needs no recursion here.
std::string NestedArrays(std::size_t depth) {
    return std::string(depth, '[') + std::string(depth, ']');
}

// Every request the server knows, each with the fields its handler reads.
const std::vector<std::string> AllOperations = {"ping",
                                                "signUp",
                                                "signIn",
                                                "signInWithCode",
                                                "resume",
                                                "signOut",
                                                "read",
                                                "query",
                                                "set",
                                                "compareAndSet",
                                                "watch",
                                                "unwatch",
                                                "onDisconnectSet",
                                                "onDisconnectCancel",
                                                "gamesSignIn",
                                                "gamesAuthCode",
                                                "achievementDefinitions",
                                                "achievements",
                                                "unlock",
                                                "increment",
                                                "setSteps",
                                                "submitScore",
                                                "topScores",
                                                "playerCentered",
                                                "logEvent",
                                                "arenaOpponents",
                                                "arenaStart",
                                                "arenaFinish",
                                                "noSuchRequest"};

// Sends the same over-deep fields under each operation name, from a signed-in and an anonymous
// connection, then checks that the signed-in one is still answered.
TEST_F(HostileRequestsTest, DeeplyNestedValuesAreRefusedOnEveryRequestKind) {
    // At a depth of 1,000,000 one nested field is 2,000,000 bytes and a message carries three,
    // about 6 MB. The ceiling has to lie above that, so that size is not what gets the message
    // refused.
    m_options.limits.maxMessageBytes = std::size_t{16} * 1024 * 1024;  // room for three million-deep fields
    StartServer();
    auto client = Connect();
    // The path below lies under this account's own node, so the signed-in sender is not writing to
    // somebody else's data.
    const std::string uid = SignUp(*client, "ivy")["uid"];
    auto anonymous = Connect();
    for (const std::size_t depth : {std::size_t{65}, std::size_t{70'000}, std::size_t{1'000'000}}) {
        const std::string nested = NestedArrays(depth);
        for (const std::string& op : AllOperations) {
            // The nesting sits in the field the request reads (and in one it does not).
            const std::string fields = Joined({R"("op":")", op, R"(","path":"users/)", uid, R"(/deep","value":)",
                                               nested, R"(,"expected":)", nested, R"(,"parameters":)", nested, "}"});
            // Both senders must get the same code. The anonymous one is not told to sign in, and
            // noSuchRequest is not reported as unknown: the nesting decides the answer first.
            for (TestClient* sender : {client.get(), anonymous.get()}) {
                // The text begins at the first field and ends with the closing brace; CallText
                // supplies the start of the object.
                const Json refused = sender->CallText(fields);
                EXPECT_EQ(refused.value("code", ""), "LimitExceeded")
                    << op << " at depth " << depth << ": " << refused.dump();
            }
        }
        // The whole message nested, without an object to carry an id.
        client->SendText(nested);
    }
    // Three bare nested messages went out on this connection without their answers being looked
    // at, so a good ping shows that they did not end it.
    EXPECT_EQ(client->Ok({{"op", "ping"}})["protocol"], 1);
    EXPECT_FALSE(client->Ok({{"op", "read"}, {"path", "users/" + uid + "/deep"}}).contains("0"));
}

TEST_F(HostileRequestsTest, ValuesAsDeepAsTheTreeAllowsAreStillStored) {
    StartServer();
    auto client = Connect();
    const std::string uid = SignUp(*client, "ivy")["uid"];
    // Two keys of path, 29 levels of value: one short of the tree's limit of 31 keys.
    std::string value = "1";
    // The number 1 adds no key; each pass adds one object level. One pass gives {"k":1}, two give
    // {"k":{"k":1}}, and 29 passes give 29 keys.
    for (int i = 0; i < 29; ++i) {
        // Joined finishes its new string before the assignment replaces value, so passing a view
        // of value into its own update is fine.
        value = Joined({R"({"k":)", value, "}"});
    }
    // Two path keys and 29 value keys make 31, which is accepted. A reply without "ok" counts as
    // false and fails here.
    EXPECT_TRUE(
        client->CallText(R"("op":"set","path":"users/)" + uid + R"(","value":)" + value + "}").value("ok", false));
    // The same value one key further down makes 3 + 29 = 32 keys and is refused, so path and value
    // are counted together, not the value alone.
    EXPECT_EQ(
        client->CallText(R"("op":"set","path":"users/)" + uid + R"(/a","value":)" + value + "}").value("code", ""),
        "LimitExceeded");
}

// With a repeated key the request could mean either of two things, so it is refused as a whole
// instead of one of the values being picked.
TEST_F(HostileRequestsTest, AMessageThatNamesAKeyTwiceIsRefused) {
    StartServer();
    auto client = Connect();
    const std::string uid = SignUp(*client, "ivy")["uid"];
    const std::string path = "users/" + uid + "/name";
    // The repeats are a plain field, a path naming two different accounts, a key inside the value,
    // and the operation itself. They are written as raw text because a Json object cannot hold the
    // same key twice.
    const std::vector<std::string> twice = {
        R"("op":"set","path":")" + path + R"(","value":"a","value":"b"})",
        R"("op":"set","path":")" + path + R"(","path":"users/other/name","value":"a"})",
        R"("op":"set","path":")" + path + R"(","value":{"x":1,"y":2,"x":3}})",
        R"("op":"ping","op":"signOut"})",
    };
    for (const std::string& fields : twice) {
        const Json refused = client->CallText(fields);
        EXPECT_EQ(refused.value("code", ""), "InvalidArgument") << fields;
        // Other bad arguments could share the code, so the message has to name the repeated key as
        // the reason.
        EXPECT_NE(refused.value("message", "").find("twice"), std::string::npos) << refused.dump();
        // The refusal still carries the request's id, which lets the client match it to its call.
        // A reply without one would read as 0.
        EXPECT_EQ(refused.value("id", 0), client->LastId()) << fields;
    }
    // Neither the first nor the second value of a refused write may have been stored.
    EXPECT_TRUE(client->Ok({{"op", "read"}, {"path", path}}).is_null());
    EXPECT_FALSE(client->Ok({{"op", "ping"}}).is_null());  // still signed in, still served
}

TEST_F(HostileRequestsTest, OnDisconnectWritesNeedASignedInCaller) {
    StartServer();
    auto client = Connect();
    const Json refused = client->Call({{"op", "onDisconnectSet"}, {"path", "lobby/ghost"}, {"value", true}});
    EXPECT_EQ(refused.value("code", ""), "Unauthenticated") << refused.dump();
    const std::string uid = SignUp(*client, "ivy")["uid"];
    // The same connection can register a write under its own account once it has signed up; the
    // earlier refusal did not cost it the connection.
    client->Ok({{"op", "onDisconnectSet"}, {"path", "users/" + uid + "/online"}, {"value", false}});
}

TEST_F(HostileRequestsTest, PasswordsWithControlCharactersAreRefused) {
    StartServer();
    auto client = Connect();
    // The zero bytes are built by count because a string literal would end at the first one. 0x7F
    // lies above the printable ASCII range, so a check for codes below the space alone would miss
    // it.
    for (const std::string& password : {std::string(8, '\0'), std::string("correct\nhorse"),
                                        std::string("correct\x7Fhorse"), std::string("tab\there and more")}) {
        const Json refused = client->Call({{"op", "signUp"}, {"email", "ivy@example.com"}, {"password", password}});
        EXPECT_EQ(refused.value("code", ""), "WeakPassword") << refused.dump();
        // A password can be weak for other reasons, so the message must show that the control
        // character was the one found.
        EXPECT_NE(refused.value("message", "").find("control"), std::string::npos) << refused.dump();
    }
    EXPECT_TRUE(SignUp(*client, "ivy").contains("uid"));
}

}  // namespace
}  // namespace services::server::testing
