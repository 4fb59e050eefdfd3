/*
 * Exercises the tree database through its JSON, plain value, compare-and-set, update and
 * transaction calls, first from one thread and then from several at once. The tests write through
 * Db() and read back a Snapshot or its JSON text, in which a missing node is the empty string.
 * Refused writes are followed by a read that shows the old data untouched. The threaded tests join
 * their threads before they read the totals. Where behaviour depends on the storage, the fixture
 * tells whether PostgreSQL is in use, and the expectations differ accordingly.
 */
#include <cstdint>
#include <string>
#include <thread>
#include <vector>

#include "tests/services/ServiceFixture.h"

namespace services::testing {
namespace {

using TreeDatabaseTest = ServiceTest;
const Caller Admin = Caller::Operator();

TEST_F(TreeDatabaseTest, SubtreeRoundTripsThroughJsonAndSnapshot) {
    ASSERT_TRUE(Db().SetJson(Admin, "users/u1",
                             R"({"username":"Vega","arenaRating":1000,"HeroesData":{"heroesData":[
                                 {"ID":0,"Level":3,"SkillLevels":[1,2,1],"Locked":false}]},
                                 "ratio":0.5,"empty":[],"gone":null})"));
    auto snapshot = Db().Read(Admin, "users/u1");
    ASSERT_TRUE(snapshot);
    EXPECT_EQ(snapshot->Key(), "u1");
    // Children in key order; empty lists and nulls are not stored.
    std::vector<std::string> keys;
    for (const Snapshot& child : snapshot->Children()) {
        keys.push_back(child.Key());
    }
    // Keys that are not numbers sort by their bytes, so the capital H comes before the small a.
    EXPECT_EQ(keys, (std::vector<std::string>{"HeroesData", "arenaRating", "ratio", "username"}));
    EXPECT_EQ(snapshot->Child("arenaRating").Value(), PlainValue(std::int64_t{1000}));
    EXPECT_EQ(snapshot->Child("username").Value(), PlainValue(std::string("Vega")));
    // A node with children has no plain value of its own, so the optional is empty.
    EXPECT_FALSE(snapshot->Child("HeroesData").Value().has_value());
    EXPECT_EQ(snapshot->Child("HeroesData/heroesData/0/SkillLevels").JsonText(), "[1,2,1]");
    EXPECT_FALSE(snapshot->HasChild("empty"));
    EXPECT_EQ(JsonAt("users/u1/ratio"), "0.5");
    // Reading a missing node is not an error: the read succeeds with a snapshot that does not
    // exist and whose text is empty.
    EXPECT_FALSE(Db().Read(Admin, "users/nobody")->Exists());
    EXPECT_EQ(Db().Read(Admin, "users/nobody")->JsonText(), "");
}

TEST_F(TreeDatabaseTest, IntegerKeysComeBackInNumberOrderAndAsArrays) {
    std::string list = "[";
    // Twelve entries are needed to tell the orders apart: sorted as text, keys 10 and 11 would
    // land between 1 and 2, and the list would come back shuffled.
    for (int i = 0; i < 12; ++i) {
        list += (i ? "," : "") + std::to_string(i * 10);
    }
    list += "]";
    ASSERT_TRUE(Db().SetJson(Admin, "list", list));
    EXPECT_EQ(JsonAt("list"), list);
    ASSERT_TRUE(Db().SetJson(Admin, "mixed", R"({"b":1,"10":2,"a":3,"9":4,"-1":5})"));
    std::vector<std::string> keys;
    for (const Snapshot& child : Db().Read(Admin, "mixed")->Children()) {
        keys.push_back(child.Key());
    }
    // Integer keys come first, by number and including negative ones, then the others as text.
    // Plain text order would have put "10" before "9".
    EXPECT_EQ(keys, (std::vector<std::string>{"-1", "9", "10", "a", "b"}));
}

