/*
 * Gives a test a running Engine that it steps by hand. SetUp creates the content folder before the
 * engine starts, and TearDown destroys the engine before deleting the folders it was given. A
 * derived fixture that overrides SetUp has to call this one, or engine and frontEnd stay null.
 */
#pragma once
// A fresh engine per test on the headless front end, with its own content,
// data and config folders under a temporary directory, and a capture of what
// the test logs (`EXPECT_TRUE(logs.Logged("..."))`).

#include "platform/engine/GameEngine.h"
#include "platform/engine/NullFrontEnd.h"
#include "tests/platform/engine/LogCapture.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <string>

namespace engine::testing {

class EngineTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::random_device rd;
        m_root = std::filesystem::temp_directory_path() / ("ss_engine_test_" + std::to_string(rd()));
        std::filesystem::create_directories(ContentRoot());
        StartEngine();
    }
    void TearDown() override {
        engine.reset();
        std::error_code ec;
        std::filesystem::remove_all(m_root, ec);
    }

    void StartEngine() {
        auto fe = std::make_unique<NullFrontEnd>();
        frontEnd = fe.get();
        engine =
            std::make_unique<Engine>(std::move(fe), EngineConfig{ContentRoot(), m_root / "data", m_root / "config"});
    }
    void RestartEngine() {
        // The old engine goes first, so the two never overlap. Pointers to its front end or
        // objects are stale afterwards, while files under the root stay for the new engine.
        engine.reset();
        StartEngine();
    }

    std::filesystem::path ContentRoot() const { return m_root / "content"; }
    std::filesystem::path ConfigDir() const { return m_root / "config"; }
    void WriteFile(const std::filesystem::path& relative, const std::string& text) {
        const auto path = ContentRoot() / relative;
        std::filesystem::create_directories(path.parent_path());
        std::ofstream(path) << text;
    }

    // dt is real time: game time moves by dt times the time scale.
    void Frames(int count, float dt = 0.1f) {
        for (int i = 0; i < count; ++i) {
            engine->RunFrame(dt);
        }
    }
    Scene& GetScene() { return engine->GetScene(); }

    LogCapture logs;
    std::unique_ptr<Engine> engine;
    // Owned by the engine; StartEngine sets it anew.
    NullFrontEnd* frontEnd = nullptr;

private:
    std::filesystem::path m_root;
};

}  // namespace engine::testing
