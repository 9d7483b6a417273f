/*
 * Drives the static localization, quality and screen facades against in-memory backends. A test
 * hands a backend to its facade by unique_ptr, makes static calls, then checks what the backend
 * recorded or what the facade now reports. This state is global, so the fixture resets it before
 * and after each test.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/localization/LocalizationManager.h"
#include "engine/platform/Localization.h"
#include "engine/platform/QualitySettings.h"
#include "engine/platform/Screen.h"
#include "support/EngineFixture.h"

using namespace nimbrel;
using nimbrel::testing::LogCapture;

namespace {

class RecordingQuality : public QualityBackend {
public:
    explicit RecordingQuality(std::vector<QualitySetting>* seen) : _seen(seen) {}
    void Apply(QualitySetting changed, const QualityState& state) override {
        _seen->push_back(changed);
        LastSamples = state.AntiAliasing;
    }
    // Starts at -1, which is no sample count, so a backend that was never applied cannot pass for
    // one that received 0.
    int LastSamples = -1;

private:
    std::vector<QualitySetting>* _seen;
};

class PlatformFacades : public ::testing::Test {
protected:
    void SetUp() override {
        Screen::SetBackend(nullptr);
        QualitySettings::ResetToDefaults();
        QualitySettings::SetBackend(nullptr);
        Localization::SetBackend(nullptr);
    }
    void TearDown() override { SetUp(); }
};

}  // namespace

// Only a real change raises the event: English to Italian counts one, the repeated Italian term
// returns true but adds nothing, and the Klingon term returns false and leaves Italian in place.
TEST_F(PlatformFacades, LanguageTermsSwitchTheLanguageAndUnknownTermsChangeNothing) {
    int changes = 0;
    Localization::OnLanguageChanged.Add(this, [&] { ++changes; });
    LogCapture log;
    EXPECT_EQ(Localization::CurrentLanguage(), "English");
    EXPECT_TRUE(Localization::SetLanguageFromTerm("Setting Option/Italian"));
    EXPECT_EQ(Localization::CurrentLanguage(), "Italian");
    EXPECT_TRUE(Localization::SetLanguageFromTerm("Setting Option/Italian"));
    EXPECT_FALSE(Localization::SetLanguageFromTerm("Setting Option/Klingon"));
    EXPECT_EQ(Localization::CurrentLanguage(), "Italian");
    EXPECT_EQ(changes, 1);
    EXPECT_TRUE(log.Contains("'Setting Option/Klingon' names no known language"));
    // The event is static and the lambda refers to the local counter, so the listener must go
    // before this function returns.
    Localization::OnLanguageChanged.Remove(this);
}

// The backend holds a single German entry. Under the starting language the lookup finds nothing
// and the term comes back; after the switch Dismiss is translated, while Setting Option/Low, which
// has no entry, still returns itself.
TEST_F(PlatformFacades, TranslationsFallBackToTheTermItself) {
    auto backend = std::make_unique<HeadlessLocalization>();
    backend->SetTranslation("German", "User Display Notification/Dismiss", "Schliessen");
    Localization::SetBackend(std::move(backend));
    EXPECT_EQ(LocalizationManager::Translate("User Display Notification/Dismiss"),
              "User Display Notification/Dismiss");
    Localization::SetLanguageFromTerm("Setting Option/German");
    EXPECT_EQ(LocalizationManager::Translate("User Display Notification/Dismiss"), "Schliessen");
    EXPECT_EQ(LocalizationManager::Translate("Setting Option/Low"), "Setting Option/Low");
}

TEST_F(PlatformFacades, AQualityBackendHearsEveryChangeAndTheWholeStateWhenInstalled) {
    QualitySettings::SetAntiAliasing(4);
    std::vector<QualitySetting> seen;
    auto backend = std::make_unique<RecordingQuality>(&seen);
    RecordingQuality* recording = backend.get();
    QualitySettings::SetBackend(std::move(backend));
    // The 4 was set before this backend was installed, so it can only have arrived with the full
    // state pushed on installation.
    EXPECT_EQ(recording->LastSamples, 4);
    QualitySettings::SetShadows(ShadowQuality::DISABLE);
    QualitySettings::SetVSyncCount(0);
    EXPECT_EQ(seen, (std::vector<QualitySetting>{QualitySetting::ALL, QualitySetting::SHADOWS,
                                                 QualitySetting::VSYNC_COUNT}));
    EXPECT_EQ(QualitySettings::Shadows(), ShadowQuality::DISABLE);
}

TEST_F(PlatformFacades, TheHeadlessScreenRecordsUsableRequestsOnly) {
    auto screen =
        std::make_unique<HeadlessScreen>(std::vector<Resolution>{{2400, 1080, 120}, {1280, 720, 60}});
    HeadlessScreen* headless = screen.get();
    Screen::SetBackend(std::move(screen));
    EXPECT_EQ(Screen::Width(), 2400);
    EXPECT_EQ(Screen::Resolutions().size(), 2u);
    LogCapture log;
    Screen::SetResolution(0, 600, true);
    // A zero width is refused with a log line and never counted as a request.
    EXPECT_EQ(headless->RequestCount(), 0);
    Screen::SetResolution(1440, 648, false, 60);
    EXPECT_EQ(headless->LastRequest(), (Resolution{1440, 648, 60}));
    EXPECT_EQ(Screen::Height(), 648);
    EXPECT_FALSE(Screen::FullScreen());
    EXPECT_TRUE(log.Contains("0 x 600 is not a usable size"));
}

// Matching short side to short side, 648 / 1080 and 1152 / 1920 both give 0.6. A zero request or
// an empty display leaves no ratio to take, so the scale falls back to 1.
TEST_F(PlatformFacades, ADesktopTurnsARequestIntoARenderScale) {
    const Resolution display{1920, 1080, 60};
    EXPECT_FLOAT_EQ(Screen::RenderScale(648, 1152, display),
                    0.6f);  // 0.6 of a landscape display, axes swapped
    EXPECT_FLOAT_EQ(Screen::RenderScale(1152, 648, display), 0.6f);
    EXPECT_FLOAT_EQ(Screen::RenderScale(0, 0, display), 1.0f);
    EXPECT_FLOAT_EQ(Screen::RenderScale(648, 1152, Resolution{}), 1.0f);
}
