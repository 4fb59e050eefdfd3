/*
 * Covers what happens to a database file that cannot be used: how its state is judged, and how it
 * is moved away with its journal. Both tests work on plain files in a temporary folder, without
 * opening a service.
 */
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "services/DamagedFile.h"
#include "tests/services/ServiceFixture.h"

namespace services::testing {
namespace {

namespace fs = std::filesystem;

std::string Text(const std::string& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

TEST(DamagedFile, SettingAsideTwiceInOneSecondKeepsBothFilesWithTheirJournalsAndOwnerOnly) {
    TempFolder folder;
    const std::string file = folder.File("starsquad.db");
    // One fixed time serves both rounds, so a name built from the time alone would be the same
    // twice and the second file would replace the first.
    const auto now = std::chrono::system_clock::now();
    std::vector<std::string> kept;
    for (const std::string round : {"first", "second"}) {
        // The temporary stream closes at the end of the statement, so the text is on disk before
        // the file is moved.
        std::ofstream(file) << round;
        std::ofstream(file + "-wal") << round + " wal";
        // Group read is granted on purpose, so that the final check shows it was taken away.
        fs::permissions(file, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
        auto aside = SetDamagedFileAside(file, now);
        ASSERT_TRUE(aside) << aside.Message();
        kept.push_back(aside.Value());
        EXPECT_FALSE(fs::exists(file));
        EXPECT_FALSE(fs::exists(file + "-wal"));
    }
    ASSERT_NE(kept[0], kept[1]);
    EXPECT_TRUE(fs::path(kept[0]).filename().string().starts_with("starsquad.db.damaged-")) << kept[0];
    EXPECT_EQ(Text(kept[0]), "first");
    EXPECT_EQ(Text(kept[1]), "second");
    EXPECT_EQ(Text(kept[1] + "-wal"), "second wal");
    EXPECT_EQ(fs::status(kept[1]).permissions() & fs::perms::all, fs::perms::owner_read | fs::perms::owner_write);
}

TEST(DamagedFile, OnlyBrokenFilesCountAsDamaged) {
    TempFolder folder;
    const std::string missing = folder.File("missing.db");
    // A missing or zero-length file counts as sound, since it holds no data that could be broken.
    EXPECT_EQ(CheckDatabaseFile(missing).state, FileState::Sound);
    const std::string empty = folder.File("empty.db");
    std::ofstream(empty).flush();
    EXPECT_EQ(CheckDatabaseFile(empty).state, FileState::Sound);
    const std::string text = folder.File("text.db");
    std::ofstream(text) << std::string(5000, 'x');
    EXPECT_EQ(CheckDatabaseFile(text).state, FileState::Damaged);
    const std::string locked = folder.File("locked.db");
    std::ofstream(locked) << "SQLite format 3";
    fs::permissions(locked, fs::perms::none);
    if (::geteuid() != 0) {  // root reads it anyway
        EXPECT_EQ(CheckDatabaseFile(locked).state, FileState::Unreadable) << "no right to read is not damage";
    }
}

}  // namespace
}  // namespace services::testing
