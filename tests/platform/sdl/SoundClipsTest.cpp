/*
 * Checks the built sound clips as files, then the SoundPlayer that serves them. The first test
 * decodes each .wav in the sounds folder with SDL and measures its loudest sample; the others
 * drive a player on SDL's dummy audio driver through lookup, mixing, pausing and a corrupt file.
 * The dummy drivers are chosen through environment variables, so UseDummyDrivers comes before a
 * player is constructed.
 */
#include "TestWindow.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>

namespace engine::sdl::test {
namespace {

// The clips the build synthesised, where the game looks for them.
const std::filesystem::path Sounds = DefaultSoundsFolder();

TEST(SoundClips, EveryBuiltClipParsesAndIsAudible) {
    std::vector<std::filesystem::path> files;
    for (const auto& entry : std::filesystem::directory_iterator(Sounds)) {
        if (entry.path().extension() == ".wav") {
            files.push_back(entry.path());
        }
    }
    ASSERT_GE(files.size(), 20u);
    for (const std::string name : {"button_click", "hit", "critical_hit", "heal", "death_robot_1", "victory", "defeat",
                                   "explosion", "laser_shot", "coin", "ambient_hum"}) {
        EXPECT_TRUE(std::filesystem::exists(Sounds / (name + ".wav"))) << name;
    }
    for (const auto& file : files) {
        SDL_AudioSpec wav{};
        Uint8* buffer = nullptr;
        Uint32 bytes = 0;
        ASSERT_NE(SDL_LoadWAV(file.c_str(), &wav, &buffer, &bytes), nullptr) << file << ": " << SDL_GetError();
        EXPECT_EQ(wav.format, AUDIO_S16LSB) << file;
        const auto* samples = reinterpret_cast<const Sint16*>(buffer);
        int peak = 0;
        for (Uint32 i = 0; i < bytes / 2; ++i) {
            // Widened to int, the lowest sample, -32768, becomes 32768 instead of overflowing, and
            // so fails the clipping check below.
            peak = std::max(peak, std::abs(static_cast<int>(samples[i])));
        }
        // The buffer was allocated by SDL and samples points into it, so it is freed only once the
        // peak is known.
        SDL_FreeWAV(buffer);
        EXPECT_GT(peak, 3000) << file << " is silent";
        EXPECT_LT(peak, 32767) << file << " clips";
        const std::string stem = file.stem().string();
        EXPECT_TRUE(std::all_of(stem.begin(), stem.end(),
                                [](char c) { return std::islower(c) || std::isdigit(c) || c == '_'; }))
            << stem << " is not lower_snake_case";
    }
}

TEST(SoundPlayer, LoadsClipsOnceAndRefusesMissingOnes) {
    UseDummyDrivers();
    SoundPlayer player(Sounds);
    const auto click = player.Clip("button_click");
    ASSERT_NE(click, nullptr);
    EXPECT_GT(click->samples.size(), 1000u);
    EXPECT_EQ(player.Clip("button_click"), click) << "cached";
    EXPECT_EQ(player.Clip("no_such_clip"), nullptr);
    EXPECT_EQ(player.Clip("../sounds/button_click"), nullptr) << "names never reach outside the folder";
    // Playing works with or without a device, and a missing clip is harmless.
    player.PlayOneShot("button_click", 1.0f);
    player.PlayOneShot("no_such_clip", 1.0f);
    player.SetMasterVolume(0.0f);
    player.SetPaused(true);
}

TEST(SoundPlayer, DeviceMixesShotsToTheirEndAndPauseHoldsThem) {
    UseDummyDrivers();
    SoundPlayer player(Sounds);
    ASSERT_TRUE(player.HasDevice()) << "the dummy audio driver opens a device";
    auto waitForSilence = [&player]() {
        // Gives up after 200 waits of 10 ms, about two seconds, so a stuck shot fails the test
        // rather than hanging it.
        for (int i = 0; i < 200 && player.ActiveShots() > 0; ++i) {
            SDL_Delay(10);
        }
        return player.ActiveShots() == 0;
    };
    // Pausing before the shots start keeps either from ending early; the 150 ms delay gives a
    // pause that does not hold time to show.
    player.SetPaused(true);
    player.PlayOneShot("button_click", 1.0f);
    player.PlayOneShot("button_click", 0.5f);
    SDL_Delay(150);
    EXPECT_EQ(player.ActiveShots(), 2u) << "paused shots wait";
    player.SetPaused(false);
    EXPECT_TRUE(waitForSilence());
}

TEST(SoundPlayer, BrokenWavFilePlaysNothing) {
    UseDummyDrivers();
    const auto folder = std::filesystem::temp_directory_path() / "starsquad-sdl-broken-sounds";
    std::filesystem::create_directories(folder);
    // The temporary stream closes at the end of this statement, so the text is written out before
    // the player looks for it.
    std::ofstream(folder / "broken.wav") << "RIFF not really";
    SoundPlayer player(folder);
    EXPECT_EQ(player.Clip("broken"), nullptr);
    player.PlayOneShot("broken", 1.0f);
    std::filesystem::remove_all(folder);
}

}  // namespace
}  // namespace engine::sdl::test
