#pragma once
// The headless front end: a fixed-size screen, no drawing, text measured by
// a monospace rule. Tests script the input frame by frame and read back what
// would have been drawn and played.

#include "platform/engine/FrontEnd.h"

#include <deque>
#include <string>
#include <vector>

namespace engine {

class NullFrontEnd final : public FrontEnd {
public:
    struct OneShot {
        std::string clip;
        float volume;
    };

    explicit NullFrontEnd(glm::ivec2 screenSize = {1280, 720}) : m_screenSize(screenSize) {}

    // Input for the next frames, one entry per frame. Without queued input a
    // frame keeps the pointer where it was, held if it was held.
    void QueueInput(InputFrame frame) { m_queued.push_back(std::move(frame)); }
    // Conveniences: a press, and a release, at a point (one frame each).
    void QueuePointerDown(glm::vec2 position);
    void QueuePointerUp(glm::vec2 position);
    void QueuePointerMove(glm::vec2 position);
    void QueueClick(glm::vec2 position) {
        QueuePointerDown(position);
        QueuePointerUp(position);
    }
    void SetScreenSize(glm::ivec2 size) { m_screenSize = size; }
    void SetWantsRenderList(bool wants) { m_wantsRenderList = wants; }

    const RenderList& LastRenderList() const { return m_last; }
    int PresentCount() const { return m_presents; }
    const std::vector<OneShot>& OneShots() const { return m_oneShots; }
    float MasterVolume() const { return m_masterVolume; }
    bool AudioPaused() const { return m_paused; }
    float MusicVolume() const { return m_musicVolume; }
    float EffectsVolume() const { return m_effectsVolume; }
    const std::string& Music() const { return m_music; }

    InputFrame Poll() override;
    void Present(const RenderList& list) override;
    void PlayOneShot(const std::string& clip, float volume) override;
    void SetMasterVolume(float volume) override { m_masterVolume = volume; }
    void SetAudioPaused(bool paused) override { m_paused = paused; }
    void SetChannelVolumes(float music, float effects) override {
        m_musicVolume = music;
        m_effectsVolume = effects;
    }
    void PlayMusic(const std::string& clip) override { m_music = clip; }
    glm::ivec2 ScreenSize() const override { return m_screenSize; }
    // 0.6 × font size per character, 1.2 × font size per line.
    glm::vec2 MeasureText(const std::string& text, int fontSize) const override;
    bool WantsRenderList() const override { return m_wantsRenderList; }

private:
    glm::ivec2 m_screenSize;
    std::deque<InputFrame> m_queued;
    InputFrame m_lastInput;
    RenderList m_last;
    int m_presents = 0;
    std::vector<OneShot> m_oneShots;
    float m_masterVolume = 1.0f;
    float m_musicVolume = 1.0f;
    float m_effectsVolume = 1.0f;
    std::string m_music;
    bool m_paused = false;
    bool m_wantsRenderList = true;
};

}  // namespace engine
