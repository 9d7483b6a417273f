/*
 * Checks how the persistent data folder is chosen and that asking for it creates it. An override
 * beats NIMBREL_DATA_HOME, which beats an absolute XDG_DATA_HOME, which beats the default below
 * HOME. The variables belong to the whole process, so the fixture saves them, redirects them for
 * each test and restores them afterwards.
 */
#include "engine/io/AppPaths.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

#include "engine/io/FileSystem.h"

namespace nimbrel {
namespace {
namespace fs = std::filesystem;

// Points every location variable into the test's own folder and puts the real ones back afterwards.
class AppPathsTest : public ::testing::Test {
protected:
    void SetUp() override {
        _root = (fs::path(NIMBREL_TEST_ARTIFACTS) / "AppPathsTest" /
                 ::testing::UnitTest::GetInstance()->current_test_info()->name())
                    .string();
        // A folder left by an earlier run would let the check for creation pass without anything
        // being created.
        fs::remove_all(_root);
        // Must come before the first Set, or TearDown would restore the test's values.
        for (const char* name : VARIABLES) _saved.emplace_back(name, Get(name));
        Set("HOME", _root + "/home");
        Set("XDG_DATA_HOME", "");
        Set("NIMBREL_DATA_HOME", "");
    }
    void TearDown() override {
        SetPersistentDataPathOverride("");
        for (const auto& [name, value] : _saved) Set(name, value);
    }

    // Copies the text, since a later setenv may invalidate the pointer from getenv.
    static std::optional<std::string> Get(const char* name) {
        const char* value = std::getenv(name);
        return value ? std::optional<std::string>(value) : std::nullopt;
    }
    // No value and an empty one both remove the variable, so the tests can write "" for unset.
    static void Set(const char* name, const std::optional<std::string>& value) {
        if (value && !value->empty()) {
            setenv(name, value->c_str(), 1);
        } else {
            unsetenv(name);
        }
    }

    std::string _root;

private:
    static constexpr const char* VARIABLES[] = {"HOME", "XDG_DATA_HOME", "NIMBREL_DATA_HOME"};
    std::vector<std::pair<const char*, std::optional<std::string>>> _saved;
};

TEST_F(AppPathsTest, PicksTheFolderFromTheEnvironment) {
    struct Case {
        const char* Xdg;
        const char* Own;
        std::string Expected;
    };
    const Case cases[] = {
        {"", "", _root + "/home/.local/share/nimbrel/files"},
        {"relative/xdg", "", _root + "/home/.local/share/nimbrel/files"},  // relative XDG paths are invalid
        {"@/xdg", "", _root + "/xdg/nimbrel/files"},
        {"@/xdg", "@/own", _root + "/own/files"},
    };
    for (const Case& c : cases) {
        // A leading @ stands for the test's root, so "@/xdg" becomes _root + "/xdg";
        // "relative/xdg" passes unchanged.
        auto expand = [this](std::string value) {
            return value.starts_with("@") ? _root + value.substr(1) : value;
        };
        Set("XDG_DATA_HOME", expand(c.Xdg));
        Set("NIMBREL_DATA_HOME", expand(c.Own));
        EXPECT_EQ(PersistentDataPath(), c.Expected);
        EXPECT_TRUE(FileSystem::DirectoryExists(c.Expected)) << "created on first use";
        EXPECT_EQ(PersistentDataParent(), fs::path(c.Expected).parent_path().string());
    }
}

TEST_F(AppPathsTest, AnOverrideWinsUntilCleared) {
    Set("NIMBREL_DATA_HOME", _root + "/own");
    // An override is the complete path; nothing is appended to it.
    SetPersistentDataPathOverride(_root + "/override/files");
    EXPECT_EQ(PersistentDataPath(), _root + "/override/files");
    EXPECT_TRUE(FileSystem::DirectoryExists(_root + "/override/files"));
    EXPECT_EQ(PersistentDataParent(), _root + "/override");

    SetPersistentDataPathOverride("");
    EXPECT_EQ(PersistentDataPath(), _root + "/own/files");
    EXPECT_EQ(PersistentDataParent(), _root + "/own");
}

}  // namespace
}  // namespace nimbrel
