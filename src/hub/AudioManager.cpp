/*
 * Turns a sound kind into a clip and plays it once. PlaySound settles on a source, asks ClipFor
 * for a clip and returns quietly when either is missing, so an unassigned sound is simply not
 * heard. The first manager to wake enters itself in instance and in GameLinks, and that same
 * object takes both entries back when it is destroyed. VisitFields exposes the clips and the
 * default source by name.
 */
#include "hub/AudioManager.h"

#include "battle/MathHelper.h"

void AudioManager::Awake() {
    // A further manager that wakes while one is registered changes neither entry.
    if (!instance) {
        instance = engine::Handle<AudioManager>(this);
        GameLinks::SetSound(this);
    }
}

void AudioManager::OnDestroy() {
    // Only the registered manager clears the entries, so destroying a spare one does not cut off
    // the one in use.
    if (instance.Get() == this) {
        instance = engine::Handle<AudioManager>();
        GameLinks::RemoveSound(this);
    }
}

std::shared_ptr<engine::AudioClip> AudioManager::ClipFor(SoundType type) const {
    const auto pick = [this](const ClipList& clips) {
        if (clips.empty()) {
            return std::shared_ptr<engine::AudioClip>();
        }
        // The remainder keeps the index inside the list: with 3 clips, a roll of 7 gives 7 % 3 =
        // 1, the second clip. The empty check has to come first, as a remainder by zero is
        // undefined.
        const auto bound = static_cast<std::uint32_t>(clips.size());
        return clips[m_clipRng.NextU32() % bound];
    };
    switch (type) {
        case SoundType::RobotDeath:
            return pick(m_robotDeathSounds);
        case SoundType::HumanoidDeath:
            return pick(m_humanoidDeathSounds);
        case SoundType::AnimalDeath:
            return pick(m_animalDeathSounds);
        case SoundType::Run:
            return pick(m_runSounds);
        case SoundType::Wheel:
            return pick(m_wheelSounds);
        case SoundType::UI_Button:
            return m_buttonSound;
        case SoundType::UI_Popup:
            return m_popupSound;
        case SoundType::Upgrade:
            return m_upgradeSound;
        case SoundType::Victory:
            return m_victorySound;
        case SoundType::Loss:
            return m_lossSound;
        case SoundType::Pickup:
            return m_pickupSound;
    }
    return nullptr;  // a value outside the table plays nothing
}

void AudioManager::PlaySound(SoundType type, const engine::AudioSource* source) {
    if (source == nullptr) {
        source = m_audioSource.Get();
    }
    // The clip is picked before the source is checked, so a call that ends up without a source
    // still advances m_clipRng when the kind has a filled clip list.
    const std::shared_ptr<engine::AudioClip> clip = ClipFor(type);
    if (source == nullptr || !clip) {
        return;
    }
    // A one-shot overlaps whatever is already playing.
    source->PlayOneShot(clip);
}

void AudioManager::VisitFields(engine::FieldVisitor& v) {
    v.Field("m_robotDeathSounds", m_robotDeathSounds);
    v.Field("m_humanoidDeathSounds", m_humanoidDeathSounds);
    v.Field("m_animalDeathSounds", m_animalDeathSounds);
    v.Field("m_runSounds", m_runSounds);
    v.Field("m_wheelSounds", m_wheelSounds);
    v.Field("m_buttonSound", m_buttonSound);
    v.Field("m_popupSound", m_popupSound);
    v.Field("m_upgradeSound", m_upgradeSound);
    v.Field("m_victorySound", m_victorySound);
    v.Field("m_lossSound", m_lossSound);
    v.Field("m_pickupSound", m_pickupSound);
    v.Field("m_audioSource", m_audioSource);
}
