// Start-up on a damaged database file: the file is kept aside, what can be
// read comes back in a fresh file, the player is told, and the game goes on.

#include <sys/stat.h>

#include <fstream>
#include <iterator>
#include <random>

#include "platform/online/StartEmbeddedBackend.h"
#include "services/Schema.h"
#include "services/Sqlite.h"
#include "tests/platform/online/OnlineFixture.h"
#include "tests/support/DeviceKeys.h"

namespace online::testing {
namespace {

namespace fs = std::filesystem;
const services::Caller Operator = services::Caller::Operator();
// Damage offsets are rounded down to multiples of this, so a hit covers one whole database page
// instead of parts of two. It has to match the page size of the file under test.
constexpr std::uintmax_t PageSize = 4096;
constexpr int FillerEvents = 3000;

std::string Bytes(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// The seed is fixed, so each run writes the same noise and a failure can be repeated.
void OverwriteWithNoise(const fs::path& file, std::uintmax_t offset, std::uintmax_t size) {
    std::mt19937 noise(42);
    std::string bytes(size, '\0');
    for (char& byte : bytes) {
        byte = static_cast<char>(noise());
    }
    // Opening with both in and out keeps the existing content; out alone would truncate the file
    // and leave nothing around the noise.
    std::fstream out(file, std::ios::binary | std::ios::in | std::ios::out);
    out.seekp(static_cast<std::streamoff>(offset));
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

std::unique_ptr<services::SqliteDb> OpenRaw(const fs::path& file) {
    auto db = services::SqliteDb::Open(file.string());
    EXPECT_TRUE(db) << db.Message();
    return std::move(db).Value();
}

// Gives the first column of the first row, or -1 when the query has no row. Any single integer can
// be fetched this way, such as a page number.
std::int64_t Count(const fs::path& file, std::string_view sql) {
    auto db = services::SqliteDb::Open(file.string(), true);
    auto count = db.Value()->Prepare(sql);
    return count->Step() ? count->ColumnInt(0) : -1;
}

// The -wal and -shm companions share the prefix of the file they belong to, so they are skipped
// and one recovery counts as one kept file.
std::vector<fs::path> KeptFiles(const fs::path& folder) {
    std::vector<fs::path> kept;
    for (const auto& entry : fs::directory_iterator(folder)) {
        const std::string name = entry.path().filename().string();
        if (name.starts_with("starsquad.db.damaged-") && !name.ends_with("-wal") && !name.ends_with("-shm")) {
            kept.push_back(entry.path());
        }
    }
    return kept;
}

class DamagedDatabaseTest : public ::testing::Test {
protected:
    // Also runs when a failed ASSERT has left the test body early, before its own release of the
    // default backend, and before m_dir is destroyed.
    void TearDown() override { Backend::SetDefault(nullptr); }

    fs::path File() const { return m_dir.Path() / "starsquad.db"; }
    // Folder, device and key are the same on each call, so a second call in a test is a restart on
    // the same file.
    EmbeddedStart Start() {
        return StartEmbeddedBackend(m_dir.Path(), "device-R", TestDeviceKey("device-R"), RepoSeedFolder());
    }
    // Needs a start that succeeded, so callers assert start.backend first. Keep start alive while
    // the returned reference is in use.
    static services::ServiceCore& CoreOf(const EmbeddedStart& start) {
        return std::dynamic_pointer_cast<embedded::EmbeddedBackend>(start.backend)->Core();
    }

    // A seeded file with one player's profile, then analytics events that
    // fill the pages after it: damage to the end of the file spares the profile.
    void MakeFileWithProfile() {
        {
            EmbeddedStart start = Start();
            ASSERT_TRUE(start.backend) << start.error;
            services::ServiceCore& core = CoreOf(start);
            ASSERT_TRUE(core.Accounts().AddAccountWithoutSignIn("pilot-1"));
            ASSERT_TRUE(
                core.Db().SetJson(Operator, "users/pilot-1", R"({"username": "Pilot One", "arenaRating": 1234})"));
            // The default reference is dropped here and start goes at the end of the scope, so the
            // database is closed before its size is taken. While open, new pages could still sit
            // in the -wal and be missed.
            Backend::SetDefault(nullptr);
        }
        profileEnd = fs::file_size(File());
        {
            auto db = OpenRaw(File());
            // One transaction for all the rows; without it each of the 3000 inserts would be a
            // commit of its own.
            services::SqliteTransaction transaction(*db);
            for (int i = 0; i < FillerEvents; ++i) {
                auto insert = db->Prepare(
                    "INSERT INTO analytics_events(time_ms, uid, event, params) VALUES(?1, 'pilot-1', ?2, '{}')");
                // time_ms is the loop index, so the rows run from 0 to 2999 without gaps and a
                // later min and max show which ends survived.
                insert->Bind(1, static_cast<std::int64_t>(i))
                    .Bind(2, std::string_view("battle_end_event_with_a_long_name"));
                ASSERT_TRUE(insert->Run());
            }
            ASSERT_TRUE(transaction.Commit());
        }
        fileEnd = fs::file_size(File());
        ASSERT_FALSE(fs::exists(File().string() + "-wal")) << "the events must be in the file itself";
        // With more than 16 pages of events, the midpoint used by the damage cases lies more than
        // 8 pages past the profile.
        ASSERT_GT(fileEnd, profileEnd + 16 * PageSize);
    }

    // File sizes in bytes before and after the events were added; the pages between them came with
    // the events.
    std::uintmax_t profileEnd = 0;
    std::uintmax_t fileEnd = 0;
    TempDir m_dir;
};

struct Damage {
    const char* what;
    void (*apply)(const fs::path& file, std::uintmax_t profileEnd, std::uintmax_t fileEnd);
    bool profileSurvives;
};

const Damage Damages[] = {
    {"garbage over the whole file",
     [](const fs::path& file, std::uintmax_t, std::uintmax_t end) { OverwriteWithNoise(file, 0, end); }, false},
    {"the file cut short in the events",
     [](const fs::path& file, std::uintmax_t profileEnd, std::uintmax_t end) {
         // Cuts at the page boundary at or below the midpoint of the events. With profileEnd
         // 200704 and end 409600 the midpoint is 305152, which rounds down to page offset 74 *
         // 4096 = 303104.
         fs::resize_file(file, (profileEnd + (end - profileEnd) / 2) / PageSize * PageSize);
     },
     true},
    {"one page of the events overwritten (the integrity check fails)",
     [](const fs::path& file, std::uintmax_t profileEnd, std::uintmax_t end) {
         // Header and profile pages stay intact, so the damage shows only when the pages
         // themselves are checked.
         OverwriteWithNoise(file, (profileEnd + (end - profileEnd) / 2) / PageSize * PageSize, PageSize);
     },
     true},
    {"a table gone from the file",
     [](const fs::path& file, std::uintmax_t, std::uintmax_t) {
         // Each remaining page is valid to SQLite here; only the schema is incomplete.
         ASSERT_TRUE(OpenRaw(file)->Exec("DROP TABLE leaderboard_defs"));
     },
     true},
};

TEST_F(DamagedDatabaseTest, ADamagedFileIsKeptAsideAndWhatReadsComesBackInAWorkingDatabase) {
    for (const Damage& damage : Damages) {
        SCOPED_TRACE(damage.what);
        // A kept file left from the previous case would be counted again below, so each case
        // starts from an empty folder.
        fs::remove_all(m_dir.Path());
        fs::create_directories(m_dir.Path());
        MakeFileWithProfile();
        damage.apply(File(), profileEnd, fileEnd);
        // Read after the damage and before the restart, because the restart puts a fresh file at
        // this path.
        const std::string damagedBytes = Bytes(File());

        EmbeddedStart start = Start();
        ASSERT_TRUE(start.backend) << start.error;
        const std::vector<fs::path> kept = KeptFiles(m_dir.Path());
        ASSERT_EQ(kept.size(), 1u);
        EXPECT_EQ(Bytes(kept.front()), damagedBytes);
        // The mask drops the set-id and sticky bits, leaving the comparison to read and write for
        // the owner and nothing for others.
        EXPECT_EQ(fs::status(kept.front()).permissions() & fs::perms::all,
                  fs::perms::owner_read | fs::perms::owner_write);
        EXPECT_NE(start.recoveryNotice.find("damaged"), std::string::npos) << start.recoveryNotice;
        EXPECT_NE(start.recoveryNotice.find(kept.front().string()), std::string::npos) << start.recoveryNotice;

        services::ServiceCore& core = CoreOf(start);
        // Seed data is there whether or not it could be read back.
        EXPECT_EQ(core.Db().Read(Operator, "balance")->Child("initArenaRating").Value(),
                  services::PlainValue(std::int64_t{1000}));
        EXPECT_EQ(core.Games().AchievementDefinitions().size(), 10u);
        // In the dropped-table case these rows can't come from the old file, so they show that the
        // table was created and seeded again.
        EXPECT_EQ(Count(File(), "SELECT count(*) FROM leaderboard_defs"), 2);
        // Equal start and end bounds make this an exact match on 1234. The query has to succeed
        // even when no profile came back.
        auto rated = core.Db().Query(
            Operator, "users",
            {"arenaRating", services::PlainValue(std::int64_t{1234}), services::PlainValue(std::int64_t{1234}), {}});
        ASSERT_TRUE(rated) << rated.Message();
        if (damage.profileSurvives) {
            EXPECT_EQ(core.Db().Read(Operator, "users/pilot-1/username")->Value(),
                      services::PlainValue(std::string("Pilot One")));
            EXPECT_EQ(rated->ChildrenCount(), 1u) << "the rating index is rebuilt from the recovered tree";
            EXPECT_NE(start.recoveryNotice.find("recovered"), std::string::npos) << start.recoveryNotice;
        } else {
            EXPECT_FALSE(core.Db().Read(Operator, "users/pilot-1")->Exists());
            EXPECT_NE(start.recoveryNotice.find("None of it could be read"), std::string::npos) << start.recoveryNotice;
        }
        ASSERT_TRUE(core.Db().SetValue(Operator, "users/pilot-2/username", services::PlainValue(std::string("Two"))));
        EXPECT_EQ(services::SqliteDb::Open(File().string(), true).Value()->IntegrityCheck(), "ok");
        // Lets go of the database before the next case deletes its folder.
        Backend::SetDefault(nullptr);
    }
}

TEST_F(DamagedDatabaseTest, OneLostPageOfATableLeavesTheRowsOnEitherSideOfIt) {
    MakeFileWithProfile();
    // dbstat has a row for each page, and ordering by path follows the tree. Skipping ten leaves
    // picks the eleventh, which has rows on both sides.
    const std::int64_t page = Count(File(),
                                    "SELECT pageno FROM dbstat WHERE name = 'analytics_events' AND pagetype = 'leaf' "
                                    "ORDER BY path LIMIT 1 OFFSET 10");
    // Rejects both -1 for no such leaf and page 1, which holds the file header and the schema.
    ASSERT_GT(page, 1);
    // SQLite numbers pages from 1, so page 12 starts at byte 11 * 4096 = 45056.
    OverwriteWithNoise(File(), static_cast<std::uintmax_t>(page - 1) * PageSize, PageSize);
    EmbeddedStart start = Start();
    ASSERT_TRUE(start.backend) << start.error;
    EXPECT_NE(start.recoveryNotice.find("some parts could not be read"), std::string::npos) << start.recoveryNotice;
    auto db = services::SqliteDb::Open(File().string(), true);
    auto range = db.Value()->Prepare("SELECT count(*), min(time_ms), max(time_ms) FROM analytics_events");
    ASSERT_TRUE(range->Step());
    EXPECT_LT(range->ColumnInt(0), FillerEvents);
    EXPECT_GT(range->ColumnInt(0), FillerEvents / 2);
    // Finding both 0 and 2999 shows that reading went on past the hole instead of stopping at it.
    EXPECT_EQ(range->ColumnInt(1), 0);
    EXPECT_EQ(range->ColumnInt(2), FillerEvents - 1);
}

TEST_F(DamagedDatabaseTest, WritesStillInTheJournalOfAStoppedRunAreRecoveredToo) {
    MakeFileWithProfile();
    {
        // The files as a run killed after this write leaves them: the write only in the -wal.
        EmbeddedStart start = Start();
        ASSERT_TRUE(start.backend) << start.error;
        ASSERT_TRUE(CoreOf(start).Db().SetValue(Operator, "users/pilot-1/arenaRating",
                                                services::PlainValue(std::int64_t{1500})));
        // Copied while the backend is still open, since a clean close would move the write into
        // the main file and remove the -wal.
        for (const char* suffix : {"", "-wal", "-shm"}) {
            fs::copy_file(File().string() + suffix, File().string() + ".crash" + suffix);
        }
        Backend::SetDefault(nullptr);
    }
    for (const char* suffix : {"", "-wal", "-shm"}) {
        // Replaces the cleanly closed database, which already contains the write, with the copies
        // taken mid-run.
        fs::rename(File().string() + ".crash" + suffix, File().string() + suffix);
    }
    // With an empty journal the rest of the test would prove nothing about it.
    ASSERT_GT(fs::file_size(File().string() + "-wal"), 0u);
    fs::resize_file(File(), (profileEnd + (fileEnd - profileEnd) / 2) / PageSize * PageSize);

    EmbeddedStart start = Start();
    ASSERT_TRUE(start.backend) << start.error;
    ASSERT_FALSE(start.recoveryNotice.empty());
    // The main file was closed with 1234, so 1500 shows that the journal was read along with the
    // cut file.
    EXPECT_EQ(CoreOf(start).Db().Read(Operator, "users/pilot-1/arenaRating")->Value(),
              services::PlainValue(std::int64_t{1500}));
    const std::vector<fs::path> kept = KeptFiles(m_dir.Path());
    ASSERT_EQ(kept.size(), 1u);
    EXPECT_TRUE(fs::exists(kept.front().string() + "-wal")) << "the journal is kept with its file";
}

TEST_F(DamagedDatabaseTest, ASoundFileAndOneFromANewerBuildAreLeftAlone) {
    MakeFileWithProfile();
    EmbeddedStart sound = Start();
    ASSERT_TRUE(sound.backend) << sound.error;
    EXPECT_EQ(sound.recoveryNotice, "");
    EXPECT_EQ(CoreOf(sound).Db().Read(Operator, "users/pilot-1/username")->Value(),
              services::PlainValue(std::string("Pilot One")));
    // Both references must go so that the file is closed before it is opened directly.
    sound = {};
    Backend::SetDefault(nullptr);

    // Only the version number changes and the tables stay sound, so a refusal can come from
    // nothing but the version.
    ASSERT_TRUE(OpenRaw(File())->Exec("PRAGMA user_version = " + std::to_string(services::CurrentSchemaVersion + 1)));
    const std::string newer = Bytes(File());
    EmbeddedStart refused = Start();
    EXPECT_FALSE(refused.backend);
    EXPECT_NE(refused.error.find("newer version"), std::string::npos) << refused.error;
    EXPECT_EQ(refused.recoveryNotice, "");
    // A refused start must leave the file byte for byte as it was, with no copy set aside.
    EXPECT_EQ(Bytes(File()), newer);
    EXPECT_TRUE(KeptFiles(m_dir.Path()).empty());
}

}  // namespace
}  // namespace online::testing