TEST_F(TreeDatabaseTest, PlainValuesReplaceAndDeleteNodes) {
    ASSERT_TRUE(Db().SetJson(Admin, "a", R"({"b":{"c":1,"d":2}})"));
    // A plain value takes the place of the whole subtree, so c and d go with it.
    ASSERT_TRUE(Db().SetValue(Admin, "a/b", PlainValue(true)));
    EXPECT_EQ(JsonAt("a"), R"({"b":true})");
    // Writing below a plain value turns it into a node with children.
    ASSERT_TRUE(Db().SetValue(Admin, "a/b/e", PlainValue(std::string("x"))));
    EXPECT_EQ(JsonAt("a"), R"({"b":{"e":"x"}})");
    // Nodes exist only through the values below them: with e gone, b and then a have nothing left
    // and vanish too.
    ASSERT_TRUE(Db().Remove(Admin, "a/b/e"));
    EXPECT_EQ(JsonAt("a"), "");
}

TEST_F(TreeDatabaseTest, ServerTimestampIsTheServersTimeInMilliseconds) {
    // The clock stands still until it is set again, so both writes below must get the same time.
    m_clock->Set(1'234'567'890'123);
    ASSERT_TRUE(Db().SetServerTimestamp(Admin, "users/u1/loginTime"));
    // Inside a larger JSON value, the object with ".sv" is a placeholder that the write replaces
    // by the server's time.
    ASSERT_TRUE(Db().SetJson(Admin, "users/u2", R"({"loginTime":{".sv":"timestamp"}})"));
    EXPECT_EQ(JsonAt("users/u1/loginTime"), "1234567890123");
    EXPECT_EQ(JsonAt("users/u2/loginTime"), "1234567890123");
    // Another ".sv" name is refused instead of being stored as ordinary data.
    EXPECT_EQ(Db().SetJson(Admin, "x", R"({".sv":"increment"})").Code(), ErrorCode::InvalidArgument);
}

