/*
 * Renders tones into one mono float buffer. Clip::Add computes a voice sample by sample: the swept
 * pitch drives either an oscillator or a filtered noise source, Envelope shapes the level, and the
 * result is summed onto what the buffer already holds, so voices may overlap. Arpeggio is a series
 * of Add calls, and Finish rescales and fades the whole buffer. Finish belongs last, because a
 * voice added after it would be neither scaled nor faded.
 */
#include "platform/sdl/synth/Synth.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace synth {
namespace {

constexpr float TwoPi = 2.0f * std::numbers::pi_v<float>;

// xorshift32: a fixed generator so every build makes the same clips.
class NoiseSource {
public:
    // Xorshift never leaves a zero state, so seed 0 is replaced by a non-zero constant.
    explicit NoiseSource(std::uint32_t seed) : m_state(seed == 0 ? 0x9e3779b9u : seed) {}
    float Next() {
        m_state ^= m_state << 13;
        m_state ^= m_state >> 17;
        m_state ^= m_state << 5;
        // Dividing by 2^31 maps the 32-bit state onto -1 to 1.
        return static_cast<float>(m_state) / 2147483648.0f - 1.0f;
    }

private:
    std::uint32_t m_state;
};

float Oscillator(Wave wave, float phase) {
    // phase in cycles, [0, 1)
    switch (wave) {
        case Wave::Sine:
            return std::sin(TwoPi * phase);
        case Wave::Square:
            return phase < 0.5f ? 0.8f : -0.8f;
        case Wave::Triangle:
            return phase < 0.5f ? 4.0f * phase - 1.0f : 3.0f - 4.0f * phase;
        case Wave::Saw:
            return 2.0f * phase - 1.0f;
        // Clip::Add makes noise itself, since it needs state from sample to sample that a phase
        // cannot carry.
        case Wave::Noise:
            break;
    }
    return 0.0f;
}

}  // namespace

float Envelope(const Tone& tone, float t) {
    if (t < 0.0f || t >= tone.duration) {
        return 0.0f;
    }
    float level = tone.sustain;
    if (tone.attack > 0.0f && t < tone.attack) {
        level = t / tone.attack;
    } else if (tone.decay > 0.0f && t < tone.attack + tone.decay) {
        // With sustain 0.5, halfway through the decay k is 0.5 and the level 0.75.
        const float k = (t - tone.attack) / tone.decay;
        level = 1.0f + (tone.sustain - 1.0f) * k;
    }
    const float untilEnd = tone.duration - t;
    // The release multiplies the level reached so far, so a release that overlaps the attack or
    // decay causes no jump. With a release of 0.02 s, the level is halved 0.01 s before the end.
    if (tone.release > 0.0f && untilEnd < tone.release) {
        level *= untilEnd / tone.release;
    }
    return level;
}

Clip& Clip::Add(const Tone& tone) {
    // Delay and duration must not be negative, as the rounded counts become unsigned. A delay of
    // 0.5 s starts at sample 22050.
    const auto first = static_cast<std::size_t>(std::lround(tone.delay * static_cast<float>(SampleRate)));
    const auto count = static_cast<std::size_t>(std::lround(tone.duration * static_cast<float>(SampleRate)));
    if (m_samples.size() < first + count) {
        m_samples.resize(first + count, 0.0f);
    }
    NoiseSource noise(tone.seed);
    const float dt = 1.0f / static_cast<float>(SampleRate);
    // The sweep multiplies by equal ratios in equal times, so startHz must not be zero. From 440
    // to 880 Hz, the midpoint is about 622 Hz, not 660.
    const float ratio = tone.endHz / tone.startHz;
    float phase = 0.0f;
    float modPhase = 0.0f;
    float filtered = 0.0f;
    for (std::size_t i = 0; i < count; ++i) {
        const float t = static_cast<float>(i) * dt;
        const float progress = tone.duration > 0.0f ? t / tone.duration : 0.0f;
        float hz = tone.startHz * std::pow(ratio, progress);
        if (tone.vibratoHz > 0.0f) {
            hz *= 1.0f + tone.vibratoDepth * std::sin(TwoPi * tone.vibratoHz * t);
        }
        float value = 0.0f;
        if (tone.wave == Wave::Noise) {
            // One-pole low-pass whose cutoff follows the sweep.
            const float alpha = 1.0f - std::exp(-TwoPi * hz * dt);
            filtered += alpha * (noise.Next() - filtered);
            value = filtered * 1.5f;
        } else {
            float p = phase;
            if (tone.modRatio > 0.0f) {
                // The division turns radians into cycles, the unit of phase; the floor then brings
                // negative values back into [0, 1) too.
                p += tone.modDepth * std::sin(TwoPi * modPhase) / TwoPi;
                p -= std::floor(p);
            }
            value = Oscillator(tone.wave, p);
        }
        m_samples[first + i] += value * Envelope(tone, t) * tone.volume;
        // Phase is accumulated from the current pitch, so a sweep or vibrato bends the wave
        // without breaks. Wrapping keeps the float small and precise.
        phase += hz * dt;
        phase -= std::floor(phase);
        modPhase += hz * tone.modRatio * dt;
        modPhase -= std::floor(modPhase);
    }
    return *this;
}

// The tone is a copy, so the caller's stays unchanged. With delay 0.1 and step 0.05 the third
// pitch starts at 0.2 s; the changing seed gives each noise voice its own sequence.
Clip& Clip::Arpeggio(Tone tone, const std::vector<float>& pitches, float step) {
    const float start = tone.delay;
    for (std::size_t i = 0; i < pitches.size(); ++i) {
        tone.startHz = pitches[i];
        tone.endHz = pitches[i];
        tone.delay = start + step * static_cast<float>(i);
        tone.seed += 1;
        Add(tone);
    }
    return *this;
}

Clip& Clip::Finish(float peak) {
    float loudest = 0.0f;
    for (float s : m_samples) {
        loudest = std::max(loudest, std::fabs(s));
    }
    // A silent or empty clip skips the scaling, which would divide by zero.
    if (loudest > 0.0f) {
        const float gain = peak / loudest;
        for (float& s : m_samples) {
            s *= gain;
        }
    }
    // Short fades so a clip never starts or stops with a click.
    const std::size_t fade = std::min<std::size_t>(m_samples.size() / 2, SampleRate / 500);
    // The fade covers at most 88 samples (about 2 ms) and never more than half the clip, so the
    // two ends do not overlap. At i = 0 the factor is 0, which makes the first and last samples
    // silent.
    for (std::size_t i = 0; i < fade; ++i) {
        const float k = static_cast<float>(i) / static_cast<float>(fade);
        m_samples[i] *= k;
        m_samples[m_samples.size() - 1 - i] *= k;
    }
    return *this;
}

}  // namespace synth
