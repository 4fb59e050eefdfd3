/*
 * Checks which changes a watch callback is told about. A watcher first gets the value at the time
 * it joined, then one snapshot for each change at, below or above its path that alters what it
 * sees. Callbacks run on another thread, so the tests call WaitForDeliveries before they compare
 * what a Recorder has gathered, where a missing node appears as "absent".
 */
#include <atomic>
#include <string>
#include <vector>

#include "tests/services/ServiceFixture.h"

namespace services::testing {
namespace {

using WatchTest = ServiceTest;
using Values = std::vector<std::string>;
const Caller Admin = Caller::Operator();

TEST_F(WatchTest, NodeParentAndChildWatchersAreToldOncePerChange) {
    ASSERT_TRUE(Db().SetJson(Admin, "users/u1", R"({"loginTime":1,"username":"A"})"));
    Recorder node, parent, child, sibling;
    auto nodeId = Db().Watch(Admin, "users/u1", node.Callback());
    auto parentId = Db().Watch(Admin, "users", parent.Callback());
    auto childId = Db().Watch(Admin, "users/u1/loginTime", child.Callback());
    auto siblingId = Db().Watch(Admin, "users/u2", sibling.Callback());
    ASSERT_TRUE(nodeId && parentId && childId && siblingId);

    ASSERT_TRUE(Db().SetValue(Admin, "users/u1/loginTime", PlainValue(std::int64_t{2})));  // below the node
    ASSERT_TRUE(Db().SetValue(Admin, "users/u1/username", PlainValue(std::string("B"))));  // not the child
    ASSERT_TRUE(Db().SetJson(Admin, "users/u1", R"({"loginTime":3,"username":"B"})"));     // the node itself
    ASSERT_TRUE(Db().SetJson(Admin, "users/u1", R"({"loginTime":3,"username":"B"})"));     // no change at all
    Db().WaitForDeliveries();

    // The first value plus three changes; the fourth write stored what was already there and is
    // not reported. Each entry shows the node as that write left it, although the later writes may
    // have been done before delivery.
    EXPECT_EQ(node.Values(), (Values{R"({"loginTime":1,"username":"A"})", R"({"loginTime":2,"username":"A"})",
                                     R"({"loginTime":2,"username":"B"})", R"({"loginTime":3,"username":"B"})"}));
    EXPECT_EQ(parent.Values().size(), 4u);
    // The change of the username leaves this child as it was, so nothing is delivered for it.
    EXPECT_EQ(child.Values(), (Values{"1", "2", "3"}));
    EXPECT_EQ(sibling.Values(), (Values{"absent"}));
}

TEST_F(WatchTest, UnwatchStopsDeliveriesAndCallbacksMayWrite) {
    Recorder recorder;
    // Atomic because the callback counts on the notifier thread while the test reads it here.
    std::atomic<int> echoes{0};
    auto echo = Db().Watch(Admin, "ping", [&](const Snapshot& snapshot) {
        // Writing from inside a callback must not block the database.
        if (snapshot.Exists()) {
            EXPECT_TRUE(Db().SetJson(Admin, "pong", snapshot.JsonText()));
            ++echoes;
        }
    });
    auto watched = Db().Watch(Admin, "pong", recorder.Callback());
    ASSERT_TRUE(echo && watched);
    ASSERT_TRUE(Db().SetValue(Admin, "ping", PlainValue(std::int64_t{1})));
    Db().WaitForDeliveries();
    Db().WaitForDeliveries();  // the echo's own write and its delivery
    EXPECT_EQ(recorder.Values(), (Values{"absent", "1"}));

    // Only the watcher of "pong" leaves; the echo stays, so "pong" still becomes 2 while the
    // recorder keeps its old list.
    Db().Unwatch(watched.Value());
    ASSERT_TRUE(Db().SetValue(Admin, "ping", PlainValue(std::int64_t{2})));
    Db().WaitForDeliveries();
    Db().WaitForDeliveries();
    EXPECT_EQ(echoes.load(), 2);
    EXPECT_EQ(recorder.Values(), (Values{"absent", "1"}));
    EXPECT_EQ(JsonAt("pong"), "2");
}

TEST_F(WatchTest, WatchersOfOneNodeThatJoinedAtDifferentValuesEachSeeEveryChangeOnce) {
    Recorder early, late, root, lookalike, unwatched;
    auto earlyId = Db().Watch(Admin, "users/u1", early.Callback());
    auto rootId = Db().Watch(Admin, "", root.Callback());
    auto lookalikeId =
        Db().Watch(Admin, "users/u10", lookalike.Callback());  // "u1" is a prefix of its key, not of its path
    auto goneId = Db().Watch(Admin, "users/u1", unwatched.Callback());
    ASSERT_TRUE(earlyId && rootId && lookalikeId && goneId);
    ASSERT_TRUE(Db().SetValue(Admin, "users/u1/level", PlainValue(std::int64_t{1})));
    Db().WaitForDeliveries();
    // Leaves after the wait, so it has surely received level 1 and must get nothing later.
    Db().Unwatch(goneId.Value());
    // Joins when level is already 1, so its list starts there and not with "absent".
    auto lateId = Db().Watch(Admin, "users/u1", late.Callback());
    ASSERT_TRUE(lateId);

    ASSERT_TRUE(Db().SetValue(Admin, "users/u1/level", PlainValue(std::int64_t{1})));  // no change
    ASSERT_TRUE(Db().SetValue(Admin, "users/u1/level", PlainValue(std::int64_t{2})));
    ASSERT_TRUE(Db().SetValue(Admin, "users/u10/level", PlainValue(std::int64_t{5})));
    // One removal above the watched paths reaches each remaining watcher as a single "absent".
    ASSERT_TRUE(Db().Remove(Admin, "users"));  // above them all
    Db().WaitForDeliveries();

    EXPECT_EQ(early.Values(), (Values{"absent", R"({"level":1})", R"({"level":2})", "absent"}));
    EXPECT_EQ(late.Values(), (Values{R"({"level":1})", R"({"level":2})", "absent"}));
    EXPECT_EQ(lookalike.Values(), (Values{"absent", R"({"level":5})", "absent"}));
    EXPECT_EQ(unwatched.Values(), (Values{"absent", R"({"level":1})"}));
    // The first value, levels 1 and 2 of u1, level 5 of u10 and the removal make five; writing
    // level 1 again adds none.
    EXPECT_EQ(root.Values().size(), 5u);
}

TEST_F(WatchTest, WatchNeedsTheRightToRead) {
    Recorder recorder;
    auto refused = Db().Watch(Caller::Anonymous(), "users", recorder.Callback());
    // The right to read is checked when the watch is set up, so the refusal comes back from the
    // call itself.
    EXPECT_EQ(refused.Code(), ErrorCode::PermissionDenied);
    auto allowed = Db().Watch(Caller::Anonymous(), "balance", recorder.Callback());
    ASSERT_TRUE(allowed);
    // The first delivery runs on the notifier thread; the recorder must not
    // go away under it.
    Db().Unwatch(allowed.Value());
}

}  // namespace
}  // namespace services::testing