TEST_F(TreeDatabaseTest, WritesBreakingTheLimitsAreRefusedAndChangeNothing) {
    ASSERT_TRUE(Db().SetJson(Admin, "keep", R"({"v":1})"));
    std::string deep = "1";
    // 31 nested objects below "keep" make 32 keys in all. The path below reaches the same depth by
    // its own length, so the limit is tested for keys from the value and from the path.
    for (int i = 0; i < 31; ++i) {
        deep.insert(0, "{\"k\":");
        deep += "}";
    }
    std::string deepPath = "keep";
    for (int i = 0; i < 31; ++i) {
        deepPath += "/k";
    }
    // The two quotes put this text 2 bytes over the limit.
    const std::string big = "\"" + std::string(DefaultMaxWriteBytes, 'x') + "\"";
    struct Case {
        const char* name;
        std::string path;
        std::string json;
        ErrorCode code;
    };
    // Every path lies at or below "keep", so whatever a refused write left behind would show in
    // the one read after the loop. The control character is written as a JSON escape: the text
    // parses, and it is the decoded key that must be refused.
    const std::vector<Case> cases = {
        {"dot in a path key", "keep/a.b", "1", ErrorCode::InvalidArgument},
        {"dollar in a value key", "keep", R"({"$x":1})", ErrorCode::InvalidArgument},
        {"hash", "keep", R"({"a#":1})", ErrorCode::InvalidArgument},
        {"bracket", "keep", R"({"a[":1})", ErrorCode::InvalidArgument},
        {"control character", "keep", "{\"a\\u0001\":1}", ErrorCode::InvalidArgument},
        {"key of 769 bytes", "keep/" + std::string(769, 'k'), "1", ErrorCode::InvalidArgument},
        {"value 32 keys deep", "keep", deep, ErrorCode::LimitExceeded},
        {"path 32 keys deep", deepPath, "1", ErrorCode::LimitExceeded},
        {"write over the size limit", "keep", big, ErrorCode::LimitExceeded},
        {"broken JSON", "keep", R"({"v":)", ErrorCode::InvalidArgument},
    };
    for (const Case& c : cases) {
        Status status = Db().SetJson(Admin, c.path, c.json);
        EXPECT_FALSE(status) << c.name;
        EXPECT_FALSE(status.Message().empty()) << c.name;
        if (c.code == ErrorCode::LimitExceeded) {
            EXPECT_EQ(status.Code(), ErrorCode::LimitExceeded) << c.name << ": " << status.Message();
        }
    }
    EXPECT_EQ(JsonAt("keep"), R"({"v":1})");
    // A key of exactly 768 bytes and 31 keys of depth are fine.
    EXPECT_TRUE(Db().SetValue(Admin, "keep/" + std::string(768, 'k'), PlainValue(std::int64_t{1})));
    // Cutting the last "/k" leaves 31 keys. These accepted writes change "keep", so they have to
    // come after the check that it is unchanged.
    EXPECT_TRUE(Db().SetValue(Admin, deepPath.substr(0, deepPath.size() - 2), PlainValue(std::int64_t{1})));
}

TEST_F(TreeDatabaseTest, CompareAndSetAppliesOnlyOverTheExpectedValue) {
    ASSERT_TRUE(
        Db().SetJson(Admin, "chat", R"({"messages":[{"authorID":"","messageAuthor":"A","messageText":"hi"}]})"));
    // The expected value is passed as JSON text, exactly as a read returned it.
    const std::string seen = JsonAt("chat");
    auto first = Db().CompareAndSet(Admin, "chat", seen,
                                    R"({"messages":[{"authorID":"","messageAuthor":"A","messageText":"hi"},
                                                    {"authorID":"","messageAuthor":"B","messageText":"yo"}]})");
    ASSERT_TRUE(first) << first.Message();
    EXPECT_TRUE(first->applied);
    // A second writer still holding the old value sees the conflict and the current value.
    auto stale = Db().CompareAndSet(Admin, "chat", seen, R"({"messages":[]})");
    // Losing the race is not an error: the call succeeds with applied false and hands back the
    // value now stored, here the one with two messages.
    ASSERT_TRUE(stale);
    EXPECT_FALSE(stale->applied);
    EXPECT_EQ(stale->current.ChildrenCount(), 1u);
    EXPECT_EQ(stale->current.Child("messages").ChildrenCount(), 2u);
    // Absent is expected as "".
    EXPECT_TRUE(Db().CompareAndSet(Admin, "counter", "", "1")->applied);
    // The counter exists by now, so expecting "" no longer matches and the 1 stays.
    EXPECT_FALSE(Db().CompareAndSet(Admin, "counter", "", "2")->applied);
    EXPECT_EQ(JsonAt("counter"), "1");
}

TEST_F(TreeDatabaseTest, AnUpdateWritesAllItsChildrenOrNoneOfThem) {
    // The updates come from a signed-up player on its own node, because the refusals below include
    // one by the rules. The operator only puts the starting values there.
    const Caller me = SignUp("vega");
    const std::string own = "users/" + me.Uid();
    ASSERT_TRUE(Db().SetJson(Admin, own, R"({"currency":100,"arenaRating":1000,"InventoryData":{"items":[]}})"));
    // Several children, one of them a path of two keys.
    ASSERT_TRUE(Db().Update(me, own, {{"currency", "250"}, {"InventoryData/items", R"([{"itemID":4,"amount":1}])"}}));
    EXPECT_EQ(JsonAt(own + "/currency"), "250");
    // Written as itemID then amount, and read back in key order.
    EXPECT_EQ(JsonAt(own + "/InventoryData"), R"({"items":[{"amount":1,"itemID":4}]})");
    EXPECT_EQ(JsonAt(own + "/arenaRating"), "1000");  // children not named are kept

    // Each case pairs currency 999 with a child that must fail, so an update applied in part would
    // show as 999 instead of 250.
    const struct {
        const char* what;
        ChildWrites children;
        ErrorCode code;
    } refused[] = {
        {"a child the rules refuse", {{"currency", "999"}, {"arenaRating", "5000"}}, ErrorCode::ValidationFailed},
        {"a child that is not JSON", {{"currency", "999"}, {"InventoryData", "{"}}, ErrorCode::InvalidArgument},
        {"an empty child name", {{"currency", "999"}, {"", "1"}}, ErrorCode::InvalidArgument},
    };
    for (const auto& c : refused) {
        const Status status = Db().Update(me, own, c.children);
        EXPECT_EQ(status.Code(), c.code) << c.what << ": " << status.Message();
        EXPECT_EQ(JsonAt(own + "/currency"), "250") << c.what;
    }
}

