#pragma once
// A text that types itself: one UTF-16 code unit every 0.04 s of game time
// at the player's normal text speed, four times as often at fast speed and
// all at once at instant (paused with the game, twice as fast at double
// speed), shown whole at once after SkipAnim. Setting a new text while one is typing starts a second
// pass beside the first; each pass appends the next character at every step
// and runs its own completion callback.

#include <functional>
#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/Coroutine.h"
#include "platform/engine/ui/Graphic.h"

class PrintingText : public engine::Component {
public:
    static constexpr float CharacterDelay = 0.04f;

    void Awake() override;
    void SetText(const std::string& msg, std::function<void()> callback);
    void SkipAnim() { m_skipAnim = true; }
    bool IsSkipping() const { return m_skipAnim; }

private:
    engine::Coroutine TypingPass(std::function<void()> callback);

    engine::Text* m_text = nullptr;
    bool m_skipAnim = false;
    // What the text shows while typing, in UTF-16 code units.
    std::u16string m_shown;
};
