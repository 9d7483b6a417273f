/*
 * Checks the lookup of terms in the current language, the switching of languages, the loading of
 * term tables, and a label that follows the language. The manager is used through static calls, so
 * language and table are shared state, and the tests count on English being current when they
 * begin. A switch raises an event for subscribers. An unknown term comes back as its own text.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/localization/LocalizationManager.h"
#include "engine/localization/TableLocalization.h"
#include "engine/ui/Localize.h"
#include "engine/ui/Text.h"
#include "support/UIFixture.h"

namespace nimbrel::testing {
namespace {

using Localization = UITest;

// Settings may mix terms with plain option strings, so a failed lookup has to return its input
// unchanged, the empty string included.
TEST_F(Localization, TranslatesKnownTermsAndLeavesOthersRaw) {
    EXPECT_EQ(LocalizationManager::CurrentLanguage(), "English");
    EXPECT_EQ(LocalizationManager::Translate("User Display Notification/Dismiss"), "Dismiss");
    EXPECT_TRUE(LocalizationManager::HasTranslation("Setting Option/Beginner"));
    // Option strings that are not terms must show literally.
    for (const char* raw : {"0", "1", "2", "Axis 0", "Axis 20", ""}) {
        EXPECT_FALSE(LocalizationManager::HasTranslation(raw)) << raw;
        EXPECT_EQ(LocalizationManager::Translate(raw), raw);
    }
}

TEST_F(Localization, OptionTermsSwitchTheLanguageAndRaiseTheEvent) {
    int changes = 0;
    // The handler refers to a local counter, so it must be removed before the test ends. The this
    // pointer is the key under which it is added and later removed.
    LocalizationManager::OnLanguageChanged().Add(this, [&] { ++changes; });
    struct Case {
        const char* option;
        const char* language;
        const char* warning;
    };
    // English is current at the start and therefore comes last: each of the five entries is then a
    // real change, which gives the five events counted below.
    for (Case c : {Case{"Setting Option/German", "German", "Warnung"},
                   Case{"Setting Option/French", "French", "Avertissement"},
                   Case{"Setting Option/Italian", "Italian", "Attenzione"},
                   Case{"Setting Option/Spanish", "Spanish", "Advertencia"},
                   Case{"Setting Option/English", "English", "Warning"}}) {
        EXPECT_TRUE(LocalizationManager::SetLanguageFromOption(c.option));
        EXPECT_EQ(LocalizationManager::CurrentLanguage(), c.language);
        EXPECT_EQ(LocalizationManager::Translate("User Display Notification/Warning"), c.warning);
    }
    EXPECT_EQ(changes, 5);
    LocalizationManager::SetLanguage("English");  // no change, no event
    EXPECT_EQ(changes, 5);

    LogCapture logs;
    // An option without a matching language and a string that is no such option are both refused.
    // Each logs one warning, and neither changes the language nor raises the event.
    EXPECT_FALSE(LocalizationManager::SetLanguageFromOption("Setting Option/Klingon"));
    EXPECT_FALSE(LocalizationManager::SetLanguageFromOption("Axis 3"));
    EXPECT_EQ(LocalizationManager::CurrentLanguage(), "English");
    EXPECT_EQ(changes, 5);
    EXPECT_EQ(logs.Count(LogLevel::WARNING), 2);
    LocalizationManager::OnLanguageChanged().Remove(this);
}

TEST_F(Localization, EveryTermHasAllFiveLanguages) {
    // The shipped table lists the five languages of the settings, in the settings' order.
    std::vector<std::string> expected{"English", "German", "French", "Italian", "Spanish"};
    // Compared as an ordered list, so a language added to the table or moved within it must be
    // changed here as well.
    EXPECT_EQ(LocalizationManager::Languages(), expected);
    for (const std::string& language : expected) {
        LocalizationManager::SetLanguage(language);
        // A missing term would come back as its own key, so a result different from the key shows
        // that text was found.
        EXPECT_NE(LocalizationManager::Translate("Training Menu/Throttle Instructions"),
                  "Training Menu/Throttle Instructions");
    }
}

TEST_F(Localization, MissingTextFallsBackToEnglishAndABrokenTableIsRefused) {
    std::filesystem::create_directories(NIMBREL_TEST_ARTIFACTS);
    std::string path = std::string(NIMBREL_TEST_ARTIFACTS) + "/terms-partial.json";
    // The stream is a temporary that is destroyed at the end of this statement, which closes the
    // file before the table is loaded from it.
    std::ofstream(path) << R"({"languages": ["English", "German"],
        "terms": {"Menu/Play": ["Play", "Spielen"], "Menu/Quit": ["Quit", ""], "Menu/Bad": 3}})";
    LogCapture logs;
    // Set before the new table is installed, because the test wants to see the choice survive the
    // replacement.
    LocalizationManager::SetLanguage("German");
    ASSERT_TRUE(InstallLocalizationTables(path));
    EXPECT_EQ(LocalizationManager::CurrentLanguage(), "German");  // kept across the new table
    // Three outcomes from one table: a German text is used as it is, an empty one gives the
    // English Quit, and an entry that is no list is dropped, so its key is shown and the log names
    // it.
    EXPECT_EQ(LocalizationManager::Translate("Menu/Play"), "Spielen");
    EXPECT_EQ(LocalizationManager::Translate("Menu/Quit"), "Quit");
    EXPECT_EQ(LocalizationManager::Translate("Menu/Bad"), "Menu/Bad");
    EXPECT_TRUE(logs.Contains("Menu/Bad"));

    std::string broken = std::string(NIMBREL_TEST_ARTIFACTS) + "/terms-broken.json";
    std::ofstream(broken) << "{ not json";
    EXPECT_FALSE(InstallLocalizationTables(broken));
    EXPECT_EQ(LocalizationManager::Translate("Menu/Play"), "Spielen");  // the old table stays
    EXPECT_FALSE(InstallLocalizationTables(std::string(NIMBREL_TEST_ARTIFACTS) + "/missing.json"));
    std::vector<std::string> two{"English", "German"};
    // Still the two languages of the partial table, so neither the unreadable nor the absent file
    // replaced anything.
    EXPECT_EQ(LocalizationManager::Languages(), two);
}

// A bound label follows the language while enabled, and catches up when enabled again.
TEST_F(Localization, LocalizeComponentFollowsTheLanguage) {
    GameObject* go = GameObject::CreateWith<RectTransform>("Label", Root());
    Text* text = go->AddComponent<Text>();
    auto* localize = go->AddComponent<Localize>();
    localize->SetTerm("Setting Menu/General");
    // Setting the term fills the text at once, without waiting for a language change.
    EXPECT_EQ(text->GetText(), "General");
    LocalizationManager::SetLanguage("German");
    EXPECT_EQ(text->GetText(), "Allgemein");
    go->SetActive(false);
    LocalizationManager::SetLanguage("Italian");
    // The inactive label still shows German although the language is now Italian. Activation has
    // to translate again, since the change itself has passed.
    EXPECT_EQ(text->GetText(), "Allgemein");
    go->SetActive(true);
    EXPECT_EQ(text->GetText(), "Generale");
    // A string that is no term is shown literally, which lets one label serve both kinds of
    // option.
    localize->SetTerm("Axis 4");
    EXPECT_EQ(text->GetText(), "Axis 4");
}

}  // namespace
}  // namespace nimbrel::testing
