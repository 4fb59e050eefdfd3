#pragma once
// The face of the battle's speed button: its label shows the speed now in
// force ("1X", "2X", "3X"), whichever way it was changed (button, key, the
// choice kept from the last battle).

#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/Fields.h"
#include "platform/engine/Handle.h"
#include "platform/engine/ui/Graphic.h"

class GameSpeedFace final : public engine::Component {
public:
    engine::Handle<engine::Text> m_label;

    void VisitFields(engine::FieldVisitor& v) override { v.Field("m_label", m_label); }
    void LateUpdate() override;

    static std::string SpeedText(float speed);
};
