/*
 * Implements three small demo behaviours and the loading of their scene. Rotator advances through
 * a coroutine, TapReactor polls input in Update, and ButtonToText waits for its button's click.
 */
#include "app/demo/DemoComponents.h"

namespace demo {

using namespace engine;

// Scaling by the frame time keeps the speed independent of the frame rate: 90 degrees per second
// at 1/60 second turns 1.5 degrees. The co_await is what hands control back between turns of the
// endless loop.
Coroutine Rotator::Spin() {
    while (true) {
        GetTransform().Rotate(m_degreesPerSecond * Time::DeltaTime());
        co_await NextFrame();
    }
}

void TapReactor::Update() {
    if (!Input::GetPointerDown() || EventSystem::IsPointerOverUI() || m_colors.empty()) {
        return;
    }
    Camera* camera = Camera::Main();
    if (!camera) {
        return;
    }
    RaycastHit hit;
    if (!Physics::Raycast(camera->ScreenPointToRay(Input::PointerPosition()), hit, m_maxDistance, m_layerMask) ||
        hit.gameObject.Get() != &GetGameObject()) {
        return;
    }
    ++m_taps;
    if (auto* mesh = GetComponent<MeshRenderer>()) {
        // The count is raised first, so with three colours the taps pick indices 1, 2, 0.
        mesh->color = m_colors[static_cast<std::size_t>(m_taps) % m_colors.size()];
    }
}

void ButtonToText::Awake() {
    if (m_button) {
        m_button->onClick.AddListener(this, [this] { ShowNext(); });
    }
}

void ButtonToText::ShowNext() {
    if (!m_label || m_messages.empty()) {
        return;
    }
    // Here the index is raised afterwards, so the first click shows message 0.
    m_label->text = m_messages[m_next % m_messages.size()];
    ++m_next;
    if (auto* source = GetComponent<AudioSource>()) {
        source->PlayOneShot(m_clickSound);
    }
}

void RegisterDemoTypes() {
    TypeRegistry& r = TypeRegistry::Instance();
    r.RegisterComponent<Rotator>("Rotator");
    r.RegisterComponent<TapReactor>("TapReactor");
    r.RegisterComponent<ButtonToText>("ButtonToText");
}

bool LoadDemoScene() {
    // The static runs the registration on the first call only; later calls just place the scene
    // again.
    static const bool registered = [] {
        RegisterDemoTypes();
        return true;
    }();
    (void)registered;
    engine::Handle<engine::GameObject> scene = engine::Resources::Load<engine::GameObject>(std::string(DemoScenePath));
    if (!scene) {
        return false;
    }
    return static_cast<bool>(engine::Instantiate(scene));
}

}  // namespace demo
