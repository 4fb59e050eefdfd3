/*
 * Checks queries that order the children of a node by the value of one child and cut out a window.
 * One table of windows and expected keys is run twice, through the declared index and through a
 * store without one that scans the node, so both ways must agree on content and order. The
 * remaining tests change the data by different kinds of write and query again, to see that the
 * index kept up and that results carry whole children.
 */
#include <string>
#include <vector>

#include "services/Sqlite.h"
#include "services/TreeStore.h"
#include "tests/platform/engine/LogCapture.h"
#include "tests/services/ServiceFixture.h"

namespace services::testing {
namespace {

const Caller Admin = Caller::Operator();

// Keeps the order of the snapshot, so comparing the lists checks the order of a result as well as
// its content.
std::vector<std::string> Keys(const Snapshot& snapshot) {
    std::vector<std::string> keys;
    for (const Snapshot& child : snapshot.Children()) {
        keys.push_back(child.Key());
    }
    return keys;
}

// A bound left empty leaves that side open; without a limit the whole window comes back.
ChildQuery Window(std::optional<PlainValue> start, std::optional<PlainValue> end,
                  std::optional<std::size_t> limit = std::nullopt) {
    return ChildQuery{"arenaRating", std::move(start), std::move(end), limit};
}

PlainValue N(std::int64_t v) {
    return PlainValue(v);
}

class TreeQueryTest : public ServiceTest {
protected:
    // The rules file must be in place before the base set-up runs, and the data can only be
    // written after it. The temporary stream closes at the end of its statement, so the file is
    // complete by then.
    void SetUp() override {
        // Open rules with the same index, so values the game's rules refuse can be ordered too.
        m_rulesFile = m_folder.File("open.rules.json");
        std::ofstream(m_rulesFile) << R"({"rules":{".read":true,".write":true,"users":{".indexOn":["arenaRating"]}}})";
        ServiceTest::SetUp();
        // Every kind of ordering value: missing, false, true, numbers (with a tie), text, a node.
        ASSERT_TRUE(Db().SetJson(Admin, "users", R"({
            "a": {"username": "no rating"},
            "b": {"arenaRating": false}, "c": {"arenaRating": true},
            "d": {"arenaRating": 600}, "k": {"arenaRating": 950},
            "f": {"arenaRating": 1000}, "e": {"arenaRating": 1000},
            "g": {"arenaRating": 1000.5}, "h": {"arenaRating": 2000},
            "i": {"arenaRating": "text"}, "j": {"arenaRating": {"x": 1}}})"));
    }

