#pragma once
// A fresh headless engine per test; frames advance with a fixed frame time.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/platform/PilotLocale.h"
#include "engine/scene/Engine.h"
#include "engine/scene/Scene.h"
#include "engine/scene/World.h"
#include "support/LogCapture.h"

namespace nimbrel::testing {

inline constexpr float FRAME = 1.0f / 60.0f;

class EngineTest : public ::testing::Test {
protected:
    // The pilot's number form and name order are pinned to "C", so no test depends on the machine's locale.
    void SetUp() override {
        PilotLocale::Set(std::locale::classic());
        _engine = std::make_unique<Engine>();
    }
    void TearDown() override {
        _engine.reset();
        PilotLocale::Reset();
    }
    void Frames(int n, float dt = FRAME) { _engine->RunFrames(n, dt); }
    Engine& engine() { return *_engine; }

private:
    std::unique_ptr<Engine> _engine;
};

}  // namespace nimbrel::testing
