/*
 * Plays clips by opening an SDL audio device whose callback pulls float samples out of the mixer.
 * A clip name goes through Clip, which answers from the map or calls Load to decode the WAV file,
 * and the shared samples are then handed to the mixer. The mixer is used by both the caller's
 * thread and the audio thread, so changes to it are made with the device locked. The clip map is
 * not touched by the callback and needs no lock. When no device opened, no callback runs, and the
 * volume and pause setters still update the mixer.
 */
#include "platform/sdl/SoundPlayer.h"

#include <spdlog/spdlog.h>

#include <algorithm>

#include "platform/engine/Paths.h"

namespace engine::sdl {

std::filesystem::path DefaultSoundsFolder() {
    return engine::DataFolder() / "sounds";
}

// Load joins the name to the sounds folder, so dots and slashes are refused: "../x" fails here and
// never becomes a path. Empty names and names over 128 characters fail too.
bool IsValidClipName(const std::string& name) {
    return !name.empty() && name.size() <= 128 && std::all_of(name.begin(), name.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-';
    });
}

SoundPlayer::SoundPlayer(std::filesystem::path soundsFolder) : m_folder(std::move(soundsFolder)) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        spdlog::info("no audio: {}", SDL_GetError());
        return;
    }
    m_subsystem = true;
    SDL_AudioSpec wanted{};
    wanted.freq = 44100;
    wanted.format = AUDIO_F32SYS;
    wanted.channels = 2;
    wanted.samples = 1024;
    wanted.callback = &SoundPlayer::Callback;
    wanted.userdata = this;
    SDL_AudioSpec obtained{};
    // The format is not among the allowed changes, so SDL converts if the hardware differs and the
    // callback can count on floats. Rate and channel count may come back different from the
    // request and are taken from `obtained`.
    m_device = SDL_OpenAudioDevice(nullptr, 0, &wanted, &obtained,
                                   SDL_AUDIO_ALLOW_FREQUENCY_CHANGE | SDL_AUDIO_ALLOW_CHANNELS_CHANGE);
    if (m_device == 0) {
        spdlog::info("no audio device: {}", SDL_GetError());
        return;
    }
    m_rate = obtained.freq;
    m_channels = obtained.channels;
    spdlog::info("audio: {} Hz, {} channels, sounds from {}", m_rate, m_channels, m_folder.string());
    // The device opens paused. Unpausing comes last because the callback reads m_channels from the
    // audio thread.
    SDL_PauseAudioDevice(m_device, 0);
}

SoundPlayer::~SoundPlayer() {
    if (m_device != 0) {
        // Closing the device ends the callbacks before m_mixer is destroyed; the members go only
        // after this body has run.
        SDL_CloseAudioDevice(m_device);
    }
    // Set even when the device failed to open, so the successful SDL_InitSubSystem still gets its
    // matching quit.
    if (m_subsystem) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
}

void SoundPlayer::Callback(void* self, Uint8* stream, int length) {
    auto* player = static_cast<SoundPlayer*>(self);
    // `length` is in bytes: 1024 stereo frames arrive as 8192 bytes, which makes 2048 floats.
    const std::span<float> out(reinterpret_cast<float*>(stream), static_cast<std::size_t>(length) / sizeof(float));
    player->m_mixer.Mix(out, player->m_channels);
}

void SoundPlayer::PlayOneShot(const std::string& clip, float volume) {
    if (m_device == 0) {
        return;
    }
    // The clip is fetched before locking, so reading and decoding a file does not hold up the
    // audio thread.
    std::shared_ptr<const SoundClip> samples = Clip(clip);
    if (!samples) {
        return;
    }
    SDL_LockAudioDevice(m_device);
    m_mixer.Play(std::move(samples), volume);
    SDL_UnlockAudioDevice(m_device);
}

void SoundPlayer::SetMasterVolume(float volume) {
    if (m_device != 0) {
        SDL_LockAudioDevice(m_device);
    }
    m_mixer.SetMasterVolume(volume);
    if (m_device != 0) {
        SDL_UnlockAudioDevice(m_device);
    }
}

