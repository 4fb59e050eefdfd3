#pragma once
// A tiny additive synthesiser for the game's interface and battle sounds:
// oscillators with exponential pitch sweeps, filtered noise bursts, ADSR
// envelopes and simple phase modulation, mixed into one mono buffer.

#include <cstdint>
#include <vector>

namespace synth {

inline constexpr int SampleRate = 44100;

enum class Wave { Sine, Square, Triangle, Saw, Noise };

// One voice of a clip. For `Noise` the two frequencies are the cutoff of the
// low-pass filter that shapes the noise, swept the same way as a pitch.
struct Tone {
    Wave wave = Wave::Sine;
    float startHz = 440.0f;
    float endHz = 440.0f;   // exponential sweep from startHz to endHz
    float delay = 0.0f;     // seconds from the clip's start
    float duration = 0.1f;  // seconds, release included
    float attack = 0.005f;
    float decay = 0.0f;
    float sustain = 1.0f;   // level after attack + decay
    float release = 0.02f;  // fade at the end of `duration`
    float volume = 1.0f;
    float vibratoHz = 0.0f;     // pitch wobble
    float vibratoDepth = 0.0f;  // fraction of the pitch
    float modRatio = 0.0f;      // phase modulation (bells, metal); 0 = off
    float modDepth = 0.0f;
    std::uint32_t seed = 1;  // noise generator seed, so clips are reproducible
};

class Clip {
public:
    // Adds one voice into the buffer, growing it as needed.
    Clip& Add(const Tone& tone);
    // Adds the same voice once per pitch, one after another, `step` seconds apart.
    Clip& Arpeggio(Tone tone, const std::vector<float>& pitches, float step);
    // Scales the clip so its loudest sample is `peak` and removes clicks at the edges.
    Clip& Finish(float peak);

    const std::vector<float>& Samples() const { return m_samples; }

private:
    std::vector<float> m_samples;
};

// Envelope level of `tone` at `t` seconds after its start.
float Envelope(const Tone& tone, float t);

}  // namespace synth
