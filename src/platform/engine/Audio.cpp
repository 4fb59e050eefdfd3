#include "platform/engine/Audio.h"

#include "platform/engine/Engine.h"

#include <algorithm>

namespace engine {

void AudioSource::PlayOneShot(const std::shared_ptr<AudioClip>& oneShot, float volumeScale) const {
    if (!oneShot || oneShot->clip.empty() || mute) {
        return;
    }
    Engine::Current()->GetFrontEnd().PlayOneShot(oneShot->clip, std::clamp(volume * volumeScale, 0.0f, 1.0f));
}

float AudioListener::Volume() {
    return Engine::Current()->GetAudio().masterVolume;
}

void AudioListener::SetVolume(float volume) {
    Engine& e = *Engine::Current();
    e.GetAudio().masterVolume = std::clamp(volume, 0.0f, 1.0f);
    e.GetFrontEnd().SetMasterVolume(e.GetAudio().masterVolume);
}

bool AudioListener::Pause() {
    return Engine::Current()->GetAudio().paused;
}

void AudioListener::SetPause(bool paused) {
    Engine& e = *Engine::Current();
    e.GetAudio().paused = paused;
    e.GetFrontEnd().SetAudioPaused(paused);
}

}  // namespace engine