    // A failed query is recorded and yields an empty list, so the loop over the cases can go on.
    std::vector<std::string> Run(const ChildQuery& query) {
        auto result = Db().Query(Admin, "users", query);
        EXPECT_TRUE(result) << result.Message();
        return result ? Keys(result.Value()) : std::vector<std::string>{};
    }
};

struct QueryCase {
    const char* name;
    ChildQuery query;
    std::vector<std::string> expected;
};

std::vector<QueryCase> Cases() {
    using V = std::vector<std::string>;
    // Bounds compare across types in the order missing, false, true, numbers, text, nodes, which
    // is why an end of true lets in the child without a rating. A limit counts from the low end: 5
    // from 600 gives d, k, e, f, g and cuts h. At 1000, e and f tie and the key decides.
    return {
        {"everything in type order, ties by key", Window({}, {}),
         V{"a", "b", "c", "d", "k", "e", "f", "g", "h", "i", "j"}},
        {"both edges inclusive", Window(N(950), N(1000)), V{"k", "e", "f"}},
        {"limit takes the lowest", Window(N(600), N(2000), 5), V{"d", "k", "e", "f", "g"}},
        {"one value window with limit", Window(N(1000), N(1000), 1), V{"e"}},
        {"empty window", Window(N(0), N(599)), V{}},
        {"open end runs past the numbers", Window(N(2000), {}), V{"h", "i", "j"}},
        {"booleans", Window(PlainValue(false), PlainValue(true)), V{"b", "c"}},
        {"up to true includes missing", Window({}, PlainValue(true)), V{"a", "b", "c"}},
        {"texts", Window(PlainValue(std::string("a")), PlainValue(std::string("z"))), V{"i"}},
        {"limit without bounds", Window({}, {}, 3), V{"a", "b", "c"}},
        {"fractional bound", Window(PlainValue(1000.25), N(5000)), V{"g", "h"}},
    };
}

TEST_F(TreeQueryTest, WindowsAndLimitsFollowTheValueOrder) {
    for (const QueryCase& c : Cases()) {
        EXPECT_EQ(Run(c.query), c.expected) << c.name;
    }
}

TEST_F(TreeQueryTest, IndexAgreesWithAScanOfTheNode) {
    // Has to exist before the queries run, to catch the message checked at the end.
    engine::testing::LogCapture logs;
    auto db = OpenStorage(Storage(), ConnectionRole::Reader, Durability::Normal);
    ASSERT_TRUE(db) << db.Message();
    // The empty second argument declares no index, so this store has to read the whole node, as
    // the logged message confirms.
    TreeStore scan(*db.Value(), {});
    for (const QueryCase& c : Cases()) {
        auto scanned = scan.Query({"users"}, c.query);
        ASSERT_TRUE(scanned);
        EXPECT_EQ(Keys(Snapshot("users", scanned.Value())), c.expected) << c.name;
    }
    EXPECT_TRUE(logs.Logged("Query of /users by arenaRating has no declared index; reading the whole node"));
}

TEST_F(TreeQueryTest, IndexFollowsEveryKindOfWrite) {
    ASSERT_TRUE(Db().SetValue(Admin, "users/e/arenaRating", N(100)));             // the ordering child itself
    ASSERT_TRUE(Db().Remove(Admin, "users/d"));                                   // a whole child
    ASSERT_TRUE(Db().SetJson(Admin, "users/k", R"({"username":"reset"})"));       // child rewritten without it
    ASSERT_TRUE(Db().SetJson(Admin, "users/n", R"({"arenaRating":990,"x":1})"));  // a new child
    ASSERT_TRUE(Db().SetValue(Admin, "users/f/username", PlainValue(std::string("unrelated"))));
    ASSERT_TRUE(Db().SetValue(Admin, "users/h/arenaRating/deep", N(1)));  // below it: a node now
    // e moved to 100, n came in at 990 and f kept its 1000 when its name changed. d is gone, k
    // lost its rating, and g with 1000.5 lies just outside.
    EXPECT_EQ(Run(Window(N(0), N(1000))), (std::vector<std::string>{"e", "n", "f"}));
    EXPECT_EQ(Run(Window({}, PlainValue(false))), (std::vector<std::string>{"a", "k", "b"}));
    // h has turned from a number into a node, so it now sorts after the text of i and ties with j,
    // where the key decides.
    EXPECT_EQ(Run(Window(PlainValue(std::string("a")), {})), (std::vector<std::string>{"i", "h", "j"}));
    // Replacing the indexed node itself rebuilds its rows.
    ASSERT_TRUE(Db().SetJson(Admin, "users", R"({"z":{"arenaRating":5},"y":{"arenaRating":7}})"));
    // Value order, 5 before 7, is the reverse of key order here, and no row of the replaced
    // children may remain.
    EXPECT_EQ(Run(Window({}, {})), (std::vector<std::string>{"z", "y"}));
    // The empty path is the root, so this empties the whole tree; querying the missing node then
    // succeeds with no children.
    ASSERT_TRUE(Db().Remove(Admin, ""));
    EXPECT_EQ(Run(Window({}, {})), (std::vector<std::string>{}));
}

TEST_F(TreeQueryTest, ResultsCarryTheChildrenWithTheirData) {
    ASSERT_TRUE(
        Db().SetJson(Admin, "users/d", R"({"arenaRating":600,"username":"Dee","SquadData":{"squadHeroes":[0,2,1]}})"));
    auto result = Db().Query(Admin, "users", Window(N(600), N(600)));
    ASSERT_TRUE(result);
    ASSERT_EQ(result->ChildrenCount(), 1u);
    EXPECT_EQ(result->Children()[0].Child("username").Value(), PlainValue(std::string("Dee")));
    EXPECT_EQ(result->Children()[0].Child("SquadData").JsonText(), R"({"squadHeroes":[0,2,1]})");
    // A child that is a plain value has no ordering value, and comes back as it is.
    ASSERT_TRUE(Db().SetValue(Admin, "users/p", N(5)));
    auto missing = Db().Query(Admin, "users", Window({}, PlainValue(false)));
    ASSERT_TRUE(missing);
    // a has no rating and p cannot have one, so both count as missing and sort by key before the
    // false of b.
    EXPECT_EQ(Keys(missing.Value()), (std::vector<std::string>{"a", "p", "b"}));
    EXPECT_EQ(missing->Child("p").Value(), N(5));
    EXPECT_EQ(missing->Child("a").JsonText(), R"({"username":"no rating"})");
}

}  // namespace
}  // namespace services::testing
