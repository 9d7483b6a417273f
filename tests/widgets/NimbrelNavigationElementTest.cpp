/*
 * Checks that a navigation node passes on the hovers its widget raises, through one static event
 * shared by all nodes. A hover travels from the pointer or a direct HoverBegin to the widget, from
 * there to the node and on to the listener, so a hover the widget ignores never gets that far.
 */
#include <gtest/gtest.h>

#include "widgets/NimbrelNavigationElement.h"
#include "widgets/WidgetFixture.h"

namespace nimbrel::testing {
namespace {

class NavigationElementTest : public WidgetTest {
protected:
    void SetUp() override {
        WidgetTest::SetUp();
        NimbrelNavigationElement::OnNavigationElementHovered.Add(
            this, [this](NimbrelNavigationElement* node) { reports.push_back(node); });
    }
    void TearDown() override {
        // The event is static and the handler captures this, so leaving it registered would let a
        // later hover write into a destroyed fixture.
        NimbrelNavigationElement::OnNavigationElementHovered.Remove(this);
        WidgetTest::TearDown();
    }
    std::vector<NimbrelNavigationElement*> reports;
};

TEST_F(NavigationElementTest, ReportsEveryHoverItsWidgetRaises) {
    NimbrelButton* button = MakeButton();
    auto* node = button->GetComponent<NimbrelNavigationElement>();
    ASSERT_NE(node, nullptr);
    EXPECT_EQ(node->Base.Get(), button);

    Pointer(PointerPhase::MOVE, CentreOf(button));
    EXPECT_EQ(reports, (std::vector<NimbrelNavigationElement*>{node}));
    // A hover the widget ignores (its fade still runs) raises nothing, so the node reports nothing.
    button->HoverBegin();
    EXPECT_EQ(reports.size(), 1u);

    // Disabled and enabled again: still exactly one handler.
    node->SetEnabled(false);
    node->SetEnabled(true);
    button->HoverEnd();
    Frames(5);
    button->HoverBegin();
    EXPECT_EQ(reports.size(), 2u);

    // An inactive node reports nothing.
    node->SetEnabled(false);
    button->HoverEnd();
    button->HoverBegin();
    EXPECT_EQ(reports.size(), 2u);
}

TEST_F(NavigationElementTest, NodeWithoutWidgetLogsInsteadOfCrashing) {
    LogCapture log;
    GameObject* lonely = GameObject::Create("Lonely Node");
    auto* node = lonely->AddComponent<NimbrelNavigationElement>();
    EXPECT_EQ(node->Base.Get(), nullptr);
    EXPECT_TRUE(log.Contains("'Lonely Node' has no widget"));
    lonely->SetActive(false);
    lonely->SetActive(true);
    // One error comes from adding the node and one from showing it again; hiding it logs none.
    EXPECT_EQ(log.Count(LogLevel::ERROR), 2);
}

}  // namespace
}  // namespace nimbrel::testing
