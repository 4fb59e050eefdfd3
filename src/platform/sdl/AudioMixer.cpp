/*
 * Adds up the playing shots and the looping music into the caller's buffer. Play and SetMusic set
 * up voices that share ownership of their clips, and Mix moves each voice's position forward. Both
 * refuse empty clips, and Mix relies on that.
 */
#include "platform/sdl/AudioMixer.h"

#include <algorithm>
#include <cmath>

namespace engine::sdl {

void AudioMixer::Play(std::shared_ptr<const SoundClip> clip, float volume) {
    if (!clip || clip->samples.empty() || !std::isfinite(volume)) {
        return;
    }
    // New voices go to the back and removal keeps their order, so the front one is the oldest.
    if (m_voices.size() >= MaxVoices) {
        m_voices.erase(m_voices.begin());
    }
    m_voices.push_back({std::move(clip), 0, std::clamp(volume, 0.0f, 1.0f)});
}

void AudioMixer::SetMasterVolume(float volume) {
    // std::clamp would let NaN through, so non-finite values become silence.
    m_masterVolume = std::isfinite(volume) ? std::clamp(volume, 0.0f, 1.0f) : 0.0f;
}

void AudioMixer::SetChannelVolumes(float music, float effects) {
    m_musicVolume = std::isfinite(music) ? std::clamp(music, 0.0f, 1.0f) : 0.0f;
    m_effectsVolume = std::isfinite(effects) ? std::clamp(effects, 0.0f, 1.0f) : 0.0f;
}

void AudioMixer::SetMusic(std::shared_ptr<const SoundClip> clip) {
    // Mix wraps the music position modulo the clip's length, which must not be zero.
    if (clip && clip->samples.empty()) {
        clip.reset();
    }
    m_music = Voice{std::move(clip), 0, 1.0f};
}

void AudioMixer::SetPaused(bool paused) {
    m_paused = paused;
}

void AudioMixer::Mix(std::span<float> out, int channels) {
    std::fill(out.begin(), out.end(), 0.0f);
    if (m_paused || channels <= 0) {
        return;
    }
    const std::size_t step = static_cast<std::size_t>(channels);
    const std::size_t frames = out.size() / step;
    for (Voice& voice : m_voices) {
        const std::vector<float>& samples = voice.clip->samples;
        // Finished voices are erased after each mix, so the subtraction cannot wrap. A 1024-float
        // stereo buffer has 512 frames; a shot with 300 samples left fills 300 and is then
        // removed.
        const std::size_t count = std::min(frames, samples.size() - voice.position);
        const float gain = voice.volume * m_effectsVolume * m_masterVolume;
        for (std::size_t f = 0; f < count; ++f) {
            const float s = samples[voice.position + f] * gain;
            for (std::size_t c = 0; c < step; ++c) {
                out[f * step + c] += s;
            }
        }
        voice.position += count;
    }
    std::erase_if(m_voices, [](const Voice& v) { return v.position >= v.clip->samples.size(); });
    if (m_music.clip) {
        const std::vector<float>& samples = m_music.clip->samples;
        const float gain = m_musicVolume * m_masterVolume;
        for (std::size_t f = 0; f < frames; ++f) {
            const float s = samples[m_music.position] * gain;
            for (std::size_t c = 0; c < step; ++c) {
                out[f * step + c] += s;
            }
            m_music.position = (m_music.position + 1) % samples.size();
        }
    }
    // Clamping waits for the full sum: 0.8 and 0.7 add up to 1.5 and come out as 1.0.
    for (float& s : out) {
        s = std::clamp(s, -1.0f, 1.0f);
    }
}

}  // namespace engine::sdl
