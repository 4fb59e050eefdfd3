/*
 * Hands the fields of images and texts to a FieldVisitor by name, the shared Graphic fields first
 * and then each type's own.
 */
#include "platform/engine/ui/Graphic.h"

#include "platform/engine/ui/UiEnums.h"

namespace engine {

void Image::VisitFields(FieldVisitor& v) {
    Graphic::VisitFields(v);
    v.Field("sprite", sprite);
    v.Field("fillMethod", fillMethod);
    v.Field("fillAmount", fillAmount);
}

void Text::VisitFields(FieldVisitor& v) {
    Graphic::VisitFields(v);
    v.Field("text", text);
    v.Field("fontSize", fontSize);
    v.Field("alignment", alignment);
    v.Field("wrap", wrap);
}

}  // namespace engine
