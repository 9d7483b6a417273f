#include <gtest/gtest.h>

#include "engine/ui/Layout.h"
#include "engine/ui/Text.h"
#include "support/UIFixture.h"

namespace nimbrel::testing {
namespace {

class TextLayoutTest : public UITest {
protected:
    Text* MakeText(const std::string& s, Vector2 size, float fontSize = 40) {
        Text* t = MakeRect("Label", Root(), size)->GetGameObject()->AddComponent<Text>();
        t->SetText(s);
        t->SetFontSize(fontSize);
        return t;
    }
};

TEST_F(TextLayoutTest, TheDefaultFontCoversOurLanguages) {
    ASSERT_NE(Font::Default(), nullptr);
    Font& font = *Font::Default();
    for (uint32_t cp : {U'A', U'ä', U'ö', U'ü', U'ß', U'é', U'è', U'ç', U'à', U'ñ', U'¿', U'°', U'€'})
        EXPECT_NE(font.GlyphIndex(cp), 0u) << std::hex << static_cast<unsigned>(cp);
    EXPECT_GT(font.Ascender(), 0);
    EXPECT_LT(font.Descender(), 0);
}

// Measurements are proportional to the font size, so layout does not depend on the screen.
TEST_F(TextLayoutTest, PreferredSizeScalesWithTheFontSize) {
    Text* small = MakeText("Einstellungen übernehmen", {2000, 100}, 20);
    Text* large = MakeText("Einstellungen übernehmen", {2000, 100}, 40);
    EXPECT_GT(small->PreferredWidth(), 100);
    EXPECT_NEAR(large->PreferredWidth(), 2 * small->PreferredWidth(), 1e-3f);
    EXPECT_NEAR(small->PreferredHeight(), 20 * Font::Default()->LineHeight(), 1e-3f);
    UISystem::Get().SetScreenSize({1000, 450});
    EXPECT_NEAR(large->PreferredWidth(), 2 * small->PreferredWidth(), 1e-3f);
}

TEST_F(TextLayoutTest, WrapsAtSpacesAndAlignsLinesInTheRectangle) {
    Text* probe = MakeText("Lower the throttle", {5000, 100});
    float oneLine = probe->PreferredWidth();
    Text* t = MakeText("Lower the throttle fully before continuing", {oneLine + 1, 400});
    t->SetAlignment(TextAnchor::MIDDLE_CENTER);
    const TextLayout& layout = t->Layout();
    ASSERT_EQ(layout.LineCount(), 3);  // "Lower the throttle" / "fully before" / "continuing"
    EXPECT_NEAR(layout.Lines()[0].width, oneLine, 1e-3f);
    float lineHeight = 40 * Font::Default()->LineHeight();
    EXPECT_NEAR(t->PreferredHeight(), 3 * lineHeight, 1e-3f);
    // The block of three lines sits in the middle of the 400-unit rectangle, each line centred.
    Rect bounds = layout.Bounds();
    EXPECT_NEAR(bounds.Center().y, 0, 1e-3f);
    EXPECT_NEAR(bounds.height, 3 * lineHeight, 1e-3f);
    for (const LaidLine& line : layout.Lines()) EXPECT_NEAR(line.x + line.width / 2, 0, 1e-3f);
    EXPECT_LE(bounds.width, oneLine + 1);

    // No wrapping: one line that runs past the rectangle.
    t->SetHorizontalOverflow(Text::HorizontalOverflow::OVERFLOW);
    EXPECT_EQ(t->Layout().LineCount(), 1);
    EXPECT_GT(t->Layout().Bounds().width, oneLine + 1);
}

TEST_F(TextLayoutTest, NewlinesLongWordsAndTruncation) {
    Text* t = MakeText("one\ntwo\n", {2000, 400});
    EXPECT_EQ(t->Layout().LineCount(), 3);  // a final newline opens an empty line
    Text* narrow = MakeText("Wwwwwwwwwwwwwwwwwwww", {100, 400});
    EXPECT_GT(narrow->Layout().LineCount(), 2);
    for (const LaidLine& line : narrow->Layout().Lines()) EXPECT_LE(line.width, 100 + 1e-3f);
    narrow->SetVerticalOverflow(Text::VerticalOverflow::TRUNCATE);
    narrow->GetRectTransform()->SetSizeDelta({100, 40 * Font::Default()->LineHeight() * 2});
    EXPECT_EQ(narrow->Layout().LineCount(), 2);
    Text* empty = MakeText("", {100, 100});
    EXPECT_EQ(empty->PreferredWidth(), 0);
    EXPECT_EQ(empty->Layout().LineCount(), 0);
}

// A label with a content-size fitter takes its text's size at the next canvas update (tab labels rely on it).
TEST_F(TextLayoutTest, FitterResizesTheLabelToItsText) {
    Text* t = MakeText("Video", {10, 10});
    auto* fitter = t->GetGameObject()->AddComponent<ContentSizeFitter>();
    fitter->SetHorizontalFit(ContentSizeFitter::FitMode::PREFERRED_SIZE);
    fitter->SetVerticalFit(ContentSizeFitter::FitMode::PREFERRED_SIZE);
    Frames(1);
    Vector2 size = t->GetRectTransform()->Size();
    EXPECT_NEAR(size.x, t->PreferredWidth(), 1e-3f);
    EXPECT_NEAR(size.y, 40 * Font::Default()->LineHeight(), 1e-3f);
    t->SetText("Vidéo et écran");
    Frames(1);
    EXPECT_GT(t->GetRectTransform()->Size().x, size.x);
}

// Drawn glyphs land inside the text's screen rectangle, at whole pixels.
TEST_F(TextLayoutTest, GlyphQuadsStayInsideTheLabel) {
    UISystem::Get().SetScreenSize({1200, 540});  // scale 0.5: glyphs rasterised at 20 px
    Text* t = MakeText("Ag", {400, 100});
    t->SetColor(Color::Red());
    UISystem::Get().UpdateCanvases();
    UISystem::Get().BuildMesh();
    const UIMeshBuilder& mesh = UISystem::Get().Mesh();
    ASSERT_EQ(mesh.QuadCount(), 2);
    Rect screen = t->GetRectTransform()->WorldRect();
    for (const UIVertex& v : mesh.Vertices()) {
        EXPECT_GE(v.x, screen.XMin() - 1);
        EXPECT_LE(v.x, screen.XMax() + 1);
        EXPECT_GE(v.y, screen.YMin() - 1);
        EXPECT_LE(v.y, screen.YMax() + 1);
        EXPECT_EQ(v.x, std::round(v.x));
        EXPECT_EQ(v.color, PackRgba8(Color::Red()));
    }
    // The atlas holds the glyph coverage where the quads sample it.
    const UITexture& atlas = GlyphAtlas::Shared().Texture();
    const UIVertex& topRight = mesh.Vertices()[2];
    int px = static_cast<int>(topRight.u * atlas.Width()) - 1,
        py = static_cast<int>(topRight.v * atlas.Height()) - 1;
    int covered = 0;
    const UIVertex& bottomLeft = mesh.Vertices()[0];
    for (int y = static_cast<int>(bottomLeft.v * atlas.Height()); y <= py; ++y)
        for (int x = static_cast<int>(bottomLeft.u * atlas.Width()); x <= px; ++x)
            covered += (atlas.PixelAt(x, y) >> 24) > 128;
    EXPECT_GT(covered, 20);
}

}  // namespace
}  // namespace nimbrel::testing
