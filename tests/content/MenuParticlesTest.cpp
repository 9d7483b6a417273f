// The backdrop's drifting particles: the dots rise and come round again without ever leaving their field or
// popping in at full size, their camera rests while the backdrop is faded out, and a frame of them allocates
// nothing.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "content/MenuParticles.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderTexture.h"
#include "support/AllocationCounter.h"
#include "support/UIFixture.h"
#include "widgets/RenderParticlesEffect.h"

namespace nimbrel::testing {
namespace {

class MenuParticlesTest : public UITest {
protected:
    void SetUp() override {
        UITest::SetUp();
        elements = MakeRect("Elements", Root(), {2400, 1080})->GetGameObject()->AddComponent<CanvasGroup>();
        area = MakeRect("Particles", elements->GetTransform(), {2400, 1090});
        particles = MenuParticles::Build(area, elements);
        Frames(1);
        for (int i = 0; i < particles->GetTransform()->ChildCount(); ++i) {
            Transform* child = particles->GetTransform()->GetChild(i);
            if (child->GetGameObject()->Name() == "Dot") dots.push_back(child);
            if (auto* c = child->GetComponent<Camera>()) camera = c;
        }
        ASSERT_EQ(dots.size(), static_cast<size_t>(MenuParticles::COUNT));
        ASSERT_NE(camera, nullptr);
    }

    CanvasGroup* elements = nullptr;
    RectTransform* area = nullptr;
    MenuParticles* particles = nullptr;
    std::vector<Transform*> dots;
    Camera* camera = nullptr;
};

TEST_F(MenuParticlesTest, DotsRiseAndComeRoundInsideTheirField) {
    const float halfHeight = MenuParticles::FIELD_HEIGHT / 2, halfWidth = MenuParticles::FIELD_WIDTH / 2;
    std::vector<float> last;
    for (Transform* d : dots) last.push_back(d->LocalPosition().y);
    int rises = 0, wraps = 0;
    // Long enough for the slowest dot to cross the whole field.
    for (int frame = 0; frame < 60 * 50; ++frame) {
        Frames(1);
        for (size_t i = 0; i < dots.size(); ++i) {
            const Vector3 p = dots[i]->LocalPosition();
            const float size = dots[i]->LocalScale().x;
            ASSERT_LE(std::fabs(p.y), halfHeight + 1e-3f);
            ASSERT_LE(std::fabs(p.x) + size / 2, halfWidth + 1.5f)
                << "sways near its column, inside the picture";
            // Small near the field's top and bottom, so nothing appears or vanishes at full size.
            const float edge = halfHeight - std::fabs(p.y);
            if (edge < 0.2f) {
                ASSERT_LT(size, 0.2f);
            }
            (p.y > last[i] ? rises : wraps) += 1;
            last[i] = p.y;
        }
    }
    EXPECT_GT(rises, wraps * 100);
    EXPECT_GE(wraps, static_cast<int>(dots.size())) << "every dot came round";
}

TEST_F(MenuParticlesTest, ThePictureShowsTheCameraAndRestsWhileTheBackdropIsHidden) {
    auto* picture = area->GetGameObject()->GetComponent<RawImage>();
    ASSERT_NE(picture, nullptr);
    const auto& target = camera->GetComponent<RenderParticlesEffect>()->RenderTarget();
    ASSERT_NE(target, nullptr);
    EXPECT_EQ(picture->GetTexture(), target);
    EXPECT_EQ(camera->TargetTexture(), target);
    EXPECT_TRUE(camera->Enabled());

    const Vector3 before = dots[0]->LocalPosition();
    elements->SetAlpha(0);
    Frames(10);
    EXPECT_FALSE(camera->Enabled());
    EXPECT_EQ(dots[0]->LocalPosition(), before) << "nothing moves while hidden";
    elements->SetAlpha(0.5f);
    Frames(2);
    EXPECT_TRUE(camera->Enabled());
    EXPECT_NE(dots[0]->LocalPosition(), before);
}

TEST_F(MenuParticlesTest, AFrameOfParticlesAllocatesNothing) {
    Frames(5);
    AllocationScope allocations;
    for (int i = 0; i < 120; ++i) particles->Update();
    EXPECT_EQ(allocations.Count(), 0);
}

}  // namespace
}  // namespace nimbrel::testing
