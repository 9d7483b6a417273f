#pragma once
// A fresh headless engine per test; frames advance with a fixed frame time.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/scene/Engine.h"
#include "engine/scene/Scene.h"
#include "engine/scene/World.h"

namespace nimbrel::testing {

inline constexpr float FRAME = 1.0f / 60.0f;

class EngineTest : public ::testing::Test {
protected:
    void SetUp() override { _engine = std::make_unique<Engine>(); }
    void TearDown() override { _engine.reset(); }
    void Frames(int n, float dt = FRAME) { _engine->RunFrames(n, dt); }
    Engine& engine() { return *_engine; }

private:
    std::unique_ptr<Engine> _engine;
};

// Collects log lines so tests can assert on warnings and errors.
class LogCapture {
public:
    LogCapture() {
        Log::SetSink([this](LogLevel level, std::string_view message) {
            Lines.push_back({level, std::string(message)});
        });
    }
    ~LogCapture() { Log::SetSink({}); }
    bool Contains(std::string_view text) const {
        for (auto& l : Lines)
            if (l.text.find(text) != std::string::npos) return true;
        return false;
    }
    int Count(LogLevel level) const {
        int n = 0;
        for (auto& l : Lines) n += l.level == level ? 1 : 0;
        return n;
    }
    struct Line {
        LogLevel level;
        std::string text;
    };
    std::vector<Line> Lines;
};

}  // namespace nimbrel::testing
