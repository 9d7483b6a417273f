#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "engine/ui/GUI.h"
#include "support/UIFixture.h"

namespace nimbrel::testing {
namespace {

// Screen-pixel bounds (y up, as the mesh holds them) of the vertices [first, end).
Rect Bounds(const UIMeshBuilder& mesh, size_t first, size_t end) {
    float x0 = INFINITY, y0 = INFINITY, x1 = -INFINITY, y1 = -INFINITY;
    const auto& v = mesh.Vertices();
    for (size_t i = first; i < end; ++i) {
        x0 = std::min(x0, v[i].x);
        y0 = std::min(y0, v[i].y);
        x1 = std::max(x1, v[i].x);
        y1 = std::max(y1, v[i].y);
    }
    return Rect::MinMax(x0, y0, x1, y1);
}

class GUIPass : public UITest {
protected:
    void TearDown() override {
        GUI::Remove(this);
        UITest::TearDown();
    }
};

// Labels come after every canvas, in rectangles measured from the top-left corner, clipped to them; outside
// the pass a label draws nothing.
TEST_F(GUIPass, LabelsGoOnTopInTheirScreenRectangles) {
    UISystem& ui = UISystem::Get();
    ui.SetScreenSize({400, 300});
    MakeImage("Panel", Root(), {100, 100});
    struct Label {
        Rect rect;
        const char* text;
    };
    const Label labels[] = {
        {{10, 10, 100, 20}, "0.25"},
        {{10, 30, 100, 20}, "-1"},
        {{200, 260, 40, 20}, "a label far longer than its rectangle"},
    };
    std::vector<size_t> firstVertex;
    GUI::Add(this, [&] {
        for (const Label& l : labels) {
            firstVertex.push_back(ui.Mesh().Vertices().size());
            GUI::Label(l.rect, l.text);
        }
    });
    ui.BuildMesh();
    const UIMeshBuilder& mesh = ui.Mesh();
    ASSERT_EQ(firstVertex.size(), 3u);
    EXPECT_EQ(firstVertex[0], 4u) << "the panel's quad comes first";
    for (size_t i = 0; i < 3; ++i) {
        SCOPED_TRACE(labels[i].text);
        const size_t end = i + 1 < 3 ? firstVertex[i + 1] : mesh.Vertices().size();
        ASSERT_GT(end, firstVertex[i]);
        const Rect drawn = Bounds(mesh, firstVertex[i], end);
        const Rect& r = labels[i].rect;
        const float top = 300 - r.y, bottom = 300 - r.y - r.height;
        EXPECT_GE(drawn.XMin(), r.XMin());
        EXPECT_LE(drawn.XMax(), r.XMax());
        EXPECT_GE(drawn.YMin(), bottom);
        EXPECT_LE(drawn.YMax(), top);
        // Glyphs of a 14-pixel font fill a good part of a 20-pixel row.
        EXPECT_GT(drawn.height, 7.0f);
    }
    EXPECT_NEAR(Bounds(mesh, firstVertex[2], mesh.Vertices().size()).XMax(), 240.0f, 0.5f)
        << "the long label is cut at its edge";

    const size_t count = mesh.Vertices().size();
    GUI::Label({0, 0, 100, 20}, "outside the pass");
    EXPECT_EQ(ui.Mesh().Vertices().size(), count);
    EXPECT_FALSE(GUI::InPass());
}

}  // namespace
}  // namespace nimbrel::testing
