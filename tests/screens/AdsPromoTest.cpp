/*
 * Runs an AdsPromo against a list and pictures put on a test server, then checks what its banner
 * shows and which link goes with it. Files go on the server first, MakeBanner builds the objects,
 * Load runs frames until downloading ends, and AdvanceTo moves engine time on to the moments where
 * the entry should change. Rotation is checked against absolute engine time, so loading must
 * hardly move that clock. The shown entry is recognised by its picture's width, and opened
 * collects the links a click would have sent to the desktop.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Threads.h"
#include "engine/platform/Application.h"
#include "engine/render/Texture.h"
#include "engine/scene/Engine.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Image.h"
#include "screens/AdsPromo.h"
#include "screens/OpenUrl.h"
#include "support/LogCapture.h"
#include "support/TestDataServer.h"
#include "support/UIFixture.h"

namespace nimbrel::testing {
namespace {

// Frames this short keep the whole download far inside the first 10 s of engine time.
constexpr float LOADING_FRAME = 1e-4f;

std::string Png(int width, int height, Color color) {
    Texture2D picture(width, height, false);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) picture.SetPixel(x, y, color);
    // The bytes are copied by range, so zero bytes inside the PNG stay in the string instead of
    // ending it.
    std::vector<uint8_t> bytes = picture.EncodeToPNG();
    return std::string(bytes.begin(), bytes.end());
}

class AdsPromoTest : public UITest {
protected:
    void SetUp() override {
        UITest::SetUp();
        ASSERT_TRUE(server.Started);
        // The opener records the link and reports success, so a test can compare both the links
        // and how often one was opened.
        Application::SetUrlOpener([this](const std::string& url) {
            opened.push_back(url);
            return true;
        });
    }
    void TearDown() override {
        // The opener holds this fixture's address, so it is taken out before the fixture is gone.
        Application::SetUrlOpener({});
        UITest::TearDown();
    }

    // Both strings go into the JSON unescaped, so callers pass text that is already valid there:
    // "\\t" in a C++ literal arrives as the JSON escape \t and only becomes a tab when the list is
    // parsed.
    std::string Entry(const std::string& link, const std::string& picture) const {
        return R"({"adUrl": ")" + link + R"(", "adImage": ")" + picture + R"("})";
    }
    void Serve(const std::vector<std::string>& entries) const {
        std::string list = R"({"Items": [)";
        for (size_t i = 0; i < entries.size(); ++i) list += (i ? ", " : "") + entries[i];
        server.Put("promo/list.json", list + "]}");
    }
    // Three entries, each with its own link and a picture of its own width.
    void ServeThree() const {
        std::vector<std::string> entries;
        for (int i = 0; i < 3; ++i) {
            const std::string name = "promo/" + std::to_string(i) + ".png";
            // Widths 10, 11 and 12 stand for entries 0, 1 and 2; ShownWidth takes the 10 off
            // again.
            server.Put(name, Png(10 + i, 4, {1, 0.5f, 0, 1}));
            entries.push_back(Entry("https://example.org/ad" + std::to_string(i), server.Url(name)));
        }
        Serve(entries);
    }

    // Each call points banner and link at the newly built objects, so in a test that loops over
    // cases ShownWidth and the checks speak of the latest banner only. The default authority lets
    // pictures from the test server load.
    AdsPromo* MakeBanner(const std::string& listUrl,
                         const std::string& pictureAuthority = NIMBREL_DATA_SERVER_CERTIFICATE) {
        ConstructionScope scope;
        RectTransform* holder = MakeRect("Ads Promo", Root(), {720, 240});
        RectTransform* bannerRect = MakeRect("Ad Image", holder, {720, 240});
        banner = bannerRect->GetGameObject()->AddComponent<RawImage>();
        // Starts switched off, so a banner found enabled later was enabled after this point.
        banner->SetEnabled(false);
        link = bannerRect->GetGameObject()->AddComponent<OpenUrl>();
        HttpRequestOptions options = TestDataServer::Options();
        options.MaxBodyBytes = AdsPromo::MAX_LIST_BYTES;
        auto* promo =
            holder->GetGameObject()->AddComponent<AdsPromo>(PromoSource{listUrl, options, pictureAuthority});
        promo->SetBanner(bannerRect->GetGameObject());
        return promo;
    }
    // Waits for the downloads on very short frames.
    void Load(AdsPromo* promo) {
        // At most 20000 frames of 0.0001 s, about 2 s of engine time, while the 1 ms sleeps give
        // the downloads at least 20 s of real time. The assertion below leaves only this function,
        // so callers check the outcome again themselves.
        for (int i = 0; i < 20000 && !promo->LoadingEnded(); ++i) {
            Frames(1, LOADING_FRAME);
            if (!promo->LoadingEnded()) SleepMilliseconds(1);
        }
        ASSERT_TRUE(promo->LoadingEnded());
    }
    // The width of the shown picture tells the entries apart.
    int ShownWidth() const {
        // Gives the entry's index, or -1 when the banner is off or has no texture: a picture 12
        // wide reads as 2.
        auto texture = banner->GetTexture();
        return banner->Enabled() && texture ? texture->Width() - 10 : -1;
    }
    // Takes a point in engine time, not a duration, and runs no frame if that point has passed. It
    // can overshoot by up to one 0.05 s frame: AdvanceTo(9.9f) ends before 9.95, still short of
    // the change at 10.
    void AdvanceTo(float seconds) {
        while (Time::Elapsed() < seconds) Frames(1, 0.05f);
    }

    TestDataServer server;
    RawImage* banner = nullptr;
    OpenUrl* link = nullptr;
    std::vector<std::string> opened;
};

TEST_F(AdsPromoTest, RotatesEveryTenSecondsWithTheLinkOfTheShownPicture) {
    ServeThree();
    AdsPromo* promo = MakeBanner(server.Url("promo/list.json"));
    Load(promo);
    ASSERT_TRUE(promo->AdsLoaded());
    ASSERT_LT(Time::Elapsed(), 10.0f);
    struct Expect {
        float at;
        int shown;
    };
    // With three entries the index is the whole tens of seconds modulo 3: 20.1 s gives 2, 30.1 s
    // wraps to 0 and 40.1 s gives 1.
    const Expect plan[] = {{9.9f, 0}, {10.1f, 1}, {19.9f, 1}, {20.1f, 2}, {30.1f, 0}, {40.1f, 1}};
    for (const Expect& e : plan) {
        SCOPED_TRACE(e.at);
        AdvanceTo(e.at);
        EXPECT_EQ(promo->CurrentAd(), e.shown);
        EXPECT_EQ(ShownWidth(), e.shown);
        EXPECT_EQ(link->Url(), "https://example.org/ad" + std::to_string(e.shown));
    }
    // A click on the banner opens the shown entry's link.
    Frames(1);
    // The plan ended on entry 1, so press and release at the banner's centre must open exactly
    // that link, once.
    Pointer(PointerPhase::DOWN,
            banner->GetGameObject()->GetTransformAs<RectTransform>()->WorldRect().Center());
    Pointer(PointerPhase::UP, banner->GetGameObject()->GetTransformAs<RectTransform>()->WorldRect().Center());
    EXPECT_EQ(opened, std::vector<std::string>{"https://example.org/ad1"});
}

TEST_F(AdsPromoTest, ListLoadedLateCatchesUpOneEntryPerFrame) {
    ServeThree();
    AdvanceTo(25);
    AdsPromo* promo = MakeBanner(server.Url("promo/list.json"));
    Load(promo);
    // Past 30 s a third change would be due and the expected sequence below would no longer hold.
    ASSERT_LT(Time::Elapsed(), 30.0f);
    EXPECT_EQ(promo->CurrentAd(), 0);
    std::vector<int> shown;
    // These three frames cover only 0.0003 s, so the index moves because the changes at 10 s and
    // 20 s are overdue. After those two it rests at 2 until 30 s.
    for (int i = 0; i < 3; ++i) {
        Frames(1, LOADING_FRAME);
        shown.push_back(promo->CurrentAd());
    }
    EXPECT_EQ(shown, (std::vector<int>{1, 2, 2}));
}

TEST_F(AdsPromoTest, HostileEntriesAreRefusedAndFailedPicturesShowNothing) {
    server.Put("promo/good.png", Png(11, 4, {0, 1, 0, 1}));
    // 50 MB of picture: far past the cap, never decoded.
    server.Put("promo/huge.png", std::string(50u * 1024 * 1024, 'x'));
    server.Put("promo/broken.png", "not a picture");
    Serve({Entry("http://example.org/plain", server.Url("promo/good.png")),
           Entry("javascript:alert(1)", server.Url("promo/good.png")),
           Entry("https://example.org/with space", server.Url("promo/good.png")),
           Entry("https://example.org/tab\\tinside", server.Url("promo/good.png")),
           Entry("https://example.org/huge", server.Url("promo/huge.png")),
           Entry("https://example.org/plain-picture", "http://127.0.0.1:1/good.png"),
           Entry("https://example.org/broken", server.Url("promo/broken.png")),
           Entry("https://example.org/good", server.Url("promo/good.png"))});
    AdsPromo* promo = MakeBanner(server.Url("promo/list.json"));
    Load(promo);
    ASSERT_TRUE(promo->AdsLoaded());
    std::vector<std::string> kept;
    for (const AdData& entry : promo->AdsData()) kept.push_back(entry.adUrl);
    // The first four entries fall out because of their links. The other four stay in list order
    // even though three of their pictures fail, since a bad picture leaves a null texture in its
    // slot.
    EXPECT_EQ(kept, (std::vector<std::string>{"https://example.org/huge", "https://example.org/plain-picture",
                                              "https://example.org/broken", "https://example.org/good"}));
    ASSERT_EQ(promo->AdsTextures().size(), 4u);
    EXPECT_EQ(promo->AdsTextures()[0], nullptr);
    EXPECT_EQ(promo->AdsTextures()[1], nullptr);
    EXPECT_EQ(promo->AdsTextures()[2], nullptr);
    ASSERT_NE(promo->AdsTextures()[3], nullptr);
    // The entry without a picture shows nothing at all, and through the whole rotation nothing breaks.
    EXPECT_FALSE(banner->Enabled());
    // Four entries are in rotation, so 30.1 s reaches index 3, the only one with a picture, and
    // 40.1 s wraps to 0.
    AdvanceTo(30.1f);
    EXPECT_EQ(promo->CurrentAd(), 3);
    EXPECT_TRUE(banner->Enabled());
    EXPECT_EQ(ShownWidth(), 1);
    AdvanceTo(40.1f);
    EXPECT_EQ(promo->CurrentAd(), 0);
    // A refused link never reaches the desktop.
    link->SetUrl("javascript:alert(1)");
    EXPECT_FALSE(link->OpenURL());
    EXPECT_TRUE(opened.empty());
}

// The list server's private authority vouches for that server alone: pictures are checked against the
// system store, or against a promo authority of their own when one is set.
TEST_F(AdsPromoTest, PicturesAreTrustedThroughTheirOwnAuthorityNotTheLists) {
    struct Case {
        const char* name;
        std::string pictureAuthority;
        bool shown;
    };
    // Both cases use the same list and picture; only the authority for pictures differs, so a
    // changed result can come from nothing else.
    const Case cases[] = {{"system store", "", false},
                          {"promo authority", NIMBREL_DATA_SERVER_CERTIFICATE, true}};
    server.Put("promo/0.png", Png(11, 4, {0, 1, 0, 1}));
    Serve({Entry("https://example.org/ad", server.Url("promo/0.png"))});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh capture per case, begun before the banner exists, keeps one case's failure lines
        // out of the next count.
        LogCapture log;
        AdsPromo* promo = MakeBanner(server.Url("promo/list.json"), c.pictureAuthority);
        Load(promo);
        ASSERT_TRUE(promo->AdsLoaded()) << "the list itself comes through the list's authority";
        ASSERT_EQ(promo->AdsTextures().size(), 1u);
        EXPECT_EQ(promo->AdsTextures()[0] != nullptr, c.shown);
        EXPECT_EQ(banner->Enabled(), c.shown);
        int failed = 0;
        for (const auto& line : log.Lines) failed += line.Text.starts_with("Failed: ");
        EXPECT_EQ(failed, c.shown ? 0 : 1);
    }
}

TEST_F(AdsPromoTest, UnreachableOrEmptyListsShowNothing) {
    struct Case {
        const char* name;
        const char* body;  // null: the list is not served
        bool failedLine;
    };
    // Only the list that is not served logs a failure. The other three do arrive, but yield no
    // usable entry, and that passes without a "Failed: " line.
    const Case cases[] = {
        {"missing", nullptr, true},
        {"empty", R"({"Items": []})", false},
        {"garbage", "<html>", false},
        {"only hostile", R"({"Items": [{"adUrl": "file:///etc/passwd", "adImage": ""}]})", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Clears the previous case's list, which would otherwise still be served in a case without
        // a body.
        server.Remove("promo/list.json");
        if (c.body) server.Put("promo/list.json", c.body);
        LogCapture log;
        AdsPromo* promo = MakeBanner(server.Url("promo/list.json"));
        Load(promo);
        EXPECT_FALSE(promo->AdsLoaded());
        int failed = 0;
        for (const auto& line : log.Lines) failed += line.Text.starts_with("Failed: ");
        EXPECT_EQ(failed, c.failedLine ? 1 : 0);
        // Engine time runs on from case to case, so the wait is relative. Any 25 s stretch crosses
        // at least two multiples of 10 s, where rotating an empty list must leave the index at 0.
        AdvanceTo(Time::Elapsed() + 25);
        EXPECT_FALSE(banner->Enabled());
        EXPECT_EQ(promo->CurrentAd(), 0);
        EXPECT_EQ(link->Url(), "");
    }
}

}  // namespace
}  // namespace nimbrel::testing
