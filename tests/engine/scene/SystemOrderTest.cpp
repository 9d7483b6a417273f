#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/EngineFixture.h"

namespace nimbrel::testing {
namespace {

std::vector<std::string>* g_calls = nullptr;

struct Late : EngineSystem {
    int Order() const override { return 1000; }
    void Render() override { g_calls->push_back("late"); }
};
struct Early : EngineSystem {
    int Order() const override { return -5; }
    void Render() override { g_calls->push_back("early"); }
};
struct Middle : EngineSystem {
    void Render() override { g_calls->push_back("middle"); }
};

using SystemOrder = EngineTest;

// Systems run by Order whatever the order they were first used in (the UI draws after the 3D cameras).
TEST_F(SystemOrder, SystemsRunInOrderNotCreationOrder) {
    std::vector<std::string> calls;
    g_calls = &calls;
    engine().GetSystem<Late>();
    engine().GetSystem<Middle>();
    engine().GetSystem<Early>();
    Frames(1);
    std::vector<std::string> expected{"early", "middle", "late"};
    EXPECT_EQ(calls, expected);
    g_calls = nullptr;
}

}  // namespace
}  // namespace nimbrel::testing
