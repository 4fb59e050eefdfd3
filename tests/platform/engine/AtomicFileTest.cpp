/*
 * Checks WriteFileAtomically on the real file system, for a file that gets replaced and for writes
 * that cannot succeed. Tests work below a randomly named folder in the system's temporary
 * directory. SetUp only picks that name, so the write itself has to create the missing parent
 * folders, and TearDown removes the whole tree.
 */
#include "platform/engine/AtomicFile.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>

namespace engine {
namespace {

class AtomicFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::random_device rd;
        m_root = std::filesystem::temp_directory_path() / ("ss_atomic_test_" + std::to_string(rd()));
    }
    void TearDown() override {
        std::error_code ec;
        // This overload reports file system errors in ec instead of throwing, so a failed cleanup
        // does not fail the test.
        std::filesystem::remove_all(m_root, ec);
    }
    static std::string Read(const std::filesystem::path& file) {
        std::ifstream in(file, std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        return text.str();
    }

    std::filesystem::path m_root;
};

TEST_F(AtomicFileTest, ReplacesTheFileWithTheWantedModeAndLeavesNoTemporary) {
    const std::filesystem::path file = m_root / "deeper" / "prefs.json";
    ASSERT_TRUE(WriteFileAtomically(file, "first", 0600));
    ASSERT_TRUE(WriteFileAtomically(file, "second", 0600));
    EXPECT_EQ(Read(file), "second");
    struct stat status {};
    ASSERT_EQ(::stat(file.c_str(), &status), 0);
    // The mask drops the file type bits, so a regular file's 0100600 compares as 0600.
    EXPECT_EQ(status.st_mode & 0777, 0600u);
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(file.parent_path()), {}), 1)
        << "only the file itself is left";
}

TEST_F(AtomicFileTest, AFailedWriteLeavesTheOldFile) {
    const std::filesystem::path file = m_root / "device-id";
    ASSERT_TRUE(WriteFileAtomically(file, "old", 0600));
    // A folder where the temporary file must go makes the write fail.
    std::filesystem::create_directories(m_root / "device-id.tmp" / "blocker");
    EXPECT_FALSE(WriteFileAtomically(file, "new", 0600));
    EXPECT_EQ(Read(file), "old");
    // The parent is a regular file here, so no folder can be made in its place.
    EXPECT_FALSE(WriteFileAtomically(m_root / "device-id" / "below-a-file", "x", 0600));
}

}  // namespace
}  // namespace engine
