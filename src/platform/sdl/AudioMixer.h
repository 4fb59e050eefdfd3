#pragma once
// A small software mixer for one-shot sounds and one music loop: every shot
// plays once from its start at its own volume, overlapping the others, on the
// effects channel; the music clip repeats on the music channel. The master
// volume scales both channels and the master pause holds everything where it
// is. Not thread-safe: the owner serialises calls with the audio callback.

#include <cstddef>
#include <memory>
#include <span>
#include <vector>

namespace engine::sdl {

// A decoded clip: mono samples in [-1, 1] at the mixer's rate.
struct SoundClip {
    std::vector<float> samples;
};

class AudioMixer {
public:
    // Beyond this many overlapping shots the oldest one is dropped.
    static constexpr std::size_t MaxVoices = 32;

    void Play(std::shared_ptr<const SoundClip> clip, float volume);
    void SetMasterVolume(float volume);
    void SetChannelVolumes(float music, float effects);
    // Loops `clip` from its start in place of the last one; null stops the music.
    void SetMusic(std::shared_ptr<const SoundClip> clip);
    void SetPaused(bool paused);
    bool Paused() const { return m_paused; }
    float MasterVolume() const { return m_masterVolume; }
    float MusicVolume() const { return m_musicVolume; }
    float EffectsVolume() const { return m_effectsVolume; }

    // Fills `out` with interleaved frames of `channels` samples (the mono mix
    // on every channel), clamped to [-1, 1]. While paused the output is silent
    // and no shot advances; at master volume 0 shots run on unheard.
    void Mix(std::span<float> out, int channels);

    std::size_t ActiveVoices() const { return m_voices.size(); }

private:
    struct Voice {
        std::shared_ptr<const SoundClip> clip;
        std::size_t position = 0;
        float volume = 1.0f;
    };

    std::vector<Voice> m_voices;
    Voice m_music;  // no clip: no music
    float m_masterVolume = 1.0f;
    float m_musicVolume = 1.0f;
    float m_effectsVolume = 1.0f;
    bool m_paused = false;
};

}  // namespace engine::sdl
