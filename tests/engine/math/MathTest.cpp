/*
 * Checks the conventions the math types must keep: left-handed axes, angles in degrees, Euler
 * turns applied Z then X then Y, exact zero results for degenerate vectors, and random values that
 * repeat for the same seed. Vector results go through ExpectNear, which compares component by
 * component. Only the random test depends on generator state kept between calls, so it seeds that
 * first.
 */
#include <gtest/gtest.h>

#include "engine/math/Matrix4x4.h"
#include "engine/math/Random.h"

using namespace nimbrel;

namespace {
void ExpectNear(Vector3 a, Vector3 b, float eps = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}
}  // namespace

TEST(Rotation, PositiveAnglesFollowTheLeftHandRule) {
    struct Case {
        Vector3 euler;
        Vector3 input;
        Vector3 expected;
    } cases[] = {
        {{0, 90, 0}, Vector3::Forward(), Vector3::Right()},  // +Y yaws the nose toward +X
        {{90, 0, 0}, Vector3::Forward(), Vector3::Down()},   // +X pitches the nose down
        {{0, 0, 90}, Vector3::Up(), Vector3::Left()},        // +Z rolls left
        {{0, 0, 90}, Vector3::Right(), Vector3::Up()},
    };
    for (auto& c : cases) ExpectNear(Quaternion::Euler(c.euler) * c.input, c.expected);
}

TEST(Rotation, EulerAppliesZThenXThenY) {
    Quaternion q = Quaternion::Euler(30, 40, 50);
    // A quaternion product acts on the vector from right to left, so the 50 degree Z turn written
    // last is applied first, then 30 about X, then 40 about Y.
    Quaternion composed = Quaternion::AngleAxis(40, Vector3::Up()) *
                          Quaternion::AngleAxis(30, Vector3::Right()) *
                          Quaternion::AngleAxis(50, Vector3::Forward());
    ExpectNear(q * Vector3(1, 2, 3), composed * Vector3(1, 2, 3));
}

TEST(Rotation, EulerAnglesReadBackInZeroTo360) {
    Vector3 cases[] = {{10, 20, 30}, {-10, -20, -30}, {80, 270, 359}, {0, 0, 0}, {45, 180, 90}};
    for (Vector3 e : cases) {
        Vector3 back = Quaternion::Euler(e).EulerAngles();
        for (int i = 0; i < 3; ++i) {
            EXPECT_GE(back[i], 0.0f);
            EXPECT_LT(back[i], 360.0f);
        }
        // Same rotation, even if written differently.
        EXPECT_LT(Quaternion::Angle(Quaternion::Euler(back), Quaternion::Euler(e)), 0.05f) << e;
        // Adding 360 before fmod brings negative angles into range: -10 becomes 350, while 270
        // goes to 630 and back to 270.
        Vector3 wrapped{std::fmod(e.x + 360.0f, 360.0f), std::fmod(e.y + 360.0f, 360.0f),
                        std::fmod(e.z + 360.0f, 360.0f)};
        // The same three numbers can be expected only because each x here lies between -90 and 90;
        // {100, 0, 0}, for instance, is the same rotation as {80, 180, 180}.
        ExpectNear(back, wrapped, 0.01f);
    }
}

TEST(Vectors, ZeroSafeOperations) {
    EXPECT_EQ(Vector3(1e-6f, 0, 0).Normalized(), Vector3::Zero());
    EXPECT_EQ(Vector3::Angle(Vector3::Zero(), Vector3::Up()), 0.0f);
    EXPECT_NEAR(Vector3::Angle(Vector3::Up(), Vector3::Right()), 90.0f, 1e-4f);
    // The dot product 8 over the squared length 4 gives 2, and 2 * (0, 2, 0) is (0, 4, 0).
    ExpectNear(Vector3::Project({3, 4, 5}, {0, 2, 0}), {0, 4, 0});
    EXPECT_EQ(Vector3::Project({3, 4, 5}, Vector3::Zero()), Vector3::Zero());
    EXPECT_FLOAT_EQ(Mathf::Lerp(0, 10, 2), 10);
    EXPECT_FLOAT_EQ(Mathf::Clamp(-3.0f, -1.0f, 1.0f), -1.0f);
}

TEST(Matrices, PerspectiveIsLeftHanded) {
    Matrix4x4 p = Matrix4x4::Perspective(60, 16.0f / 9.0f, 0.1f, 100);
    Vector3 right = p.MultiplyPoint({1, 0, 5});
    Vector3 near = p.MultiplyPoint({0, 0, 0.1f});
    Vector3 far = p.MultiplyPoint({0, 0, 100});
    EXPECT_GT(right.x, 0);  // +X lands on the right of the image
    EXPECT_NEAR(near.z, -1, 1e-4f);
    EXPECT_NEAR(far.z, 1, 1e-3f);
}

TEST(Matrices, TrsInverseRoundTrips) {
    Matrix4x4 m = Matrix4x4::TRS({1, 2, 3}, Quaternion::Euler(10, 20, 30), {2, 2, 2});
    ExpectNear(m.Inverse().MultiplyPoint3x4(m.MultiplyPoint3x4({4, 5, 6})), {4, 5, 6});
}

TEST(RandomNumbers, SeededAndWithinTheClosedRange) {
    Random::InitState(7);
    float first[5];
    for (float& f : first) f = Random::Range(-2.0f, 3.0f);
    Random::InitState(7);
    for (float f : first) EXPECT_EQ(Random::Range(-2.0f, 3.0f), f);
    for (int i = 0; i < 1000; ++i) {
        float v = Random::Range(0.5f, 0.75f);
        EXPECT_GE(v, 0.5f);
        EXPECT_LE(v, 0.75f);
    }
    EXPECT_EQ(Random::Range(1.0f, 1.0f), 1.0f);
}

TEST(Smoothing, SmoothDampConvergesWithoutOvershoot) {
    Vector2 pos{0, 0}, vel{0, 0};
    for (int i = 0; i < 200; ++i) {
        // vel is carried from call to call and must not be reset; 200 steps of 0.02 s make 4 s, 40
        // times the smoothing time.
        pos = Vector2::SmoothDamp(pos, {10, 0}, vel, 0.1f, 0.02f);
        EXPECT_LE(pos.x, 10.0f + 1e-4f);
    }
    EXPECT_NEAR(pos.x, 10.0f, 1e-3f);
}
