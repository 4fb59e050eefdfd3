/*
 * Checks what the services keep on disk: the mode of the file, the seeding of a new database, the
 * refusal of a broken seed, the upgrade of an old file and the survival of writes when the process
 * is killed. Some tests work on the core that the fixture has open; the others prepare a file or
 * seed folder of their own and pass it to ServiceCore::Open. To look beneath the services they
 * open the same file with SqliteDb, once the core that held it is gone. Order matters throughout:
 * a handle is closed before the next owner opens the file.
 */
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "services/Schema.h"
#include "services/Sqlite.h"
#include "tests/services/ServiceFixture.h"
#include "tests/support/DeviceKeys.h"

namespace services::testing {
namespace {

const Caller Admin = Caller::Operator();
using StorageTest = ServiceTest;

TEST_F(StorageTest, TheDatabaseFileIsReadableByItsOwnerOnly) {
    ASSERT_TRUE(Db().SetValue(Admin, "balance/version", PlainValue(std::int64_t{2})));
    const auto perms = std::filesystem::status(m_folder.File("services.db")).permissions();
    // The mask keeps the nine rwx bits, and the rest must equal 0600 exactly, so a group-readable
    // 0640 fails too.
    EXPECT_EQ(perms & std::filesystem::perms::all,
              std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
}

TEST_F(StorageTest, SeedLoadsIntoANewDatabaseOnce) {
    Reopen(SeedFolder());
    auto balance = Db().Read(Caller::Anonymous(), "balance");
    ASSERT_TRUE(balance);
    EXPECT_EQ(balance->ChildrenCount(), 18u);
    EXPECT_EQ(balance->Child("initArenaRating").Value(), PlainValue(std::int64_t{1000}));
    EXPECT_GT(std::get<std::int64_t>(*balance->Child("initialCurrencyCount").Value()), 0);
    EXPECT_EQ(Db().Read(Caller::Anonymous(), "dailyRewards")->Child("items").ChildrenCount(), 7u);
    EXPECT_EQ(m_core->Games().AchievementDefinitions().size(), 10u);

    // The arena finds rivals over the whole rating range without any other player.
    auto rivals = Db().Query(Admin, "users", {"arenaRating", PlainValue(std::int64_t{0}), {}, {}});
    ASSERT_TRUE(rivals);
    ASSERT_GE(rivals->ChildrenCount(), 20u);
    const auto all = rivals->Children();
    EXPECT_EQ(all.front().Child("arenaRating").Value(), PlainValue(std::int64_t{600}));
    // Without an upper bound, a text or a node would sort after the numbers, so 2000 at the back
    // also shows that no seeded rating is of such a kind.
    EXPECT_EQ(all.back().Child("arenaRating").Value(), PlainValue(std::int64_t{2000}));
    auto window = Db().Query(
        Admin, "users", {"arenaRating", PlainValue(std::int64_t{900}), PlainValue(std::int64_t{1100}), std::size_t{5}});
    ASSERT_GE(window->ChildrenCount(), 1u);
    const Snapshot rival = window->Children()[0];
    EXPECT_TRUE(rival.Child("username").Value().has_value());
    EXPECT_EQ(rival.Child("SquadData/squadHeroes").ChildrenCount(), 3u);
    EXPECT_EQ(rival.Child("HeroesData/heroesData/0/SkillLevels").ChildrenCount(), 3u);
    EXPECT_EQ(rival.Child("HeroesData/heroesData/6/SkillLevels").ChildrenCount(), 4u);
    // Rivals are accounts that cannot sign in.
    EXPECT_EQ(m_core->Accounts().SignIn("@", "x").Code(), ErrorCode::InvalidEmail);

    // The seed holds 1000 here, so a second seeding would turn this 1200 back and show itself
    // below.
    ASSERT_TRUE(Db().SetValue(Admin, "balance/initArenaRating", PlainValue(std::int64_t{1200})));
    Reopen(SeedFolder());
    EXPECT_EQ(JsonAt("balance/initArenaRating"), "1200") << "a seeded database is not seeded again";
}

TEST_F(StorageTest, BrokenSeedNamesFileAndFieldAndWritesNothing) {
    const std::string broken = m_folder.File("seed");
    // Without the recursive option this creates the folder and copies just the files directly
    // inside it.
    std::filesystem::copy(SeedFolder(), broken);
    {
        // The whole file has to be in the string before the ofstream below opens the same path,
        // because opening it truncates the file.
        std::ifstream in(broken + "/rivals.json");
        std::stringstream text;
        text << in.rdbuf();
        std::string json = text.str();
        // The text searched for is 7 characters long, and its first occurrence is the first hero
        // of rival 0, which is the path expected below. If the seed were formatted differently,
        // find would give npos and replace would throw.
        json.replace(json.find("\"ID\": 0"), 7, "\"ID\": 99");
        std::ofstream(broken + "/rivals.json") << json;
        // One field of the wrong type is now the whole file, so the load has to report both that
        // type and the missing version.
        std::ofstream(broken + "/balance.json") << R"({"initArenaRating": "high"})";
    }
    m_core.reset();
    ServiceOptions options = TestOptions(m_folder, m_clock);
    // A file name not used before, since seeding applies to a new database.
    options.file = m_folder.File("other.db");
    options.seedDir = broken;
    auto core = ServiceCore::Open(options);
    ASSERT_FALSE(core);
    // One message has to carry the problems of both files: loading does not stop at the first.
    EXPECT_NE(core.Message().find("rivals.json: /rivals/0/account/HeroesData/heroesData/0/ID:"), std::string::npos)
        << core.Message();
    EXPECT_NE(core.Message().find("balance.json: /initArenaRating: must be an integer"), std::string::npos);
    EXPECT_NE(core.Message().find("balance.json: /version:"), std::string::npos);
}

TEST(SchemaTest, OlderFilesAreMigratedAndKeepTheirData) {
    TempFolder folder;
    const std::string file = folder.File("old.db");
    {
        auto db = SqliteDb::Open(file);
        ASSERT_TRUE(db);
        // Builds a file at schema version 1 and fills its table directly, as the services would
        // upgrade it on opening. The scope closes this handle before the core takes the file.
        ASSERT_TRUE(MigrateSchema(*db.Value(), 1));
        ASSERT_TRUE(
            db.Value()->Exec("INSERT INTO tree_leaf(path, kind, value) VALUES('users/old1/arenaRating/', 2, 1200),"
                             "('users/old1/username/', 3, 'Veteran'), ('users/old2/arenaRating/', 2, 800)"));
    }
    auto clock = std::make_shared<ManualClock>(1);
    auto core = ServiceCore::Open([&] {
        ServiceOptions options = TestOptions(folder, clock);
        options.file = file;
        return options;
    }());
    ASSERT_TRUE(core) << core.Message();
    auto found = core.Value()->Db().Query(Admin, "users", {"arenaRating", PlainValue(std::int64_t{1000}), {}, {}});
    ASSERT_TRUE(found);
    // Of the ratings 1200 and 800 only the first reaches the lower bound of 1000.
    ASSERT_EQ(found->ChildrenCount(), 1u);
    EXPECT_EQ(found->Children()[0].Child("username").Value(), PlainValue(std::string("Veteran")));
    EXPECT_TRUE(core.Value()->Games().SignInLocalPlayer(TestDeviceKey("device"))) << "tables of the new version exist";
    core.Value().reset();

    auto db = SqliteDb::Open(file);
    EXPECT_EQ(SchemaVersion(*db.Value()), CurrentSchemaVersion);
    // Marks the file as written by a schema far above CurrentSchemaVersion. Opening it must fail
    // rather than work on tables it does not know.
    ASSERT_TRUE(db.Value()->Exec("PRAGMA user_version = 99"));
    db.Value().reset();
    ServiceOptions newer = TestOptions(folder, clock);
    newer.file = file;
    auto refused = ServiceCore::Open(newer);
    ASSERT_FALSE(refused);
    EXPECT_NE(refused.Message().find("newer version"), std::string::npos);
}

// A writer killed with SIGKILL in the middle of a stream of writes: every
// write it acknowledged must be in the file, and the file must be sound.
TEST(DurabilityTest, KilledWriterKeepsEveryAcknowledgedWrite) {
    TempFolder folder;
    const std::string file = folder.File("killed.db");
    int acks[2];
    ASSERT_EQ(pipe(acks), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    // The child leaves through _exit alone, so it never runs the rest of the test program or its
    // exit handlers. The codes tell the parent what failed: 2 opening, 3 a database write, 4 the
    // pipe.
    if (child == 0) {
        close(acks[0]);
        ServiceOptions options;
        options.file = file;
        options.durability = Durability::Normal;  // the weaker setting: survives a killed process
        auto core = ServiceCore::Open(options);
        if (!core) {
            _exit(2);
        }
        Database& db = core.Value()->Db();
        auto writer = [&](std::uint32_t lane) {
            for (std::uint32_t i = 0;; ++i) {
                // Lane 0 takes 0, 2, 4 and lane 1 takes 1, 3, 5, so the two threads never share an
                // id.
                const std::uint32_t id = i * 2 + lane;
                if (!db.SetValue(Caller::Operator(), "stream/" + std::to_string(id), PlainValue(std::int64_t{id}))) {
                    _exit(3);
                }
                // The id goes out only after SetValue has succeeded, which makes the pipe a record
                // of acknowledged writes. Four bytes are below PIPE_BUF, so ids from both threads
                // cannot mix.
                if (write(acks[1], &id, sizeof id) != sizeof id) {
                    _exit(4);
                }
            }
        };
        std::thread second(writer, 1u);
        writer(0u);
        second.join();
        _exit(0);
    }
    // While the parent held a write end of its own, its reads would never see the end of the pipe
    // and the draining loop below would hang.
    close(acks[1]);
    std::set<std::uint32_t> acknowledged;
    std::uint32_t id = 0;
    // A child that dies early closes the pipe, read returns 0 and the loop ends short of 300.
    while (acknowledged.size() < 300 && read(acks[0], &id, sizeof id) == sizeof id) {
        acknowledged.insert(id);
    }
    // This succeeds even if the child has already exited, since it has not been waited for yet;
    // the status below tells the two apart.
    ASSERT_EQ(kill(child, SIGKILL), 0);
    // Ids still buffered in the pipe were acknowledged before the kill and count as well.
    while (read(acks[0], &id, sizeof id) == sizeof id) {
        acknowledged.insert(id);
    }
    int status = 0;
    waitpid(child, &status, 0);
    close(acks[0]);
    ASSERT_TRUE(WIFSIGNALED(status)) << "the writer stopped by itself with " << WEXITSTATUS(status);
    ASSERT_GE(acknowledged.size(), 300u);

    auto db = SqliteDb::Open(file);
    ASSERT_TRUE(db);
    EXPECT_EQ(db.Value()->IntegrityCheck(), "ok");
    std::set<std::uint32_t> stored;
    // '0' follows '/' in ASCII, so this range holds exactly the paths that begin with "stream/".
    auto rows = db.Value()->Prepare("SELECT value FROM tree_leaf WHERE path > 'stream/' AND path < 'stream0'");
    while (rows->Step()) {
        stored.insert(static_cast<std::uint32_t>(rows->ColumnInt(0)));
    }
    // Compared in one direction only: a write may have been committed just before the kill without
    // its id reaching the pipe.
    for (std::uint32_t acked : acknowledged) {
        EXPECT_EQ(stored.count(acked), 1u) << "acknowledged write " << acked << " was lost";
    }
}

}  // namespace
}  // namespace services::testing
