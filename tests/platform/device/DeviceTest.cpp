/*
 * Checks what the game keeps on the device and how it deals with the system around it. The id, the
 * key and the credentials are created in a temporary directory, read again, damaged and read once
 * more, so both reuse and recovery are covered. Old preference entries are followed into the
 * credential store, links are passed to a small script that writes down its arguments, and the
 * reachability override is set and cleared.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

#include "platform/device/Application.h"
#include "platform/device/DeviceCredentials.h"
#include "platform/device/DeviceId.h"
#include "platform/device/DeviceKey.h"
#include "platform/device/FileCredentialStore.h"
#include "platform/device/Reachability.h"
#include "platform/engine/PlayerPrefs.h"
#include "tests/platform/online/OnlineFixture.h"

namespace device {
namespace {

using online::testing::TempDir;

// Keeps only the permission bits, so the result compares directly with values such as 0600. If the
// file can't be read the test fails and the zeroed struct gives 0.
unsigned ModeOf(const std::filesystem::path& file) {
    struct stat status {};
    EXPECT_EQ(::stat(file.c_str(), &status), 0) << file;
    return status.st_mode & 0777u;
}

// A missing file gives an empty string, which the wait for the launcher's output relies on.
std::string ReadText(const std::filesystem::path& file) {
    std::ifstream in(file);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

TEST(DeviceIdTest, MadeOnceKeptPrivateAndReplacedWhenBroken) {
    TempDir dir;
    const std::string id = LoadOrCreateDeviceId(dir.Path());
    EXPECT_EQ(id.size(), 32u);
    EXPECT_EQ(LoadOrCreateDeviceId(dir.Path()), id);
    EXPECT_EQ(ModeOf(dir.Path() / "device-id"), 0600u);

    // Damaged content leads to a new id, not an error. The next call must return that same id,
    // which shows that the replacement was written back.
    std::ofstream(dir.Path() / "device-id") << "not an id";
    const std::string replaced = LoadOrCreateDeviceId(dir.Path());
    EXPECT_NE(replaced, id);
    EXPECT_EQ(LoadOrCreateDeviceId(dir.Path()), replaced);
}

TEST(DeviceKeyTest, MadeOnceKeptInTheCredentialStoreAndReplacedWhenBroken) {
    TempDir dir;
    FileCredentialStore store(dir.Path() / "credentials.json");
    const std::string key = LoadOrCreateDeviceKey(store);
    EXPECT_EQ(key.size(), 64u);
    EXPECT_EQ(store.Get("deviceKey"), key);
    EXPECT_EQ(LoadOrCreateDeviceKey(store), key);

    // The store accepts any string, so it is the key's loader that must reject this one and save a
    // new key in its place.
    ASSERT_TRUE(store.Set("deviceKey", "short"));
    const std::string replaced = LoadOrCreateDeviceKey(store);
    EXPECT_NE(replaced, key);
    EXPECT_EQ(LoadOrCreateDeviceKey(store), replaced);
}

TEST(CredentialStoreTest, FileIsReadableByTheUserOnly) {
    TempDir dir;
    FileCredentialStore store(dir.Path() / "credentials.json");
    EXPECT_FALSE(store.Get("email"));
    ASSERT_TRUE(store.Set("email", "ann@example.com"));
    ASSERT_TRUE(store.Set("pass", "correct horse"));
    EXPECT_EQ(ModeOf(store.File()), 0600u);
    EXPECT_EQ(store.Get("pass"), "correct horse");
    store.Remove("pass");
    EXPECT_FALSE(store.Get("pass"));
    EXPECT_EQ(store.Get("email"), "ann@example.com");

    // A file someone made readable to others is made private when read.
    ::chmod(store.File().c_str(), 0644);
    EXPECT_EQ(store.Get("email"), "ann@example.com");
    EXPECT_EQ(ModeOf(store.File()), 0600u);

    // A file that doesn't parse counts as empty: reading finds nothing, and the next write
    // replaces it with a valid one.
    std::ofstream(store.File()) << "{broken";
    EXPECT_FALSE(store.Get("email"));
    EXPECT_TRUE(store.Set("email", "new@example.com"));
    EXPECT_EQ(store.Get("email"), "new@example.com");
}

TEST(CredentialStoreTest, LegacyPreferenceKeysAreMovedIntoTheStoreThenRemoved) {
    TempDir dir;
    engine::PreferenceStore preferences(dir.Path() / "prefs.json");
    preferences.SetString("email", "old@example.com");
    preferences.SetString("pass", "old secret");
    preferences.SetInt("firstFightDone", 1);
    preferences.Save();

    auto file = std::make_unique<FileCredentialStore>(dir.Path() / "credentials.json");
    // Ownership moves into the wrapper below. This borrowed pointer looks into the inner store
    // directly, to prove that the values really arrived there, and is valid only as long as the
    // wrapper lives.
    FileCredentialStore* inner = file.get();
    // The lambda refers to the local preferences, which must therefore outlive this store.
    LegacyPreferenceCredentials store(std::move(file), [&] { return &preferences; });

    // Reading a key is what moves it: the value goes into the inner store and leaves the
    // preferences. Keys that aren't credentials, such as firstFightDone, stay where they are.
    EXPECT_EQ(store.Get("email"), "old@example.com");
    EXPECT_EQ(store.Get("pass"), "old secret");
    EXPECT_EQ(inner->Get("pass"), "old secret");
    EXPECT_FALSE(preferences.HasKey("email"));
    EXPECT_FALSE(preferences.HasKey("pass"));
    EXPECT_TRUE(preferences.HasKey("firstFightDone"));
    // The secret is gone from the plain preference file too.
    EXPECT_EQ(ReadText(dir.Path() / "prefs.json").find("old secret"), std::string::npos);
    EXPECT_EQ(store.Get("pass"), "old secret");

    // A value in the store wins; a stale copy in the preferences is dropped.
    preferences.SetString("pass", "stale");
    EXPECT_EQ(store.Get("pass"), "old secret");
    EXPECT_FALSE(preferences.HasKey("pass"));
    EXPECT_FALSE(store.Get("nothing"));
}

TEST(OpenUrlTest, OnlyPlainWebLinksAreHandedToTheLauncherAsOneArgument) {
    for (const char* bad : {"file:///etc/passwd", "javascript:alert(1)", "-help", "https://a b", "https://a\nb",
                            "ftp://example.com", ""}) {
        EXPECT_FALSE(IsOpenableUrl(bad)) << bad;
        // This launcher would succeed if it were started, so a false result means that the link
        // was refused before any launch.
        EXPECT_FALSE(OpenURL(bad, "/bin/true")) << bad;
    }

    TempDir dir;
    const std::filesystem::path out = dir.Path() / "args.txt";
    const std::filesystem::path launcher = dir.Path() / "launcher.sh";
    // Writes the argument count and then each argument, with a bar after each. One link passed
    // whole therefore gives "1|link|", while a split one would show a higher count.
    std::ofstream(launcher) << "#!/bin/sh\nprintf '%s|' \"$#\" \"$@\" > '" << out.string() << "'\n";
    ::chmod(launcher.c_str(), 0700);
    // The link is full of characters a shell would act on. It must arrive unchanged, which holds
    // only if no shell reads it on the way.
    const std::string link = "https://example.com/invite?a=1&b=$(touch${IFS}x);c=`id`";
    ASSERT_TRUE(IsOpenableUrl(link));
    ASSERT_TRUE(OpenURL(link, launcher.string()));
    // The launcher may still be at work when the call returns, so its output is awaited for up to
    // 200 x 10 ms = 2 s.
    for (int i = 0; i < 200 && ReadText(out).empty(); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    EXPECT_EQ(ReadText(out), "1|" + link + "|");
    EXPECT_FALSE(OpenURL("https://example.com", (dir.Path() / "missing").string()));
}

TEST(ReachabilityTest, AlwaysReachableUnlessOverridden) {
    EXPECT_EQ(InternetReachability(), NetworkReachability::ReachableViaLocalAreaNetwork);
    OverrideReachability(NetworkReachability::NotReachable);
    EXPECT_EQ(InternetReachability(), NetworkReachability::NotReachable);
    // The override holds for the whole process, so it is cleared here to keep it from reaching
    // other tests.
    OverrideReachability(std::nullopt);
    EXPECT_EQ(InternetReachability(), NetworkReachability::ReachableViaLocalAreaNetwork);
}

}  // namespace
}  // namespace device
