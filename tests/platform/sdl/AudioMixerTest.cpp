/*
 * Checks the mixer by playing short flat clips and comparing the mixed samples with sums worked
 * out by hand. Each call to MixLeft asks for one buffer, and the mixer keeps its position between
 * calls, so successive calls in a test continue the same sounds. Volume, pause and music changes
 * are made between buffers to show what they do to sounds already playing.
 */
#include "platform/sdl/AudioMixer.h"

#include <gtest/gtest.h>

namespace engine::sdl {
namespace {

// Every sample has the same value, so an expected output frame is just the sum of value times
// volume over the clips still playing.
std::shared_ptr<const SoundClip> Constant(float value, std::size_t frames) {
    return std::make_shared<SoundClip>(SoundClip{std::vector<float>(frames, value)});
}

// Mixes `frames` stereo frames and returns the left channel.
std::vector<float> MixLeft(AudioMixer& mixer, std::size_t frames) {
    // The buffer starts at 99, far outside the valid range, so a sample that Mix does not
    // overwrite shows up, even where silence is expected.
    std::vector<float> out(frames * 2, 99.0f);
    mixer.Mix(out, 2);
    std::vector<float> left;
    for (std::size_t i = 0; i < frames; ++i) {
        EXPECT_EQ(out[2 * i], out[2 * i + 1]) << "both channels carry the mix";
        left.push_back(out[2 * i]);
    }
    return left;
}

TEST(AudioMixer, OverlappingShotsAreSummedWithTheirVolumes) {
    AudioMixer mixer;
    mixer.Play(Constant(0.25f, 4), 1.0f);
    mixer.Play(Constant(0.5f, 2), 0.5f);
    // Both clips sound for two frames, 0.25 * 1 + 0.5 * 0.5 = 0.5, then the longer one alone gives
    // 0.25, then silence.
    EXPECT_EQ(MixLeft(mixer, 6), (std::vector<float>{0.5f, 0.5f, 0.25f, 0.25f, 0.0f, 0.0f}));
    EXPECT_EQ(mixer.ActiveVoices(), 0u) << "finished shots are dropped";
}

TEST(AudioMixer, ShotContinuesAcrossBuffersAndLoudSumsAreClamped) {
    AudioMixer mixer;
    mixer.Play(Constant(0.8f, 3), 1.0f);
    mixer.Play(Constant(0.8f, 3), 1.0f);
    mixer.Play(Constant(-0.3f, 3), 1.0f);
    // The clamp applies to the full sum: 0.8 + 0.8 - 0.3 = 1.3 becomes 1.0. Clamping before the
    // negative clip was added would give 0.7.
    EXPECT_EQ(MixLeft(mixer, 2), (std::vector<float>{1.0f, 1.0f}));
    EXPECT_EQ(MixLeft(mixer, 2), (std::vector<float>{1.0f, 0.0f}));
}

TEST(AudioMixer, MasterVolumeZeroSilencesWithoutReplayingLater) {
    AudioMixer mixer;
    mixer.Play(Constant(0.5f, 4), 1.0f);
    mixer.SetMasterVolume(0.0f);
    EXPECT_EQ(MixLeft(mixer, 2), (std::vector<float>{0.0f, 0.0f}));
    mixer.SetMasterVolume(0.5f);
    // Two of the four frames went by while muted, so only two remain, at 0.5 * 0.5 = 0.25.
    EXPECT_EQ(MixLeft(mixer, 4), (std::vector<float>{0.25f, 0.25f, 0.0f, 0.0f}));
}

TEST(AudioMixer, PauseHoldsEveryShotWhereItIs) {
    AudioMixer mixer;
    mixer.Play(Constant(0.5f, 3), 1.0f);
    EXPECT_EQ(MixLeft(mixer, 1), (std::vector<float>{0.5f}));
    mixer.SetPaused(true);
    EXPECT_EQ(MixLeft(mixer, 8), std::vector<float>(8, 0.0f));
    mixer.Play(Constant(0.25f, 1), 1.0f);  // queued while paused
    mixer.SetPaused(false);
    // The eight paused frames used up nothing: the first clip still has two frames left, and the
    // one queued during the pause joins its first, 0.5 + 0.25 = 0.75.
    EXPECT_EQ(MixLeft(mixer, 3), (std::vector<float>{0.75f, 0.5f, 0.0f}));
}

TEST(AudioMixer, BadRequestsPlayNothing) {
    AudioMixer mixer;
    mixer.Play(nullptr, 1.0f);
    mixer.Play(Constant(0.5f, 0), 1.0f);
    // A NaN volume must be refused at the start, since it would turn every sum it entered into
    // NaN.
    mixer.Play(Constant(0.5f, 2), std::numeric_limits<float>::quiet_NaN());
    EXPECT_EQ(mixer.ActiveVoices(), 0u);
    for (std::size_t i = 0; i < AudioMixer::MaxVoices + 5; ++i) {
        mixer.Play(Constant(0.01f, 2), 1.0f);
    }
    // Five requests beyond the limit leave the number of voices at the limit.
    EXPECT_EQ(mixer.ActiveVoices(), AudioMixer::MaxVoices);
}

// Compares with a small tolerance, because products such as 0.5 * 0.1 are not exact in binary
// floating point. The size is asserted first so the loop stays within both lists.
void ExpectNear(const std::vector<float>& actual, const std::vector<float>& expected, const char* what = "") {
    ASSERT_EQ(actual.size(), expected.size()) << what;
    for (std::size_t i = 0; i < actual.size(); ++i) {
        EXPECT_NEAR(actual[i], expected[i], 1e-6f) << what << " at frame " << i;
    }
}

TEST(AudioMixer, MusicLoopsOnItsOwnChannelBesideTheEffects) {
    AudioMixer mixer;
    mixer.SetMusic(std::make_shared<SoundClip>(SoundClip{{0.1f, 0.2f}}));
    mixer.Play(Constant(0.5f, 2), 1.0f);
    // The first volume is the music's and the second the effects'. Frame 0 is 0.1 * 0.5 + 0.5 *
    // 0.5 = 0.3, and from frame 2 the music is alone, repeating 0.05 and 0.1.
    mixer.SetChannelVolumes(0.5f, 0.5f);
    // The effect plays once at half volume; the music repeats at half volume.
    ExpectNear(MixLeft(mixer, 5), {0.3f, 0.35f, 0.05f, 0.1f, 0.05f});
    // Five frames of a two-frame loop have played, so the music goes on with its second sample,
    // 0.2, and then wraps to 0.1.
    mixer.SetChannelVolumes(1.0f, 0.0f);
    mixer.Play(Constant(0.5f, 1), 1.0f);
    ExpectNear(MixLeft(mixer, 2), {0.2f, 0.1f}, "effects at 0 are unheard, music goes on");
    mixer.SetMasterVolume(0.0f);
    ExpectNear(MixLeft(mixer, 1), {0.0f}, "the sound switch mutes the music too");
    mixer.SetMasterVolume(1.0f);
    mixer.SetMusic(nullptr);
    EXPECT_EQ(MixLeft(mixer, 1), (std::vector<float>{0.0f}));
}

}  // namespace
}  // namespace engine::sdl
