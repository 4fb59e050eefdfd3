// One frame of the engine with N objects, each running a component (an
// Update that moves it) and a timed sequence (a NextFrame loop).

#include "platform/engine/GameEngine.h"
#include "platform/engine/NullFrontEnd.h"

#include <benchmark/benchmark.h>

namespace {

class Mover : public engine::Component {
public:
    void Start() override { StartCoroutine(Pulse()); }
    void Update() override {
        engine::Transform& t = GetTransform();
        t.SetLocalPosition(t.LocalPosition() + glm::vec3(0.0f, 0.0f, engine::Time::DeltaTime()));
    }
    int pulses = 0;

private:
    engine::Coroutine Pulse() {
        while (true) {
            ++pulses;
            co_await engine::NextFrame();
        }
    }
};

void BM_Frame(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    engine::Engine engine(std::make_unique<engine::NullFrontEnd>(), engine::EngineConfig{});
    for (int i = 0; i < count; ++i) {
        engine::GameObject* o = engine::GameObject::Create("Object");
        o->AddComponent<Mover>();
    }
    engine.RunFrame(0.016f);  // Start and the first resume
    for (auto _ : state) {
        engine.RunFrame(0.016f);
    }
    state.counters["ns_per_object"] =
        benchmark::Counter(static_cast<double>(count) * static_cast<double>(state.iterations()),
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_Frame)->Arg(1000)->Unit(benchmark::kMicrosecond);

}  // namespace
