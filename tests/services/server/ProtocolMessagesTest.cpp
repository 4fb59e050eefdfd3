/*
 * Checks the protocol's text messages without a server or a database. Requests are parsed from
 * literal texts, messages for the client are built and then parsed back, and value trees go to
 * wire text and return as trees. The tests share no state, and each covers both accepted input and
 * the error that refused input must give.
 */
#include <string>

#include <gtest/gtest.h>

#include "services/protocol/Protocol.h"
#include "services/protocol/WireValue.h"

namespace services::protocol {
namespace {

TEST(ProtocolMessagesTest, RequestsNeedAnObjectWithAnIdInRangeAndAnOp) {
    struct Case {
        const char* text;
        bool ok;
        // What RequestIdOf must find in a refused text: the id if it is usable, otherwise 0. Rows
        // that parse do not use it.
        std::int64_t idOfRefusal;
    };
    // 9007199254740991 is 2^53 - 1, and one more is already refused, as are 0, negative numbers,
    // fractions and strings. In the last two rows only the op is bad, so the refusal can still
    // carry id 7.
    const Case cases[] = {
        {R"({"id":1,"op":"read","path":"a"})", true, 0},
        {R"({"id":9007199254740991,"op":"ping"})", true, 0},
        {R"(not json)", false, 0},
        {R"([1,2])", false, 0},
        {R"({"op":"ping"})", false, 0},
        {R"({"id":0,"op":"ping"})", false, 0},
        {R"({"id":-4,"op":"ping"})", false, 0},
        {R"({"id":9007199254740992,"op":"ping"})", false, 0},
        {R"({"id":1.5,"op":"ping"})", false, 0},
        {R"({"id":"7","op":"ping"})", false, 0},
        {R"({"id":7})", false, 7},
        {R"({"id":7,"op":3})", false, 7},
    };
    for (const Case& c : cases) {
        auto request = ParseRequest(c.text);
        EXPECT_EQ(request.IsOk(), c.ok) << c.text;
        if (!c.ok) {
            EXPECT_EQ(request.Code(), ErrorCode::InvalidArgument) << c.text;
            EXPECT_EQ(RequestIdOf(c.text), c.idOfRefusal) << c.text;
        }
    }
}

TEST(ProtocolMessagesTest, ServerMessagesRoundTripThroughTheirBuilders) {
    auto ok = ParseServerMessage(OkResponse(3, {{"uid", "u1"}}));
    // ASSERT rather than EXPECT, because the following lines dereference the result.
    ASSERT_TRUE(ok);
    EXPECT_EQ(ok->kind, MessageKind::Response);
    EXPECT_TRUE(ok->ok);
    EXPECT_EQ(ok->value["uid"], "u1");

    auto refused = ParseServerMessage(ErrorResponse(4, Status::Error(ErrorCode::PermissionDenied, "no")));
    ASSERT_TRUE(refused);
    EXPECT_FALSE(refused->ok);
    EXPECT_EQ(refused->code, ErrorCode::PermissionDenied);
    EXPECT_EQ(refused->message, "no");

    auto value = ParseServerMessage(ValueEvent(9, R"({"a":1})"));
    ASSERT_TRUE(value);
    EXPECT_EQ(value->kind, MessageKind::Value);
    EXPECT_EQ(value->id, 9);
    EXPECT_EQ(value->value.dump(), R"({"a":1})");

    auto cancelled = ParseServerMessage(CancelledEvent(9, "unwatched"));
    ASSERT_TRUE(cancelled);
    EXPECT_EQ(cancelled->kind, MessageKind::Cancelled);
    EXPECT_EQ(cancelled->message, "unwatched");

    auto signedOut = ParseServerMessage(SignedOutEvent("expired"));
    ASSERT_TRUE(signedOut);
    EXPECT_EQ(signedOut->kind, MessageKind::SignedOut);

    // A code from a newer server still refuses; broken messages are refused.
    auto newer = ParseServerMessage(R"({"id":5,"ok":false,"code":"SomethingNew","message":"m"})");
    ASSERT_TRUE(newer);
    // An unknown code name is mapped to InvalidArgument, so the message still parses as a refusal.
    EXPECT_EQ(newer->code, ErrorCode::InvalidArgument);
    for (const char* broken :
         {R"({"event":"value"})", R"({"event":"other","watch":1})", R"({"id":1})", R"({"ok":true})", "[]", "{"}) {
        // In turn: an event without its watch, an unknown event, an id without ok, ok without an
        // id, an array, and JSON that is cut off.
        EXPECT_FALSE(ParseServerMessage(broken)) << broken;
    }
}

TEST(ProtocolMessagesTest, WireFormKeepsQueryOrderAndIndexKeys) {
    // Children in a query's order, keyed like array indexes: the game's JSON
    // text form would make an array of them; the wire keeps them as they are.
    NodePtr result = Node::Branch({{"1", Node::Leaf(std::int64_t{900})}, {"0", Node::Leaf(std::int64_t{1000})}},
                                  /*sortedByKey=*/false);
    const std::string text = NodeToWireText(result);
    EXPECT_EQ(text, R"({"1":900,"0":1000})");
    // ordered_json keeps members in text order, where nlohmann::json would sort them and lose the
    // query's order. Passing false lets "1" stand before "0"; the calls below pass true, and there
    // "b" before "a" is refused.
    auto back = NodeFromWire(nlohmann::ordered_json::parse(text), false);
    ASSERT_TRUE(back);
    ASSERT_EQ(back.Value()->GetChildren().size(), 2u);
    EXPECT_EQ(back.Value()->GetChildren()[0].first, "1");
    EXPECT_EQ(NodeToWireText(back.Value()), text);

    // Floats stay floats, integers integers.
    auto plain = NodeFromWire(nlohmann::ordered_json::parse(R"({"f":2.0,"i":2})"), true);
    ASSERT_TRUE(plain);
    // 2.0 and 2 compare equal as numbers, so the check is on the type held, not on the value.
    EXPECT_TRUE(std::holds_alternative<double>(*plain.Value()->Child("f")->Value()));
    EXPECT_TRUE(std::holds_alternative<std::int64_t>(*plain.Value()->Child("i")->Value()));

    for (const char* refused : {R"({"b":1,"a":2})", R"({"a.b":1})", R"([1,2])", R"({"a":[1]})"}) {
        EXPECT_FALSE(NodeFromWire(nlohmann::ordered_json::parse(refused), true)) << refused;
    }
    std::string deep = "1";
    // Each pass wraps the text in one more object, which puts the leaf under 40 levels.
    for (int i = 0; i < 40; ++i) {
        deep = R"({"k":)" + deep + "}";
    }
    EXPECT_EQ(NodeFromWire(nlohmann::ordered_json::parse(deep), true).Code(), ErrorCode::LimitExceeded);
}

}  // namespace
}  // namespace services::protocol
