#pragma once
// Sound: sources play clips once on the effects channel; the listener holds
// the master volume and pause, the volumes of the music and effects channels,
// and the one music loop.

#include "platform/engine/BuiltinAssets.h"
#include "platform/engine/Component.h"

#include <memory>
#include <string>

namespace engine {

class AudioSource final : public Component {
public:
    std::shared_ptr<AudioClip> clip;
    float volume = 1.0f;
    bool mute = false;
    bool playOnAwake = false;

    void PlayOneShot(const std::shared_ptr<AudioClip>& oneShot, float volumeScale = 1.0f) const;
    void Play() const { PlayOneShot(clip, 1.0f); }

    void Awake() override {
        if (playOnAwake) {
            Play();
        }
    }
    void VisitFields(FieldVisitor& v) override {
        v.Field("clip", clip);
        v.Field("volume", volume);
        v.Field("mute", mute);
        v.Field("playOnAwake", playOnAwake);
    }
};

class AudioListener final : public Component {
public:
    static float Volume();
    static void SetVolume(float volume);
    static bool Pause();
    static void SetPause(bool paused);
    static float MusicVolume();
    static float EffectsVolume();
    static void SetChannelVolumes(float music, float effects);  // each clamped to 0..1
    // Loops `clip` on the music channel in place of the last; empty stops it.
    static void PlayMusic(const std::string& clip);
    static std::string Music();
};

}  // namespace engine
