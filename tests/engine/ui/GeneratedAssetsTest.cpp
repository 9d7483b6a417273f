#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>

#include "engine/audio/AudioClip.h"
#include "engine/core/AssetPath.h"
#include "engine/ui/Sprite.h"
#include "support/LogCapture.h"

namespace nimbrel::testing {
namespace {

namespace fs = std::filesystem;

// The committed output of tools/assetgen loads as the engine expects it: small mono 22.05 kHz clips, loops
// that join without a click, and RGBA sprites with see-through corners.
TEST(GeneratedAssets, SoundsLoadAndLoopsJoinCleanly) {
    LogCapture logs;
    int count = 0;
    for (const auto& entry : fs::directory_iterator(AssetPath("sounds"))) {
        if (entry.path().extension() != ".wav") continue;
        ++count;
        SCOPED_TRACE(entry.path().filename().string());
        auto clip = AudioClip::LoadWav(entry.path().string());
        ASSERT_NE(clip, nullptr);
        EXPECT_EQ(clip->Channels(), 1);
        EXPECT_EQ(clip->Frequency(), 22050);
        EXPECT_LE(clip->Length(), 1.0f + 1e-4f);
        EXPECT_GT(clip->Length(), 0.03f);
        const auto& s = clip->Samples();
        const std::string stem = entry.path().stem().string();
        bool loop = stem.rfind("motor_", 0) == 0 || stem == "angular_whine" || stem == "manoeuvre_noise";
        if (loop) {
            // The step from the last sample back to the first is no bigger than steps inside the clip.
            int largest = 0;
            for (size_t i = 1; i < s.size(); ++i) largest = std::max(largest, std::abs(s[i] - s[i - 1]));
            EXPECT_LE(std::abs(s.front() - s.back()), largest);
        } else {
            // One-shots fade out instead of stopping on a click.
            EXPECT_LT(std::abs(s.back()), 400);
        }
    }
    EXPECT_GE(count, 15);
    EXPECT_EQ(logs.Count(LogLevel::ERROR), 0);
}

TEST(GeneratedAssets, SpritesLoadWithTransparentCorners) {
    int count = 0;
    for (const auto& entry : fs::directory_iterator(AssetPath("sprites"))) {
        if (entry.path().extension() != ".png") continue;
        ++count;
        SCOPED_TRACE(entry.path().filename().string());
        auto sprite = Sprite::LoadPng(entry.path().string());
        ASSERT_NE(sprite, nullptr);
        const UITexture& t = *sprite->Texture();
        // Interface sprites stay small; the drawn pictures of the lessons and the logo are shown large.
        const std::string stem = entry.path().stem().string();
        const bool picture = stem.starts_with("lesson_") || stem.starts_with("logo_");
        EXPECT_LE(t.Width(), picture ? 512 : 128);
        EXPECT_LE(t.Height(), picture ? 512 : 128);
        if (stem == "underbar") continue;  // a solid block by design
        EXPECT_EQ(t.PixelAt(0, 0) >> 24, 0u);
        EXPECT_EQ(t.PixelAt(t.Width() - 1, t.Height() - 1) >> 24, 0u);
        int opaque = 0;
        for (int y = 0; y < t.Height(); ++y)
            for (int x = 0; x < t.Width(); ++x) opaque += (t.PixelAt(x, y) >> 24) > 200;
        EXPECT_GT(opaque, 0);
    }
    EXPECT_GE(count, 25);
}

}  // namespace
}  // namespace nimbrel::testing