TEST_F(TreeDatabaseTest, ConcurrentCompareAndSetRetriesLoseNoIncrement) {
    ASSERT_TRUE(Db().SetValue(Admin, "counter", PlainValue(std::int64_t{0})));
    constexpr int Threads = 4;
    constexpr int PerThread = 25;
    std::vector<std::thread> threads;
    threads.reserve(Threads);
    for (int t = 0; t < Threads; ++t) {
        threads.emplace_back([this] {
            for (int i = 0; i < PerThread; ++i) {
                std::string seen = Db().Read(Admin, "counter")->JsonText();
                // Retries until its own increment is in. If two threads have both seen 7, one
                // stores 8; the other gets applied false with 8 as the current value and goes on
                // to store 9.
                for (;;) {
                    auto result = Db().CompareAndSet(Admin, "counter", seen, std::to_string(std::stoi(seen) + 1));
                    ASSERT_TRUE(result);
                    if (result->applied) {
                        break;
                    }
                    // The failed call already returned the newer value, so no second read is
                    // needed.
                    seen = result->current.JsonText();
                }
            }
        });
    }
    for (auto& thread : threads) {
        thread.join();
    }
    // 4 threads with 25 increments each make 100; a lost update would leave less.
    EXPECT_EQ(JsonAt("counter"), std::to_string(Threads * PerThread));
}

// Writes queued together share one commit; each is still answered for
// itself. A path longer than PostgreSQL can index fails there (and only
// there), after its statements were sent with the others'.
TEST_F(TreeDatabaseTest, WritesThatShareACommitFailOnlyThemselves) {
    // Varied letters, so that PostgreSQL cannot compress the path into its index.
    std::uint32_t state = 12345;
    // The state is shared between calls, so the keys differ from one another, while the fixed
    // start gives the same path in every run. Each key has 768 bytes, the longest one allowed, so
    // no single key is at fault.
    auto longKey = [&state] {
        const std::string letters = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
        std::string key;
        for (int i = 0; i < 768; ++i) {
            // Unsigned arithmetic wraps at 32 bits by definition. The letter is taken from the
            // upper half, since the low bits of such a generator repeat after short periods.
            state = state * 1664525u + 1013904223u;
            key += letters[(state >> 16) % letters.size()];
        }
        return key;
    };
    // Four keys and their slashes come to 3076 bytes, at a depth far below the limit of 31 keys.
    const std::string unindexable = "/" + longKey() + "/" + longKey() + "/" + longKey() + "/" + longKey();
    constexpr int Threads = 8;
    constexpr int PerThread = 30;
    std::vector<std::thread> threads;
    threads.reserve(Threads);
    // Sized before the threads start; each thread then assigns only the element of its own number,
    // so no lock is needed.
    std::vector<Status> longWrites(Threads);
    for (int t = 0; t < Threads; ++t) {
        threads.emplace_back([&, t] {
            for (int i = 0; i < PerThread; ++i) {
                const std::string at = "batch/t" + std::to_string(t) + "/" + std::to_string(i);
                EXPECT_TRUE(Db().SetValue(Admin, at, PlainValue(std::int64_t{i})));
                // Once per thread, at i = 15, so that the long write falls amid the ordinary
                // writes of the other threads.
                if (i == PerThread / 2) {
                    longWrites[static_cast<std::size_t>(t)] =
                        Db().SetValue(Admin, "long" + std::to_string(t) + unindexable, PlainValue(std::int64_t{t}));
                }
                // Writes, then refuses: its write must be undone, and only its own.
                Status refused = Db().Transact(Admin, [&](TreeTransaction& tx) -> Status {
                    // A failed write returns its own status, so the Conflict expected below also
                    // shows that the write had gone through before it was undone.
                    if (Status write = tx.Write(at + "x", Node::Leaf(PlainValue(true))); !write) {
                        return write;
                    }
                    return Status::Error(ErrorCode::Conflict, "changed my mind");
                });
                EXPECT_EQ(refused.Code(), ErrorCode::Conflict);
            }
        });
    }
    for (auto& thread : threads) {
        thread.join();
    }
    for (int t = 0; t < Threads; ++t) {
        auto written = Db().Read(Admin, "batch/t" + std::to_string(t));
        ASSERT_TRUE(written);
        // Exactly 30: a lost write would make it fewer, and a refused one that stayed, such as
        // "0x", would make it more.
        EXPECT_EQ(written->ChildrenCount(), static_cast<std::size_t>(PerThread)) << "thread " << t;
        const Status& longWrite = longWrites[static_cast<std::size_t>(t)];
        // Holds on either storage: the long path is there if its write was answered with success,
        // and leaves no trace if it was answered with an error.
        EXPECT_EQ(Db().Read(Admin, "long" + std::to_string(t) + unindexable)->Exists(), longWrite.IsOk());
        if (TestsOnPostgres()) {
            EXPECT_EQ(longWrite.Code(), ErrorCode::Storage) << longWrite.Message();
        }
    }
}

