/*
 * Synthesises the game's sound effects and a music loop from code. Small helpers fill in a Tone's
 * pitch path and envelope, and one builder function per sound layers such tones into a Clip, using
 * delays in seconds to place them. The Recipes table ties each builder to a name and a peak level.
 * BuildGameClips runs every row, finishing each clip at its peak before taking the samples, while
 * GameClipNames reads just the names. The builders share only constants, so they can run in any
 * order.
 */
#include "platform/sdl/synth/ClipRecipes.h"

#include "platform/sdl/synth/Synth.h"

#include <functional>
#include <utility>

namespace synth {
namespace {

// Equal-tempered pitches used by the jingles.
constexpr float E4 = 329.63f, F4 = 349.23f, Fs4 = 369.99f, G4 = 392.0f, A4 = 440.0f;
constexpr float C5 = 523.25f, E5 = 659.25f, G5 = 783.99f, A5 = 880.0f, B5 = 987.77f;
constexpr float C6 = 1046.5f, E6 = 1318.51f, G6 = 1567.98f;

// Sets only the waveform, the pitch path and the length; all other fields keep Tone's defaults
// until the caller changes them. Equal start and end frequencies hold the pitch steady.
Tone Make(Wave wave, float startHz, float endHz, float duration) {
    Tone t;
    t.wave = wave;
    t.startHz = startHz;
    t.endHz = endHz;
    t.duration = duration;
    return t;
}

// A percussive voice: quick attack, falls to silence over its duration.
Tone Pluck(Wave wave, float startHz, float endHz, float duration, float volume = 1.0f, float delay = 0.0f) {
    Tone t = Make(wave, startHz, endHz, duration);
    t.attack = 0.003f;
    // The decay spans the whole duration towards a sustain of zero, so a longer pluck also fades
    // more slowly.
    t.decay = duration;
    t.sustain = 0.0f;
    t.release = 0.01f;
    t.volume = volume;
    t.delay = delay;
    return t;
}

// A pluck whose two frequencies serve as the noise cutoff at its start and end. Every noise layer
// in these recipes has a seed of its own; pick an unused number for a new one to keep it that way.
Tone Noise(float startCutoff, float endCutoff, float duration, float volume, std::uint32_t seed, float delay = 0.0f) {
    Tone t = Pluck(Wave::Noise, startCutoff, endCutoff, duration, volume, delay);
    t.seed = seed;
    return t;
}

Clip ButtonClick() {
    Clip c;
    c.Add(Pluck(Wave::Square, 1800.0f, 1100.0f, 0.035f));
    c.Add(Noise(9000.0f, 3000.0f, 0.012f, 0.5f, 7));
    return c;
}

Clip UiHover() {
    Clip c;
    c.Add(Pluck(Wave::Sine, 1250.0f, 1350.0f, 0.05f));
    return c;
}

Clip Popup() {
    Clip c;
    c.Add(Pluck(Wave::Sine, 420.0f, 980.0f, 0.16f));
    // Exactly an octave above the first layer at both ends of the glide, quieter, and over at 0.14
    // s, before the main tone's 0.16 s.
    c.Add(Pluck(Wave::Triangle, 840.0f, 1960.0f, 0.12f, 0.35f, 0.02f));
    return c;
}

Clip ScreenOpen() {
    Clip c;
    Tone swell = Make(Wave::Triangle, 300.0f, 720.0f, 0.2f);
    swell.attack = 0.04f;
    swell.release = 0.08f;
    c.Add(swell);
    // Starts 0.04 s late and lasts 0.16 s, so it ends together with the 0.2 s swell.
    c.Add(Pluck(Wave::Sine, 600.0f, 1400.0f, 0.16f, 0.5f, 0.04f));
    return c;
}

Clip ScreenClose() {
    Clip c;
    // Falls where ScreenOpen's swell rises, with the envelope reversed too: a fast attack and a
    // longer release.
    Tone fall = Make(Wave::Triangle, 760.0f, 280.0f, 0.18f);
    fall.attack = 0.01f;
    fall.release = 0.1f;
    c.Add(fall);
    c.Add(Pluck(Wave::Sine, 1300.0f, 560.0f, 0.12f, 0.4f));
    return c;
}

Clip Hit() {
    Clip c;
    c.Add(Noise(2600.0f, 380.0f, 0.14f, 1.0f, 11));
    c.Add(Pluck(Wave::Sine, 170.0f, 60.0f, 0.14f, 0.9f));
    return c;
}

Clip CriticalHit() {
    // Builds on Hit, so any change there is heard here as well. The added layers outlast its 0.14
    // s, the longest running to 0.31 s.
    Clip c = Hit();
    c.Add(Noise(5000.0f, 300.0f, 0.3f, 0.9f, 12, 0.01f));
    c.Add(Pluck(Wave::Square, 950.0f, 180.0f, 0.22f, 0.5f));
    c.Add(Pluck(Wave::Sine, 2100.0f, 2000.0f, 0.25f, 0.3f, 0.03f));
    return c;
}

Clip Dodge() {
    Clip c;
    // Made by hand because Noise would impose the sharp attack of a pluck; here the sound swells
    // for 0.12 s and fades for 0.14 s of its 0.28 s.
    Tone whoosh = Make(Wave::Noise, 700.0f, 4500.0f, 0.28f);
    whoosh.attack = 0.12f;
    whoosh.release = 0.14f;
    whoosh.seed = 21;
    c.Add(whoosh);
    return c;
}

Clip Heal() {
    Clip c;
    Tone note = Make(Wave::Sine, C5, C5, 0.3f);
    note.attack = 0.03f;
    note.decay = 0.2f;
    note.sustain = 0.3f;
    note.release = 0.08f;
    note.vibratoHz = 6.0f;
    note.vibratoDepth = 0.006f;
    note.volume = 0.6f;
    // Notes 0.3 s long start only 0.07 s apart, so they overlap and pile up into a C major chord.
    c.Arpeggio(note, {C5, E5, G5, C6}, 0.07f);
    return c;
}

Clip Buff() {
    Clip c;
    Tone rise = Make(Wave::Triangle, 300.0f, 900.0f, 0.38f);
    rise.attack = 0.05f;
    rise.release = 0.12f;
    rise.vibratoHz = 9.0f;
    rise.vibratoDepth = 0.02f;
    c.Add(rise);
    // The copy keeps the envelope and vibrato of the first tone, and its range of 600 to 1800 Hz
    // is twice 300 to 900, so the two glide in parallel an octave apart.
    Tone sparkle = rise;
    sparkle.wave = Wave::Sine;
    sparkle.startHz = 600.0f;
    sparkle.endHz = 1800.0f;
    sparkle.volume = 0.4f;
    c.Add(sparkle);
    return c;
}

Clip Debuff() {
    Clip c;
    Tone fall = Make(Wave::Saw, 520.0f, 140.0f, 0.45f);
    fall.attack = 0.02f;
    fall.release = 0.15f;
    fall.vibratoHz = 7.0f;
    fall.vibratoDepth = 0.04f;
    fall.volume = 0.6f;
    c.Add(fall);
    c.Add(Noise(900.0f, 200.0f, 0.4f, 0.3f, 31));
    return c;
}

Clip Stun() {
    Clip c;
    Tone buzz = Make(Wave::Sine, 720.0f, 640.0f, 0.5f);
    buzz.modRatio = 3.5f;
    buzz.modDepth = 4.0f;
    buzz.vibratoHz = 14.0f;
    buzz.vibratoDepth = 0.05f;
    buzz.release = 0.2f;
    c.Add(buzz);
    return c;
}

Clip Shield() {
    Clip c;
    Tone hum = Make(Wave::Sine, 220.0f, 240.0f, 0.55f);
    hum.attack = 0.15f;
    hum.release = 0.25f;
    hum.modRatio = 2.0f;
    hum.modDepth = 1.5f;
    c.Add(hum);
    // 330 against 220 Hz and 360 against 240 Hz are both a ratio of 1.5, so the interval stays a
    // perfect fifth while the pair drifts upwards.
    Tone fifth = hum;
    fifth.startHz = 330.0f;
    fifth.endHz = 360.0f;
    fifth.volume = 0.5f;
    c.Add(fifth);
    return c;
}

Clip RobotDeath1() {
    Clip c;
    Tone down = Make(Wave::Square, 420.0f, 55.0f, 0.65f);
    down.release = 0.25f;
    down.volume = 0.5f;
    c.Add(down);
    c.Add(Noise(3200.0f, 250.0f, 0.55f, 0.8f, 41));
    return c;
}

Clip RobotDeath2() {
    Clip c;
    Tone down = Make(Wave::Saw, 320.0f, 40.0f, 0.75f);
    down.vibratoHz = 12.0f;
    down.vibratoDepth = 0.1f;
    down.release = 0.3f;
    down.volume = 0.6f;
    c.Add(down);
    // The layers start at 0, 0.05 and 0.1 s and end at 0.75, 0.55 and 0.45 s, so each later one
    // finishes inside the one before it.
    Tone metal = Pluck(Wave::Sine, 610.0f, 590.0f, 0.5f, 0.5f, 0.05f);
    metal.modRatio = 1.41f;
    metal.modDepth = 3.0f;
    c.Add(metal);
    c.Add(Noise(1800.0f, 200.0f, 0.35f, 0.5f, 42, 0.1f));
    return c;
}

Clip HumanoidDeath() {
    Clip c;
    Tone groan = Make(Wave::Triangle, 300.0f, 115.0f, 0.45f);
    groan.attack = 0.02f;
    groan.release = 0.2f;
    groan.vibratoHz = 5.0f;
    groan.vibratoDepth = 0.03f;
    c.Add(groan);
    c.Add(Noise(1200.0f, 300.0f, 0.35f, 0.35f, 51));
    return c;
}

Clip AnimalDeath() {
    Clip c;
    Tone howl = Make(Wave::Saw, 620.0f, 210.0f, 0.6f);
    howl.attack = 0.04f;
    howl.release = 0.25f;
    howl.vibratoHz = 8.0f;
    howl.vibratoDepth = 0.05f;
    howl.volume = 0.6f;
    c.Add(howl);
    return c;
}

Clip RunStep() {
    Clip c;
    c.Add(Noise(650.0f, 300.0f, 0.07f, 1.0f, 61));
    // The second footfall comes 0.18 s after the first, slightly duller and quieter and with
    // another seed, so that the pair does not sound like one sample repeated.
    c.Add(Noise(600.0f, 280.0f, 0.07f, 0.9f, 62, 0.18f));
    return c;
}

Clip WheelRoll() {
    Clip c;
    Tone motor = Make(Wave::Square, 70.0f, 75.0f, 0.6f);
    motor.attack = 0.05f;
    motor.release = 0.2f;
    motor.vibratoHz = 18.0f;
    motor.vibratoDepth = 0.08f;
    motor.volume = 0.4f;
    c.Add(motor);
    // Has the same length, attack and release as the motor, so both swell and fade as one sound.
    Tone grit = Make(Wave::Noise, 420.0f, 380.0f, 0.6f);
    grit.attack = 0.05f;
    grit.release = 0.2f;
    grit.seed = 71;
    c.Add(grit);
    return c;
}

Clip LaserShot() {
    Clip c;
    c.Add(Pluck(Wave::Square, 1800.0f, 280.0f, 0.2f, 0.6f));
    c.Add(Pluck(Wave::Sine, 2400.0f, 600.0f, 0.18f, 0.6f));
    return c;
}

Clip PlasmaBolt() {
    Clip c;
    Tone bolt = Pluck(Wave::Saw, 900.0f, 180.0f, 0.32f, 0.6f);
    bolt.vibratoHz = 30.0f;
    bolt.vibratoDepth = 0.1f;
    c.Add(bolt);
    c.Add(Noise(3000.0f, 800.0f, 0.2f, 0.4f, 81));
    return c;
}

Clip Explosion() {
    Clip c;
    Tone blast = Noise(4200.0f, 110.0f, 1.2f, 1.0f, 91);
    // Shorter than the 1.2 s duration, so the noise has died away about 0.1 s before the tone
    // ends.
    blast.decay = 1.1f;
    c.Add(blast);
    c.Add(Pluck(Wave::Sine, 85.0f, 30.0f, 0.7f, 1.0f));
    c.Add(Noise(900.0f, 90.0f, 0.9f, 0.5f, 92, 0.12f));
    return c;
}

Clip Victory() {
    Clip c;
    Tone note = Make(Wave::Square, C5, C5, 0.16f);
    note.attack = 0.01f;
    note.release = 0.04f;
    note.volume = 0.35f;
    c.Arpeggio(note, {C5, E5, G5}, 0.15f);
    Tone last = Make(Wave::Square, C6, C6, 0.8f);
    // Three notes at 0.15 s spacing take 0.45 s, so the long note lands on the next beat. Change
    // this delay together with the arpeggio's step or note count.
    last.delay = 0.45f;
    last.attack = 0.01f;
    last.decay = 0.5f;
    last.sustain = 0.4f;
    last.release = 0.25f;
    last.vibratoHz = 5.5f;
    last.vibratoDepth = 0.008f;
    last.volume = 0.35f;
    c.Add(last);
    // Copied to inherit the delay, envelope and vibrato of the final note; half of C5 puts it two
    // octaves below that C6.
    Tone bass = last;
    bass.wave = Wave::Triangle;
    bass.startHz = C5 / 2.0f;
    bass.endHz = C5 / 2.0f;
    bass.volume = 0.6f;
    c.Add(bass);
    return c;
}

Clip Defeat() {
    Clip c;
    Tone note = Make(Wave::Triangle, G4, G4, 0.34f);
    note.attack = 0.02f;
    note.release = 0.08f;
    note.volume = 0.7f;
    c.Arpeggio(note, {G4, Fs4, F4}, 0.32f);
    Tone last = Make(Wave::Triangle, E4, E4, 0.8f);
    // Again the arpeggio's length, 3 x 0.32 s. E4 continues the fall from G4 by semitones.
    last.delay = 0.96f;
    last.attack = 0.02f;
    last.release = 0.4f;
    last.vibratoHz = 4.0f;
    last.vibratoDepth = 0.012f;
    last.volume = 0.7f;
    c.Add(last);
    return c;
}

Clip Coin() {
    Clip c;
    Tone ping = Pluck(Wave::Sine, B5, B5, 0.12f, 0.8f);
    ping.modRatio = 2.0f;
    ping.modDepth = 0.5f;
    c.Add(ping);
    // Enters at 0.07 s while the first ping, 0.12 s long, still sounds, and rings about three
    // times as long.
    Tone ping2 = Pluck(Wave::Sine, E6, E6, 0.35f, 0.8f, 0.07f);
    ping2.modRatio = 2.0f;
    ping2.modDepth = 0.5f;
    c.Add(ping2);
    return c;
}

Clip LevelUp() {
    Clip c;
    Tone note = Pluck(Wave::Square, C5, C5, 0.12f, 0.35f);
    c.Arpeggio(note, {C5, E5, G5, C6, E6}, 0.06f);
    Tone last = Make(Wave::Triangle, G6, G6, 0.5f);
    // Five notes at 0.06 s spacing end at 0.3 s, where G6 carries the climb on as the held top
    // note.
    last.delay = 0.3f;
    last.attack = 0.01f;
    last.decay = 0.3f;
    last.sustain = 0.3f;
    last.release = 0.15f;
    last.vibratoHz = 6.0f;
    last.vibratoDepth = 0.01f;
    c.Add(last);
    return c;
}

Clip Upgrade() {
    Clip c;
    Tone rise = Make(Wave::Triangle, 400.0f, 1600.0f, 0.3f);
    rise.attack = 0.02f;
    rise.release = 0.1f;
    rise.volume = 0.7f;
    c.Add(rise);
    // The 0.28 s delay starts the sparkle just before the 0.3 s rise is over, which avoids a gap
    // between them.
    Tone sparkle = Pluck(Wave::Sine, C6, C6, 0.15f, 0.5f, 0.28f);
    c.Arpeggio(sparkle, {C6, E6, G6}, 0.05f);
    return c;
}

Clip Craft() {
    Clip c;
    for (int i = 0; i < 3; ++i) {
        const float at = 0.15f * static_cast<float>(i);
        // Strikes fall at 0, 0.15 and 0.3 s and start at 600, 640 and 680 Hz, all dropping to 590,
        // so each sounds a little brighter. The noise burst below shares the delay and takes seeds
        // 100 to 102.
        Tone clank = Pluck(Wave::Sine, 600.0f + 40.0f * static_cast<float>(i), 590.0f, 0.14f, 0.8f, at);
        clank.modRatio = 1.41f;
        clank.modDepth = 3.0f;
        c.Add(clank);
        c.Add(Noise(6000.0f, 1500.0f, 0.03f, 0.5f, 100u + static_cast<std::uint32_t>(i), at));
    }
    // The last strike ends at 0.44 s, so this closing note follows after a short pause.
    Tone done = Pluck(Wave::Sine, G5, G5, 0.4f, 0.5f, 0.48f);
    c.Add(done);
    return c;
}

Clip Purchase() {
    // Starts from the coin sound, so edits to Coin change this clip too. The chord enters at 0.15
    // s under the second ping, which rings until 0.42 s.
    Clip c = Coin();
    Tone chord = Make(Wave::Triangle, C5, C5, 0.35f);
    chord.delay = 0.15f;
    chord.attack = 0.02f;
    chord.decay = 0.2f;
    chord.sustain = 0.4f;
    chord.release = 0.1f;
    chord.volume = 0.4f;
    c.Add(chord);
    // One tone is reused with only its pitch changed, so C5, E5 and G5 start and fade together as
    // a single chord.
    chord.startHz = chord.endHz = E5;
    c.Add(chord);
    chord.startHz = chord.endHz = G5;
    c.Add(chord);
    return c;
}

Clip Pickup() {
    Clip c;
    c.Add(Pluck(Wave::Sine, 700.0f, 1400.0f, 0.1f, 0.8f));
    c.Add(Pluck(Wave::Sine, A5, A5, 0.25f, 0.6f, 0.08f));
    return c;
}

Clip Error() {
    Clip c;
    Tone buzz = Make(Wave::Square, 180.0f, 170.0f, 0.12f);
    buzz.attack = 0.005f;
    buzz.release = 0.02f;
    buzz.volume = 0.6f;
    c.Add(buzz);
    // Repeats the 0.12 s buzz at 0.16 s, leaving 0.04 s of silence that separates the two.
    buzz.delay = 0.16f;
    c.Add(buzz);
    return c;
}

Clip ChatMessage() {
    Clip c;
    c.Add(Pluck(Wave::Sine, A5, A5, 0.12f, 0.7f));
    c.Add(Pluck(Wave::Sine, E6, E6, 0.2f, 0.7f, 0.08f));
    return c;
}

Clip Announce() {
    Clip c;
    Tone chord = Make(Wave::Triangle, A4 * 1.5f, A4 * 1.5f, 0.3f);
    chord.attack = 0.01f;
    chord.decay = 0.2f;
    chord.sustain = 0.2f;
    chord.release = 0.08f;
    c.Add(chord);
    // The notes work out at 660 and 990 Hz, a fifth apart. The volume is lowered only for this
    // upper one.
    chord.startHz = chord.endHz = A4 * 2.25f;
    chord.volume = 0.6f;
    c.Add(chord);
    return c;
}

Clip TravelWarp() {
    Clip c;
    Tone engine = Make(Wave::Saw, 80.0f, 820.0f, 1.5f);
    engine.attack = 0.3f;
    engine.release = 0.4f;
    engine.vibratoHz = 7.0f;
    engine.vibratoDepth = 0.03f;
    engine.volume = 0.5f;
    c.Add(engine);
    // Lasts as long as the engine tone but takes 0.6 s to swell against 0.3 s, so the noise builds
    // up behind it.
    Tone rush = Make(Wave::Noise, 200.0f, 5000.0f, 1.5f);
    rush.attack = 0.6f;
    rush.release = 0.5f;
    rush.seed = 111;
    rush.volume = 0.6f;
    c.Add(rush);
    return c;
}

Clip AmbientHum() {
    Clip c;
    // Whole multiples 1, 2 and 3 of 55 Hz, each at half the volume of the one below, so they blend
    // into one deep tone.
    const float pitches[] = {55.0f, 110.0f, 165.0f};
    const float volumes[] = {1.0f, 0.5f, 0.25f};
    for (int i = 0; i < 3; ++i) {
        Tone hum = Make(Wave::Sine, pitches[i], pitches[i], 3.0f);
        hum.attack = 0.3f;
        hum.release = 0.3f;
        hum.vibratoHz = 0.3f;
        hum.vibratoDepth = 0.004f;
        hum.volume = volumes[i];
        c.Add(hum);
    }
    Tone air = Make(Wave::Noise, 300.0f, 300.0f, 3.0f);
    air.attack = 0.3f;
    air.release = 0.3f;
    air.volume = 0.15f;
    air.seed = 121;
    c.Add(air);
    return c;
}

// The ship's music: four slow chords of soft pads under a quiet arpeggio,
// 16 s that loop (each chord swells in and out, so the seam is a breath).
Clip ShipMusic() {
    Clip c;
    constexpr float ChordLength = 4.0f;
    // The first pitch of each row must be the root, because the bass below plays it an octave
    // lower.
    const float chords[4][3] = {
        {220.0f, 261.63f, 329.63f},  // A minor
        {174.61f, 220.0f, 261.63f},  // F major
        {261.63f, 329.63f, 392.0f},  // C major
        {196.0f, 246.94f, 293.66f},  // G major
    };
    for (int chord = 0; chord < 4; ++chord) {
        const float start = static_cast<float>(chord) * ChordLength;
        for (const float pitch : chords[chord]) {
            Tone pad = Make(Wave::Triangle, pitch, pitch, ChordLength);
            pad.delay = start;
            pad.attack = 1.2f;
            pad.release = 1.4f;
            pad.vibratoHz = 0.2f;
            pad.vibratoDepth = 0.003f;
            pad.volume = 0.35f;
            c.Add(pad);
        }
        Tone bass = Make(Wave::Sine, chords[chord][0] / 2.0f, chords[chord][0] / 2.0f, ChordLength);
        bass.delay = start;
        bass.attack = 0.8f;
        bass.release = 1.2f;
        bass.volume = 0.5f;
        c.Add(bass);
        for (int note = 0; note < 8; ++note) {
            // Steps through the chord's three pitches, with notes 3 to 5 an octave higher; the
            // next line doubles everything again. For A minor this gives 440, 523, 659, 880, 1047,
            // 1319, 440 and 523 Hz, and eight notes at 0.5 s spacing fill the 4 s chord.
            const float pitch = chords[chord][note % 3] * (note >= 3 && note < 6 ? 2.0f : 1.0f);
            c.Add(Pluck(Wave::Sine, pitch * 2.0f, pitch * 2.0f, 0.6f, 0.12f, start + static_cast<float>(note) * 0.5f));
        }
    }
    return c;
}

// One table row: the clip's public name, the function that builds its layers, and the level handed
// to Finish.
struct Recipe {
    const char* name;
    Clip (*build)();
    float peak;
};

constexpr float Loud = 0.8f;
constexpr float Soft = 0.45f;

// Row order is the order of both functions below, so their results match index by index. Names
// must stay unique for lookups by name to be unambiguous.
const Recipe Recipes[] = {
    {"button_click", ButtonClick, Soft},
    {"ui_hover", UiHover, 0.3f},
    {"popup", Popup, Soft},
    {"screen_open", ScreenOpen, Soft},
    {"screen_close", ScreenClose, Soft},
    {"hit", Hit, Loud},
    {"critical_hit", CriticalHit, 0.9f},
    {"dodge", Dodge, Soft},
    {"heal", Heal, 0.6f},
    {"buff", Buff, 0.6f},
    {"debuff", Debuff, 0.6f},
    {"stun", Stun, 0.6f},
    {"shield", Shield, 0.6f},
    {"death_robot_1", RobotDeath1, Loud},
    {"death_robot_2", RobotDeath2, Loud},
    {"death_humanoid", HumanoidDeath, Loud},
    {"death_animal", AnimalDeath, Loud},
    {"run_step", RunStep, 0.5f},
    {"wheel_roll", WheelRoll, 0.5f},
    {"laser_shot", LaserShot, 0.7f},
    {"plasma_bolt", PlasmaBolt, 0.7f},
    {"explosion", Explosion, 0.9f},
    {"victory", Victory, 0.7f},
    {"defeat", Defeat, 0.7f},
    {"coin", Coin, 0.6f},
    {"level_up", LevelUp, 0.7f},
    {"upgrade", Upgrade, 0.7f},
    {"craft", Craft, 0.7f},
    {"purchase", Purchase, 0.7f},
    {"pickup", Pickup, 0.6f},
    {"error", Error, Soft},
    {"chat_message", ChatMessage, Soft},
    {"announce", Announce, 0.6f},
    {"travel_warp", TravelWarp, 0.7f},
    {"ambient_hum", AmbientHum, 0.35f},
    {"ship_music", ShipMusic, 0.4f},
};

}  // namespace

// Renders every recipe anew on each call and keeps no cache, so a caller should hold on to the
// result.
std::vector<NamedClip> BuildGameClips() {
    std::vector<NamedClip> clips;
    for (const Recipe& recipe : Recipes) {
        Clip clip = recipe.build();
        // Has to come before Samples is read, since this is where the row's peak is applied.
        clip.Finish(recipe.peak);
        clips.push_back({recipe.name, clip.Samples()});
    }
    return clips;
}

// Lists the names without synthesising anything, which makes it cheap compared with
// BuildGameClips.
std::vector<std::string> GameClipNames() {
    std::vector<std::string> names;
    for (const Recipe& recipe : Recipes) {
        names.emplace_back(recipe.name);
    }
    return names;
}

}  // namespace synth
