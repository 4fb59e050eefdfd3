#pragma once

#include <string_view>
// The small behaviours of the demo room: a shape turned by a timed sequence,
// a shape that changes colour when tapped, and a button that changes a text.

#include "platform/engine/GameEngine.h"

#include <string>
#include <vector>

namespace demo {

class Rotator : public engine::Component {
public:
    glm::vec3 m_degreesPerSecond{0.0f, 90.0f, 0.0f};

    void Start() override { StartCoroutine(Spin()); }
    void VisitFields(engine::FieldVisitor& v) override { v.Field("m_degreesPerSecond", m_degreesPerSecond); }

private:
    engine::Coroutine Spin();
};

class TapReactor : public engine::Component {
public:
    std::vector<engine::Color> m_colors;
    int m_layerMask = engine::AllLayers;
    float m_maxDistance = 100.0f;

    int TapCount() const { return m_taps; }
    void Update() override;
    void VisitFields(engine::FieldVisitor& v) override {
        v.Field("m_colors", m_colors);
        v.Field("m_layerMask", m_layerMask);
        v.Field("m_maxDistance", m_maxDistance);
    }

private:
    int m_taps = 0;
};

class ButtonToText : public engine::Component {
public:
    engine::Handle<engine::Button> m_button;
    engine::Handle<engine::Text> m_label;
    std::vector<std::string> m_messages;
    std::shared_ptr<engine::AudioClip> m_clickSound;

    void Awake() override;
    void VisitFields(engine::FieldVisitor& v) override {
        v.Field("m_button", m_button);
        v.Field("m_label", m_label);
        v.Field("m_messages", m_messages);
        v.Field("m_clickSound", m_clickSound);
    }

private:
    void ShowNext();
    std::size_t m_next = 0;
};

// The demo room the client places at its start.
inline constexpr std::string_view DemoScenePath = "Prefabs/Demo/Scene";

// Registers the demo's component types with the engine.
void RegisterDemoTypes();

// Registers the types once and places the demo room in the running engine's
// scene; false when its template cannot be loaded.
bool LoadDemoScene();

}  // namespace demo
