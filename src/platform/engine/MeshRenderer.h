#pragma once
// A shaded primitive drawn at the object's transform.

#include "platform/engine/Component.h"
#include "platform/engine/Fields.h"
#include "platform/engine/FrontEnd.h"

namespace engine {

template <>
struct EnumTraits<PrimitiveShape> {
    static constexpr EnumEntry Entries[] = {{"Box", 0},        {"Sphere", 1},   {"Capsule", 2}, {"Plane", 3},
                                            {"RoundedBox", 4}, {"Cylinder", 5}, {"Cone", 6},    {"Torus", 7}};
};

class MeshRenderer final : public Component {
public:
    PrimitiveShape shape = PrimitiveShape::Box;
    Color color{0.8f, 0.8f, 0.8f, 1.0f};
    ShapeParams params;     // for the generated shapes, see ShapeParams
    float emission = 0.0f;  // 0..1, see MeshDraw

    void VisitFields(FieldVisitor& v) override;

protected:
    void EngineEnable() override;
    void EngineDisable() override;
};

// A text floating in the world (damage numbers, labels), drawn over the scene
// at the projected position of the object. `characterSize` is the height of a
// line in world units.
class TextMesh final : public Component {
public:
    std::string text;
    Color color{1.0f, 1.0f, 1.0f, 1.0f};
    float characterSize = 0.3f;
    TextAlign anchor = TextAlign::MiddleCenter;

    void VisitFields(FieldVisitor& v) override;

protected:
    void EngineEnable() override;
    void EngineDisable() override;
};

}  // namespace engine
