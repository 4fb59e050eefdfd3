/*
 * Runs the content checker over broken copies of a valid content folder and compares the problem
 * lines it returns with the ones written down for each case. For each parameter, SetUp copies the
 * base content to a temporary folder, Overlay lays the broken files over it and collects the
 * expected lines, and the checker then reads the merged folder. Plain tests cover the other side:
 * base and shipped content yield no problems, and the command's exit status tells the two apart.
 */
#include <gmock/gmock.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "platform/engine/Paths.h"
#include "tools/sim/ContentChecker.h"

namespace {

namespace fs = std::filesystem;
using ::testing::IsEmpty;
using ::testing::UnorderedElementsAreArray;

const fs::path Fixtures = fs::path(STARSQUAD_SOURCE_DIR) / "tests/tools/fixtures";

// The valid base content with one broken fixture laid over it.
class ContentCheckerTest : public ::testing::TestWithParam<std::string> {
protected:
    void SetUp() override {
        std::random_device rd;
        // The random suffix keeps cases that run in parallel processes out of each other's
        // folders.
        m_root = fs::temp_directory_path() / ("ss_content_check_" + std::to_string(rd()));
        fs::copy(Fixtures / "base", m_root, fs::copy_options::recursive);
    }
    void TearDown() override {
        std::error_code ec;
        // With an error code, a failed removal does not throw out of TearDown.
        fs::remove_all(m_root, ec);
    }
    // Overlays the fixture's files and returns its expected problem lines.
    std::vector<std::string> Overlay(const std::string& fixture) {
        std::vector<std::string> expected;
        for (const auto& entry : fs::recursive_directory_iterator(Fixtures / fixture)) {
            const fs::path relative = fs::relative(entry.path(), Fixtures / fixture);
            if (entry.is_directory()) {
                // The iterator yields a folder before its contents, so the target folder exists
                // when copy_file needs it.
                fs::create_directories(m_root / relative);
            } else if (relative == "expected.txt") {
                std::ifstream in(entry.path());
                for (std::string line; std::getline(in, line);) {
                    if (const auto at = line.find("{root}"); !line.empty()) {
                        // Each search restarts at the front of the line, so the loop relies on the
                        // folder's path not containing {root}; 6 is the placeholder's length.
                        for (auto pos = at; pos != std::string::npos; pos = line.find("{root}")) {
                            line.replace(pos, 6, m_root.string());
                        }
                        expected.push_back(line);
                    }
                }
            } else {
                fs::copy_file(entry.path(), m_root / relative, fs::copy_options::overwrite_existing);
            }
        }
        return expected;
    }

    fs::path m_root;
};

TEST_P(ContentCheckerTest, ReportsTheBrokenFieldAndNothingElse) {
    const std::vector<std::string> expected = Overlay(GetParam());
    // Without expected lines, a checker that found nothing would pass.
    ASSERT_FALSE(expected.empty());
    EXPECT_THAT(content_check::ContentChecker(m_root).Run(), UnorderedElementsAreArray(expected));
}

INSTANTIATE_TEST_SUITE_P(BrokenFixtures, ContentCheckerTest,
                         ::testing::Values("unresolved_reference", "duplicate_id", "parallel_lists",
                                           "unknown_enumeration", "fraction_out_of_range", "missing_stand_point",
                                           "arena_placeholders", "game_scene_lists", "catalog_order", "unknown_clip",
                                           "missing_required_field", "level_gap", "unregistered_operation"));

TEST(ContentChecker, BaseFixtureAndShippedContentPass) {
    content_check::ContentChecker base(Fixtures / "base");
    EXPECT_THAT(base.Run(), IsEmpty());
    EXPECT_EQ(base.Counts().playerHeroes, 2);
    EXPECT_EQ(base.Counts().levels.at("Proxima"), 1);

    content_check::ContentChecker shipped(engine::DefaultContentRoot());
    EXPECT_THAT(shipped.Run(), IsEmpty());
    // A lower bound, so adding heroes does not break the test.
    EXPECT_GE(shipped.Counts().playerHeroes, 12);
}

TEST(ContentChecker, CommandExitsNonZeroOnAnyProblem) {
    const std::string sim = STARSQUAD_SIM_BINARY;
    const std::string quiet = " > /dev/null 2>&1";
    // std::system returns a wait status, which is 0 only for a normal exit with code 0.
    EXPECT_EQ(std::system((sim + " --check --content " + (Fixtures / "base").string() + quiet).c_str()), 0);
    const int broken =
        std::system((sim + " --check --content " + (Fixtures / "parallel_lists").string() + quiet).c_str());
    EXPECT_NE(broken, 0) << "a fixture on its own lacks the game scene and more";
}

}  // namespace
