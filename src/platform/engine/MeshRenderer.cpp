/*
 * Lists the fields of the two world-drawn components and keeps the scene's registry in step with
 * which of them are enabled.
 */
#include "platform/engine/MeshRenderer.h"

#include "platform/engine/Scene.h"
#include "platform/engine/ui/UiEnums.h"

namespace engine {

void MeshRenderer::VisitFields(FieldVisitor& v) {
    v.Field("shape", shape);
    v.Field("color", color);
    // The shape parameters are visited as fields of the renderer itself, with no nested "params"
    // level.
    v.Field("roundness", params.roundness);
    v.Field("taper", params.taper);
    v.Field("innerRadius", params.innerRadius);
    v.Field("segments", params.segments);
    v.Field("smooth", params.smooth);
    v.Field("emission", emission);
}

void MeshRenderer::EngineEnable() {
    SceneRegistry::Add(GetGameObject().GetScene().Registry().meshRenderers, this);
}
// Must remove from the same list EngineEnable added to, or the registry would keep pointing at a
// disabled renderer.
void MeshRenderer::EngineDisable() {
    SceneRegistry::Remove(GetGameObject().GetScene().Registry().meshRenderers, this);
}

void TextMesh::VisitFields(FieldVisitor& v) {
    v.Field("text", text);
    v.Field("color", color);
    v.Field("characterSize", characterSize);
    v.Field("anchor", anchor);
}

void TextMesh::EngineEnable() {
    SceneRegistry::Add(GetGameObject().GetScene().Registry().textMeshes, this);
}
void TextMesh::EngineDisable() {
    SceneRegistry::Remove(GetGameObject().GetScene().Registry().textMeshes, this);
}

}  // namespace engine
