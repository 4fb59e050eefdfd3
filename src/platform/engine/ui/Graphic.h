#pragma once
// Drawn UI elements: images and texts. A graphic with `raycastTarget` takes
// pointer hits (the topmost one under the pointer gets the press).

#include "platform/engine/BuiltinAssets.h"
#include "platform/engine/Component.h"
#include "platform/engine/Fields.h"
#include "platform/engine/FrontEnd.h"

#include <memory>
#include <string>

namespace engine {

class Graphic : public Component {
public:
    Color color{1.0f, 1.0f, 1.0f, 1.0f};
    bool raycastTarget = true;

    // Multiplied into the colour by the button or slider that owns the graphic.
    Color StateTint() const { return m_stateTint; }
    void SetStateTint(const Color& tint) { m_stateTint = tint; }

    void VisitFields(FieldVisitor& v) override {
        v.Field("color", color);
        v.Field("raycastTarget", raycastTarget);
    }

private:
    Color m_stateTint{1.0f, 1.0f, 1.0f, 1.0f};
};

class Image final : public Graphic {
public:
    std::shared_ptr<Sprite> sprite;
    FillMethod fillMethod = FillMethod::None;
    float fillAmount = 1.0f;

    void VisitFields(FieldVisitor& v) override;
};

class Text final : public Graphic {
public:
    Text() { raycastTarget = false; }

    std::string text;
    int fontSize = 24;
    TextAlign alignment = TextAlign::UpperLeft;
    bool wrap = true;

    void VisitFields(FieldVisitor& v) override;
};

}  // namespace engine
