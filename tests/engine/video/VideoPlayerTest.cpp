#include <gtest/gtest.h>

#include <vector>

#include "engine/scene/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UITexture.h"
#include "engine/video/VideoClip.h"
#include "engine/video/VideoPlayer.h"
#include "support/EngineFixture.h"

using namespace nimbrel;
using namespace nimbrel::testing;

namespace {

// Ten frames at 10 per second, each filled with its own index so the shown frame can be read back.
class CountingClip : public VideoClip {
public:
    int Width() const override { return 2; }
    int Height() const override { return 1; }
    int FrameCount() const override { return 10; }
    float FrameRate() const override { return 10.0f; }
    void DecodeFrame(int index, uint8_t* rgba) const override {
        ++Decoded;
        for (int i = 0; i < 8; ++i) rgba[i] = static_cast<uint8_t>(index);
    }
    mutable int Decoded = 0;
};

class VideoPlayerTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        GameObject* go = GameObject::CreateWith<RectTransform>("Video");
        Image = go->AddComponent<RawImage>();
        Player = go->AddComponent<VideoPlayer>();
        Player->SetTargetImage(Image);
        Player->SetClip(Clip);
        Player->LoopPointReached.Add(this, [this](VideoPlayer*) { Ends.push_back(Time::FrameCount()); });
    }
    int ShownFrame() const { return Image->GetUITexture()->Pixels()[0]; }

    std::shared_ptr<CountingClip> Clip = std::make_shared<CountingClip>();
    RawImage* Image = nullptr;
    VideoPlayer* Player = nullptr;
    std::vector<long long> Ends;
};

// One second of clip at 0.05 s frames: the end comes once, after the twentieth frame, and the last picture
// stays; every clip frame is decoded once, not once per engine frame.
TEST_F(VideoPlayerTest, PlaysToItsEndOnceAndKeepsTheLastFrame) {
    Frames(1, 0.05f);
    EXPECT_TRUE(Player->IsPlaying());
    EXPECT_EQ(ShownFrame(), 0);
    Frames(10, 0.05f);
    EXPECT_EQ(ShownFrame(), 5);
    EXPECT_TRUE(Ends.empty());
    Frames(20, 0.05f);
    ASSERT_EQ(Ends.size(), 1u);
    EXPECT_FALSE(Player->IsPlaying());
    EXPECT_EQ(ShownFrame(), 9);
    EXPECT_EQ(Clip->Decoded, 10);
}

TEST_F(VideoPlayerTest, ALoopingClipReportsEveryEndAndStartsOver) {
    Player->SetLooping(true);
    Frames(1, 0.05f);
    Frames(45, 0.05f);
    EXPECT_EQ(Ends.size(), 2u);
    EXPECT_TRUE(Player->IsPlaying());
    EXPECT_EQ(ShownFrame(), 3);
}

}  // namespace