template <class Change>
void SoundPlayer::Locked(Change change) {
    if (m_device != 0) {
        SDL_LockAudioDevice(m_device);
    }
    change(m_mixer);
    if (m_device != 0) {
        SDL_UnlockAudioDevice(m_device);
    }
}

void SoundPlayer::SetChannelVolumes(float music, float effects) {
    Locked([music, effects](AudioMixer& mixer) { mixer.SetChannelVolumes(music, effects); });
}

void SoundPlayer::PlayMusic(const std::string& clip) {
    // A null clip is what stops the music. It comes from an empty name, a missing device or a
    // failed load.
    std::shared_ptr<const SoundClip> samples = clip.empty() || m_device == 0 ? nullptr : Clip(clip);
    Locked([&samples](AudioMixer& mixer) { mixer.SetMusic(std::move(samples)); });
}

void SoundPlayer::SetPaused(bool paused) {
    if (m_device != 0) {
        SDL_LockAudioDevice(m_device);
    }
    m_mixer.SetPaused(paused);
    if (m_device != 0) {
        SDL_UnlockAudioDevice(m_device);
    }
}

std::size_t SoundPlayer::ActiveShots() {
    if (m_device == 0) {
        return 0;
    }
    SDL_LockAudioDevice(m_device);
    const std::size_t count = m_mixer.ActiveVoices();
    SDL_UnlockAudioDevice(m_device);
    return count;
}

std::shared_ptr<const SoundClip> SoundPlayer::Clip(const std::string& name) {
    // A hit may hold null, for a clip that failed earlier; it is returned as it is, with no second
    // try at the file.
    if (const auto it = m_clips.find(name); it != m_clips.end()) {
        return it->second;
    }
    std::shared_ptr<const SoundClip> clip = Load(name);
    // A clip that failed is remembered too, so it is reported once.
    m_clips.emplace(name, clip);
    return clip;
}

std::shared_ptr<const SoundClip> SoundPlayer::Load(const std::string& name) {
    if (!IsValidClipName(name)) {
        spdlog::error("sound clip name '{}' is not a plain clip name; nothing plays", name);
        return nullptr;
    }
    const std::filesystem::path path = m_folder / (name + ".wav");
    SDL_AudioSpec wav{};
    Uint8* buffer = nullptr;
    Uint32 bytes = 0;
    if (SDL_LoadWAV(path.c_str(), &wav, &buffer, &bytes) == nullptr) {
        spdlog::error("sound clip {}: {}; nothing plays", path.string(), SDL_GetError());
        return nullptr;
    }
    auto clip = std::make_shared<SoundClip>();
    // The whole clip is converted once, to mono floats at the device's rate, so the samples match
    // the output rate when mixed. m_rate must therefore be final before the first load.
    SDL_AudioStream* stream = SDL_NewAudioStream(wav.format, wav.channels, wav.freq, AUDIO_F32SYS, 1, m_rate);
    // The flush pushes out the samples the converter holds back while waiting for more input;
    // without it the end of the clip could be missing.
    if (stream != nullptr && SDL_AudioStreamPut(stream, buffer, static_cast<int>(bytes)) == 0 &&
        SDL_AudioStreamFlush(stream) == 0) {
        const int available = SDL_AudioStreamAvailable(stream);
        clip->samples.resize(static_cast<std::size_t>(available) / sizeof(float));
        // The result is in bytes, or negative on error. A negative result counts as 0 and leaves
        // an empty clip, not a null one.
        const int got = SDL_AudioStreamGet(stream, clip->samples.data(), available);
        clip->samples.resize(static_cast<std::size_t>(std::max(got, 0)) / sizeof(float));
    } else {
        spdlog::error("sound clip {} cannot be converted: {}", path.string(), SDL_GetError());
        clip.reset();
    }
    if (stream != nullptr) {
        SDL_FreeAudioStream(stream);
    }
    // Reached after both success and failed conversion, since SDL allocated the buffer and the
    // clip holds its own converted copy.
    SDL_FreeWAV(buffer);
    return clip;
}

}  // namespace engine::sdl
