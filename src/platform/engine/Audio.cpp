/*
 * Keeps the sound settings in the engine's AudioState and passes each change on to the front end,
 * which does the playing. Getters read the stored state, so they return the value after clamping.
 * All of it works on Engine::Current(), which is used without a null check, so an engine must be
 * current on each call that gets this far.
 */
#include "platform/engine/Audio.h"

#include "platform/engine/Engine.h"

#include <algorithm>
#include <cmath>

namespace engine {

void AudioSource::PlayOneShot(const std::shared_ptr<AudioClip>& oneShot, float volumeScale) const {
    if (!oneShot || oneShot->clip.empty() || mute) {
        return;
    }
    // The product is clamped, not its factors: a volume of 0.5 scaled by 1.5 plays at 0.75, while
    // 0.8 scaled by 2 stops at 1.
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

float AudioListener::MusicVolume() {
    return Engine::Current()->GetAudio().musicVolume;
}

float AudioListener::EffectsVolume() {
    return Engine::Current()->GetAudio().effectsVolume;
}

void AudioListener::SetChannelVolumes(float music, float effects) {
    Engine& e = *Engine::Current();
    AudioState& audio = e.GetAudio();
    // std::clamp would let NaN through, so a value that is not finite becomes full volume instead.
    audio.musicVolume = std::isfinite(music) ? std::clamp(music, 0.0f, 1.0f) : 1.0f;
    audio.effectsVolume = std::isfinite(effects) ? std::clamp(effects, 0.0f, 1.0f) : 1.0f;
    e.GetFrontEnd().SetChannelVolumes(audio.musicVolume, audio.effectsVolume);
}

void AudioListener::PlayMusic(const std::string& clip) {
    Engine& e = *Engine::Current();
    if (e.GetAudio().music == clip) {
        return;  // already looping: no restart from the top
    }
    // Storing an empty name as well means the same clip can be started again after a stop.
    e.GetAudio().music = clip;
    e.GetFrontEnd().PlayMusic(clip);
}

std::string AudioListener::Music() {
    return Engine::Current()->GetAudio().music;
}

}  // namespace engine
