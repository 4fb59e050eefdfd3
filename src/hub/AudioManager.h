#pragma once
// The game's one player of interface and event sounds. Kinds with several
// clips play a random one each time; whether anything is heard is up to the
// master volume and pause, which the game flow sets.

#include <memory>
#include <vector>

#include "battle/GameLinks.h"
#include "battle/MathHelper.h"
#include "platform/engine/GameEngine.h"
#include "platform/engine/PerEngine.h"

class AudioManager : public engine::Component, public SoundLinks {
public:
    using SoundType = ::SoundType;

    // The first audio manager created; empty once it is gone.
    inline static engine::PerEngine<engine::Handle<AudioManager>> instance;

    // Plays the kind's sound once on `source`, or on m_audioSource without one.
    void PlaySound(SoundType type, const engine::AudioSource* source);
    void PlaySound(SoundType type) override { PlaySound(type, nullptr); }
    void PlayButtonSound() { PlaySound(SoundType::UI_Button, nullptr); }

    void Awake() override;
    void OnDestroy() override;
    void VisitFields(engine::FieldVisitor& v) override;

    using ClipList = std::vector<std::shared_ptr<engine::AudioClip>>;
    ClipList m_robotDeathSounds;
    ClipList m_humanoidDeathSounds;
    ClipList m_animalDeathSounds;
    ClipList m_runSounds;
    ClipList m_wheelSounds;
    std::shared_ptr<engine::AudioClip> m_buttonSound;
    std::shared_ptr<engine::AudioClip> m_popupSound;
    std::shared_ptr<engine::AudioClip> m_upgradeSound;
    std::shared_ptr<engine::AudioClip> m_victorySound;
    std::shared_ptr<engine::AudioClip> m_lossSound;
    std::shared_ptr<engine::AudioClip> m_pickupSound;
    engine::Handle<engine::AudioSource> m_audioSource;

private:
    std::shared_ptr<engine::AudioClip> ClipFor(SoundType type) const;
    // Which clip sounds is no part of the battle: it rolls on a generator of
    // its own, so a fight's random stream is the same heard or silent (the
    // services replay arena fights without sound).
    mutable Pcg32 m_clipRng;
};
