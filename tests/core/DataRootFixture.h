#pragma once
// A fresh engine and an empty data tree per test: the persistent-data folder is redirected into the test's
// own folder, so the data root is <test folder>/SimData. Display, quality and language start headless and
// fresh, and are left so.
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "core/SettingsManager.h"
#include "engine/io/AppPaths.h"
#include "engine/platform/Localization.h"
#include "engine/platform/QualitySettings.h"
#include "engine/platform/Screen.h"
#include "support/EngineFixture.h"

namespace nimbrel::testing {

class DataRootTest : public EngineTest {
protected:
    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        std::string name = std::string(info->test_suite_name()) + "." + info->name();
        for (char& c : name)
            if (c == '/') c = '_';
        _base = std::filesystem::path(NIMBREL_TEST_ARTIFACTS) / "core" / name;
        std::filesystem::remove_all(_base);
        UseRoot("default");
        Screen::SetBackend(nullptr);
        QualitySettings::SetBackend(nullptr);
        QualitySettings::ResetToDefaults();
        Localization::SetBackend(nullptr);
        EngineTest::SetUp();
    }
    void TearDown() override {
        EngineTest::TearDown();
        SetPersistentDataPathOverride("");
        // The tests after this one start from the same state.
        Screen::SetBackend(nullptr);
        QualitySettings::ResetToDefaults();
        Localization::SetBackend(nullptr);
    }

    // Switches to an empty tree of its own, for tests that walk a table of cases.
    void UseRoot(const std::string& name) {
        _folder = _base / name;
        std::filesystem::remove_all(_folder);
        std::filesystem::create_directories(_folder);
        SetPersistentDataPathOverride((_folder / "files").string());
    }

    // <test folder>/SimData/<relative>
    std::string DataPath(const std::string& relative) const {
        return (_folder / "SimData" / relative).string();
    }
    std::string Folder() const { return _folder.string(); }

    void WriteData(const std::string& relative, const std::string& text) const {
        std::filesystem::path path = DataPath(relative);
        std::filesystem::create_directories(path.parent_path());
        std::ofstream(path, std::ios::binary) << text;
    }
    std::string ReadData(const std::string& relative) const {
        // An apply's saves are queued: what a test reads is what they leave on disk.
        if (SettingsManager* settings = SettingsManager::Instance()) settings->WaitForFileWrites();
        std::ifstream in(DataPath(relative), std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }
    bool DataExists(const std::string& relative) const {
        if (SettingsManager* settings = SettingsManager::Instance()) settings->WaitForFileWrites();
        return std::filesystem::exists(DataPath(relative));
    }

private:
    std::filesystem::path _base;
    std::filesystem::path _folder;
};

}  // namespace nimbrel::testing