// Server processes share PostgreSQL through a change log that keeps ten
// minutes of writes: older ones go (by id, in steps), and the log records how
// far it was pruned, so a process that fell behind reads its watches again.
TEST_F(TreeDatabaseTest, TheChangeLogLetsGoOfWritesTenMinutesOld) {
    if (m_database.Url().empty()) {
        GTEST_SKIP() << "only PostgreSQL keeps a change log";
    }
    // A second connection, beside the one of the services, to look at the tables behind the tree.
    auto db = OpenStorage(Storage(), ConnectionRole::Reader, Durability::Normal);
    ASSERT_TRUE(db) << db.Message();
    const auto logged = [&db] {
        std::vector<std::string> values;
        // The log holds values as JSON text, so the opening quote is part of the stored string and
        // of the pattern.
        auto rows = db.Value()->Prepare("SELECT value FROM tree_changes WHERE value LIKE '\"write %' ORDER BY id");
        while (rows->Step()) {
            values.push_back(rows->ColumnText(0));
        }
        return values;
    };
    const auto pruned = [&db] {
        // No row means that nothing has been pruned yet, which counts as 0.
        auto rows = db.Value()->Prepare("SELECT value FROM meta WHERE key = 'tree_changes_pruned'");
        return rows->Step() ? std::stoll(rows->ColumnText(0)) : std::int64_t{0};
    };
    const auto write = [this](int n) {
        ASSERT_TRUE(Db().SetValue(Admin, "log/n", PlainValue("write " + std::to_string(n))));
    };
    // The clock counts milliseconds. Write 1 falls at 0:00, write 2 at 1 ms past 1:00, write 3 at
    // 1 ms past 11:00 and write 4 at 1 ms past 21:00.
    constexpr std::int64_t Minute = 60'000;
    write(1);
    m_clock->Advance(Minute + 1);
    write(2);
    m_clock->Advance(10 * Minute);
    write(3);  // write 1 is more than ten minutes old, write 2 exactly ten
    EXPECT_EQ(logged(), (std::vector<std::string>{"\"write 2\"", "\"write 3\""}));
    const std::int64_t after1 = pruned();
    EXPECT_GT(after1, 0);
    m_clock->Advance(10 * Minute);
    write(4);
    // Write 3 is now exactly ten minutes old and stays, while write 2 is twenty minutes old and
    // goes.
    EXPECT_EQ(logged(), (std::vector<std::string>{"\"write 3\"", "\"write 4\""}));
    // The mark has to move on with each pruning, since a process that fell behind judges by it
    // whether it missed writes.
    EXPECT_GT(pruned(), after1);
}

}  // namespace
}  // namespace services::testing
