#pragma once
// Sound: sources play clips once; the listener holds the master volume and
// the master pause.

#include "platform/engine/BuiltinAssets.h"
#include "platform/engine/Component.h"

#include <memory>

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
};

}  // namespace engine
