/*
 * Exercises the stored player preferences across engine restarts, with well-formed, truncated and
 * deeply nested files, and the choice of game folders. The preferences tests share one pattern:
 * shut the engine down, put a file in place if needed, start again and read the values. The
 * shutdown comes first because quitting saves, which would overwrite a file written while the
 * engine was still running.
 */
#include "EngineFixture.h"
#include "platform/engine/Paths.h"

#include <gmock/gmock.h>

namespace engine::testing {
namespace {

using PrefsTest = EngineTest;

TEST_F(PrefsTest, ValuesSurviveARestart) {
    PlayerPrefs::SetInt("sounds", 0);
    PlayerPrefs::SetFloat("volume", 0.75f);
    PlayerPrefs::SetString("name", "Vega");
    PlayerPrefs::SetInt("gone", 1);
    PlayerPrefs::DeleteKey("gone");
    RestartEngine();  // quitting saves
    EXPECT_TRUE(PlayerPrefs::HasKey("sounds"));
    // The fallback of 1 differs from the stored 0, so a lost key cannot pass as a saved value.
    EXPECT_EQ(PlayerPrefs::GetInt("sounds", 1), 0);
    EXPECT_FLOAT_EQ(PlayerPrefs::GetFloat("volume"), 0.75f);
    EXPECT_EQ(PlayerPrefs::GetString("name"), "Vega");
    EXPECT_FALSE(PlayerPrefs::HasKey("gone"));
    EXPECT_EQ(PlayerPrefs::GetInt("name", 42), 42) << "a value of another type reads as the fallback";
    EXPECT_FALSE(std::filesystem::exists(ConfigDir() / "prefs.json.tmp"));
}

TEST_F(PrefsTest, CorruptFileStartsEmptyAndIsKeptAside) {
    engine.reset();
    std::filesystem::create_directories(ConfigDir());
    // The temporary stream closes at the end of this statement, so the whole text is on disk
    // before the engine starts. The object is cut off after a comma.
    std::ofstream(ConfigDir() / "prefs.json") << "{\"sounds\": 1,";
    StartEngine();
    EXPECT_FALSE(PlayerPrefs::HasKey("sounds"));
    EXPECT_TRUE(std::filesystem::exists(ConfigDir() / "prefs.json.corrupt"));
    PlayerPrefs::SetInt("sounds", 1);
    PlayerPrefs::Save();
    RestartEngine();
    // A corrupt start must not block later saves.
    EXPECT_EQ(PlayerPrefs::GetInt("sounds"), 1);
}

TEST_F(PrefsTest, NestedValuesAreDroppedAndTheRestKept) {
    engine.reset();
    std::filesystem::create_directories(ConfigDir());
    std::string deep;
    // Each round opens an object and an array, 10000 levels in all, enough to strain a reader that
    // recurses without a limit.
    for (int i = 0; i < 5000; ++i) {
        deep += "{\"a\":[";
    }
    deep += "1";
    for (int i = 0; i < 5000; ++i) {
        deep += "]}";
    }
    std::ofstream(ConfigDir() / "prefs.json") << R"({"sounds": 1, "deep": )" << deep << R"(, "list": [1]})";
    StartEngine();
    EXPECT_EQ(PlayerPrefs::GetInt("sounds"), 1);
    EXPECT_FALSE(PlayerPrefs::HasKey("deep"));
    EXPECT_FALSE(PlayerPrefs::HasKey("list"));
    RestartEngine();  // saving writes the flat file back
    EXPECT_EQ(PlayerPrefs::GetInt("sounds"), 1);
    EXPECT_FALSE(PlayerPrefs::HasKey("deep"));
}

TEST(GamePathsTest, DataDirOverrideReplacesBothFolders) {
    const GamePaths paths = ResolveGamePaths(std::filesystem::path("/tmp/ss"));
    EXPECT_EQ(paths.dataDir, std::filesystem::path("/tmp/ss"));
    EXPECT_EQ(paths.configDir, std::filesystem::path("/tmp/ss"));
    const GamePaths xdg = ResolveGamePaths(std::nullopt);
    EXPECT_EQ(xdg.dataDir.filename(), "starsquad");
    EXPECT_EQ(xdg.configDir.filename(), "starsquad");
}

}  // namespace
}  // namespace engine::testing
