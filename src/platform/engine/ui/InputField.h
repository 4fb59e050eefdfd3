#pragma once
// A text entry box. A click focuses it; while focused it takes the typed
// text and backspaces of each frame; Enter submits and ends editing, as does
// a press anywhere else. It shows its text (or the placeholder when empty)
// through two Text children; an entry longer than its text's rect is drawn
// against the rect's right edge, so the end being typed stays in view (the
// field's template clips the rest).

#include "platform/engine/Fields.h"
#include "platform/engine/ui/Graphic.h"
#include "platform/engine/ui/PointerEvents.h"
#include "platform/engine/ui/Selectable.h"

#include <optional>
#include <string>

namespace engine {

class InputField final : public Selectable, public IPointerClickHandler {
public:
    enum class ContentType { Standard, Password };

    Handle<Text> textComponent;
    Handle<Text> placeholder;
    int characterLimit = 0;  // 0: no limit (counted in characters, not bytes)
    ContentType contentType = ContentType::Standard;
    Event<const std::string&> onValueChanged;
    Event<const std::string&> onEndEdit;
    Event<const std::string&> onSubmit;

    const std::string& GetText() const { return m_text; }
    void SetText(const std::string& text);  // fires onValueChanged on change
    void SetTextWithoutNotify(const std::string& text);
    bool IsFocused() const { return m_focused; }
    void ActivateInputField();
    void DeactivateInputField();

    // From the event system.
    void OnPointerClick(const PointerEventData& data) override;
    void TakeTyping(const std::string& typed, int backspaces, bool submit);
    // Shows the text or the placeholder (run before layout).
    void UpdateVisuals();

    void VisitFields(FieldVisitor& v) override;
    void OnDisable() override;

private:
    std::string Limit(const std::string& text) const;
    void KeepEndInView(Text& text, const std::string& shown);
    std::string m_text;
    bool m_focused = false;
    std::optional<TextAlign> m_authoredAlignment;  // of the text, before a long entry moved it
};

template <>
struct EnumTraits<InputField::ContentType> {
    static constexpr EnumEntry Entries[] = {{"Standard", 0}, {"Password", 1}};
};

// Counts and trims UTF-8 text by characters.
std::size_t Utf8Length(const std::string& text);
std::string Utf8Prefix(const std::string& text, std::size_t characters);
void Utf8PopBack(std::string& text);

}  // namespace engine
