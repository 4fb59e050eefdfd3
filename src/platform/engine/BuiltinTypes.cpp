// Registers the engine's own component and asset types under their names in
// content files.

#include "platform/engine/Animator.h"
#include "platform/engine/Audio.h"
#include "platform/engine/BuiltinAssets.h"
#include "platform/engine/Camera.h"
#include "platform/engine/MeshRenderer.h"
#include "platform/engine/PartMotion.h"
#include "platform/engine/Particles.h"
#include "platform/engine/Physics.h"
#include "platform/engine/Registry.h"
#include "platform/engine/ui/Canvas.h"
#include "platform/engine/ui/Graphic.h"
#include "platform/engine/ui/InputField.h"
#include "platform/engine/ui/Layout.h"
#include "platform/engine/ui/Operations.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/engine/ui/ScreenFade.h"
#include "platform/engine/ui/ScrollRect.h"
#include "platform/engine/ui/Selectable.h"

#include <mutex>

namespace engine {

// Fills the process-wide TypeRegistry, pairing each C++ type with the name that content files use
// for it. The names are part of the content format: a class can be renamed freely in C++, but
// changing its string here would leave existing files naming a type that is no longer registered.
void RegisterEngineTypes() {
    static std::once_flag once;
    // Several engines may start on different threads. The first call does the work, and calls made
    // meanwhile wait for it, so the registrations are complete whenever this returns. Should one
    // of them throw, the flag stays unset and the next call runs the whole list again.
    std::call_once(once, [] {
        TypeRegistry& r = TypeRegistry::Instance();
        r.RegisterComponent<Camera>("Camera");
        r.RegisterComponent<MeshRenderer>("MeshRenderer");
        r.RegisterComponent<TextMesh>("TextMesh");
        r.RegisterComponent<ParticleBurst>("ParticleBurst");
        r.RegisterComponent<Pulse>("Pulse");
        r.RegisterComponent<SphereCollider>("SphereCollider");
        r.RegisterComponent<BoxCollider>("BoxCollider");
        r.RegisterComponent<Animator>("Animator");
        r.RegisterComponent<PartMotion>("PartMotion");
        r.RegisterComponent<AudioSource>("AudioSource");
        r.RegisterComponent<AudioListener>("AudioListener");
        r.RegisterComponent<Canvas>("Canvas");
        r.RegisterComponent<CanvasGroup>("CanvasGroup");
        r.RegisterComponent<ScreenFade>("ScreenFade");
        r.RegisterComponent<RectMask2D>("RectMask2D");
        r.RegisterComponent<RectTransform>("RectTransform");
        r.RegisterComponent<Image>("Image");
        r.RegisterComponent<Text>("Text");
        r.RegisterComponent<Button>("Button");
        r.RegisterComponent<Slider>("Slider");
        r.RegisterComponent<InputField>("InputField");
        r.RegisterComponent<ScrollRect>("ScrollRect");
        r.RegisterComponent<LayoutElement>("LayoutElement");
        r.RegisterComponent<HorizontalLayoutGroup>("HorizontalLayoutGroup");
        r.RegisterComponent<VerticalLayoutGroup>("VerticalLayoutGroup");
        r.RegisterComponent<GridLayoutGroup>("GridLayoutGroup");
        r.RegisterComponent<ContentSizeFitter>("ContentSizeFitter");
        r.RegisterComponent<UiBinding>("UiBinding");
        // Assets are registered separately from components, under the value of a file's
        // "assetType": {"assetType": "Sprite"} leads to the Sprite class.
        r.RegisterAsset<Sprite>("Sprite");
        r.RegisterAsset<AudioClip>("AudioClip");
        r.RegisterAsset<Material>("Material");
    });
}

}  // namespace engine
