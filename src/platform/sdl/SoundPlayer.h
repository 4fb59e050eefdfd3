#pragma once
// One-shot sound through an SDL audio device. Clips are WAV files named
// <clip>.wav in the sounds folder, loaded on first use and kept. Without an
// audio device everything still works and nothing is heard.

#include "platform/sdl/AudioMixer.h"

#include <SDL.h>

#include <filesystem>
#include <memory>
#include <string>
#include <unordered_map>

namespace engine::sdl {

// Where the game's clips are: the data folder's sounds/, which the build
// fills with the synthesised clips.
std::filesystem::path DefaultSoundsFolder();

class SoundPlayer {
public:
    explicit SoundPlayer(std::filesystem::path soundsFolder);
    ~SoundPlayer();
    SoundPlayer(const SoundPlayer&) = delete;
    SoundPlayer& operator=(const SoundPlayer&) = delete;

    void PlayOneShot(const std::string& clip, float volume);
    void SetMasterVolume(float volume);
    void SetChannelVolumes(float music, float effects);
    // Loops the clip on the music channel; empty (or a clip that cannot be loaded) stops it.
    void PlayMusic(const std::string& clip);
    float MusicVolume() const { return m_mixer.MusicVolume(); }
    float EffectsVolume() const { return m_mixer.EffectsVolume(); }
    void SetPaused(bool paused);

    bool HasDevice() const { return m_device != 0; }
    // Shots still sounding (or held by the pause).
    std::size_t ActiveShots();
    // The decoded clip, loading it if needed; null when missing or invalid.
    std::shared_ptr<const SoundClip> Clip(const std::string& name);

private:
    static void Callback(void* self, Uint8* stream, int length);
    // Runs `change` on the mixer with the audio thread held off.
    template <class Change>
    void Locked(Change change);
    std::shared_ptr<const SoundClip> Load(const std::string& name);

    std::filesystem::path m_folder;
    bool m_subsystem = false;
    SDL_AudioDeviceID m_device = 0;
    int m_rate = 44100;
    int m_channels = 2;
    AudioMixer m_mixer;  // shared with the audio thread under SDL_LockAudioDevice
    std::unordered_map<std::string, std::shared_ptr<const SoundClip>> m_clips;  // null: could not load
};

// Clip names are plain file names: letters, digits, '_' and '-'.
bool IsValidClipName(const std::string& name);

}  // namespace engine::sdl
