#pragma once
// Puts the scripted player's pointer and typing into the input of the real
// front end (a window or none), so scripted taps take the same path as the
// mouse. Everything else passes through to the wrapped front end.

#include "platform/engine/FrontEnd.h"

#include <deque>
#include <memory>

namespace app {

class ScriptedFrontEnd final : public engine::FrontEnd {
public:
    explicit ScriptedFrontEnd(std::unique_ptr<engine::FrontEnd> inner) : m_inner(std::move(inner)) {}

    // Input for the coming frames, one entry per frame; the pointer keeps its
    // last position between them.
    void QueueTap(glm::vec2 position);
    void QueueTyping(std::string text, bool submit);
    void QueueBackspaces(int count);
    // Esc (a phone's back button) for one frame.
    void QueueBack();
    // The pointer moved to `position` without a press (a mouse hovering).
    void QueueMove(glm::vec2 position);
    // Wheel steps (up positive) at the pointer, for one frame.
    void QueueWheel(float steps);
    // Pressed at `from`, moved held in `steps` frames to `to`, released there.
    void QueueDrag(glm::vec2 from, glm::vec2 to, int steps = 6);
    glm::vec2 Pointer() const { return m_pointer; }
    bool HasQueuedInput() const { return !m_queued.empty(); }
    engine::FrontEnd& Inner() { return *m_inner; }

    engine::InputFrame Poll() override;
    void Present(const engine::RenderList& list) override { m_inner->Present(list); }
    void PlayOneShot(const std::string& clip, float volume) override { m_inner->PlayOneShot(clip, volume); }
    void SetMasterVolume(float volume) override { m_inner->SetMasterVolume(volume); }
    void SetAudioPaused(bool paused) override { m_inner->SetAudioPaused(paused); }
    void SetChannelVolumes(float music, float effects) override { m_inner->SetChannelVolumes(music, effects); }
    void PlayMusic(const std::string& clip) override { m_inner->PlayMusic(clip); }
    bool SetFullscreen(bool on) override { return m_inner->SetFullscreen(on); }
    bool IsFullscreen() const override { return m_inner->IsFullscreen(); }
    glm::ivec2 ScreenSize() const override { return m_inner->ScreenSize(); }
    glm::vec2 MeasureText(const std::string& text, int fontSize) const override {
        return m_inner->MeasureText(text, fontSize);
    }
    glm::vec2 MeasureWrappedText(const std::string& text, int fontSize, float wrapWidth) const override {
        return m_inner->MeasureWrappedText(text, fontSize, wrapWidth);
    }
    // The scripted player reads what is shown, so the layout always runs.
    bool WantsRenderList() const override { return true; }

private:
    struct Scripted {
        bool down = false;
        bool held = false;
        bool up = false;
        float wheel = 0.0f;
        glm::vec2 position{0.0f};
        std::string typed;
        int backspaces = 0;
        bool submit = false;
        bool back = false;
    };
    std::unique_ptr<engine::FrontEnd> m_inner;
    std::deque<Scripted> m_queued;
    glm::vec2 m_pointer{-1.0f, -1.0f};
};

}  // namespace app
