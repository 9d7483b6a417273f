/*
 * Runs the file operations against a real folder tree, with a fresh folder for each test. Make and
 * std::filesystem prepare the state, the FileSystem call under test acts on it, and the result is
 * checked on disk and in the logged errors that the fixture collects. Many tests compare the
 * number of errors, so a refused call must return false and also log exactly once. Partial writes
 * are provoked with a byte limit inside FileSystem, which has to be lifted again afterwards.
 * Pipes, links and process ids make these tests depend on POSIX.
 */
#include "engine/io/FileSystem.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/core/Log.h"

namespace nimbrel {
namespace {
namespace fs = std::filesystem;

class FileSystemTest : public ::testing::Test {
protected:
    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        _root = fs::path(NIMBREL_TEST_ARTIFACTS) / "FileSystemTest" / info->name();
        // Cleaning happens at the start and not in TearDown, so the files of the last run stay on
        // disk.
        fs::remove_all(_root);
        fs::create_directories(_root);
        // The sink holds the fixture's address, so TearDown has to replace it before the fixture
        // is destroyed.
        Log::SetSink([this](LogLevel level, std::string_view message) {
            if (level == LogLevel::ERROR) Errors.emplace_back(message);
        });
    }
    void TearDown() override {
        // The limit is static and would outlive the test. Lifting it here also covers a test that
        // an ASSERT ended early.
        FileSystem::SetWriteFailureAfterBytes(-1);
        Log::SetSink({});
    }

    std::string PathOf(const std::string& relative) const { return (_root / relative).string(); }
    std::string Root() const { return _root.string(); }
    // An unreadable file fails the test but does not stop it; the caller then gets an empty
    // string.
    std::string Read(const std::string& relative) const {
        std::string text;
        EXPECT_TRUE(FileSystem::ReadAllText(PathOf(relative), text)) << relative;
        return text;
    }
    // Uses a plain stream, so the set-up depends neither on the code under test nor on its write
    // limit.
    void Make(const std::string& relative, const std::string& text) {
        fs::create_directories((_root / relative).parent_path());
        std::ofstream(_root / relative, std::ios::binary) << text;
    }

    std::vector<std::string> Errors;

private:
    fs::path _root;
};

TEST_F(FileSystemTest, WritesCreateFoldersAndReplaceTheWholeFile) {
    // The explicit length carries the text past the embedded zero byte, so a write that stopped
    // there would be caught.
    const std::string binary("line one\n\0\xC3\xA9 end", 15);
    ASSERT_TRUE(FileSystem::WriteAllText(PathOf("a/b/c/settings.json"), binary));
    EXPECT_EQ(Read("a/b/c/settings.json"), binary);

    // First shorter, then empty: writing over the start of the old file would leave its tail
    // behind.
    ASSERT_TRUE(FileSystem::WriteAllText(PathOf("a/b/c/settings.json"), "short"));
    EXPECT_EQ(Read("a/b/c/settings.json"), "short");
    ASSERT_TRUE(FileSystem::WriteAllText(PathOf("a/b/c/settings.json"), ""));
    EXPECT_EQ(Read("a/b/c/settings.json"), "");
    // The listing must hold the target alone, which shows that no temporary is left next to it
    // after three writes.
    EXPECT_EQ(FileSystem::ListFiles(PathOf("a/b/c")),
              std::vector<std::string>{PathOf("a/b/c/settings.json")});
    EXPECT_TRUE(Errors.empty());
}

TEST_F(FileSystemTest, AFailedWriteLeavesTheOldFileAndNoTemporary) {
    Make("Settings/Audio.json", "{\"old\":true}");
    const std::string replacement(100000, 'x');
    // The write breaks before the first byte, shortly after the start, and after 64 KiB. Each
    // limit lies below the 100000 bytes to write, so every pass must fail.
    for (long long failAfter : {0LL, 3LL, 65536LL}) {
        Errors.clear();
        FileSystem::SetWriteFailureAfterBytes(failAfter);
        EXPECT_FALSE(FileSystem::WriteAllText(PathOf("Settings/Audio.json"), replacement)) << failAfter;
        EXPECT_EQ(Read("Settings/Audio.json"), "{\"old\":true}") << failAfter;
        EXPECT_EQ(FileSystem::ListFiles(PathOf("Settings")),
                  std::vector<std::string>{PathOf("Settings/Audio.json")})
            << failAfter;
        ASSERT_EQ(Errors.size(), 1u) << failAfter;
        EXPECT_NE(Errors[0].find("Audio.json"), std::string::npos);
    }
    FileSystem::SetWriteFailureAfterBytes(-1);
    // With the limit lifted the same write goes through, so the failed attempts left nothing in
    // its way.
    EXPECT_TRUE(FileSystem::WriteAllText(PathOf("Settings/Audio.json"), replacement));
    EXPECT_EQ(Read("Settings/Audio.json"), replacement);
}

TEST_F(FileSystemTest, NewFilesNeverReplaceAnythingAndLeaveNoTemporary) {
    ASSERT_TRUE(FileSystem::WriteNewFile(PathOf("Exports/new.json"), "fresh"));
    EXPECT_EQ(Read("Exports/new.json"), "fresh");
    Make("Exports/kept.json", "mine");
    fs::create_directories(PathOf("Exports/folder.json"));
    // The link's target does not exist, so a check that follows links would take the name for
    // free. Writing through the link would then create Exports/nowhere, which is ruled out after
    // the loop.
    fs::create_symlink(PathOf("Exports/nowhere"), PathOf("Exports/dangling.json"));
    for (const char* taken :
         {"Exports/new.json", "Exports/kept.json", "Exports/folder.json", "Exports/dangling.json"}) {
        Errors.clear();
        EXPECT_FALSE(FileSystem::WriteNewFile(PathOf(taken), "other")) << taken;
        ASSERT_EQ(Errors.size(), 1u) << taken;
        EXPECT_NE(Errors[0].find("exists already and is kept"), std::string::npos) << Errors[0];
    }
    EXPECT_EQ(Read("Exports/kept.json"), "mine");
    EXPECT_FALSE(fs::exists(PathOf("Exports/nowhere")));
    // A write that fails half-way leaves no file at all.
    FileSystem::SetWriteFailureAfterBytes(2);
    EXPECT_FALSE(FileSystem::WriteNewFile(PathOf("Exports/half.json"), "never whole"));
    FileSystem::SetWriteFailureAfterBytes(-1);
    EXPECT_TRUE(fs::is_symlink(PathOf("Exports/dangling.json")));
    // The folder and the link still exist but are not listed as files. Neither half.json nor a
    // temporary may appear here.
    EXPECT_EQ(FileSystem::ListFiles(PathOf("Exports")),
              (std::vector<std::string>{PathOf("Exports/kept.json"), PathOf("Exports/new.json")}));
}

TEST_F(FileSystemTest, WritesThatCannotHappenFailCleanly) {
    Make("blocker", "I am a file");
    fs::create_directories(PathOf("folder/inner"));
    // Each of the three attempts fails for a different reason, and each logs one error.
    EXPECT_FALSE(FileSystem::WriteAllText(PathOf("blocker/child.json"), "data")) << "parent is a file";
    EXPECT_FALSE(FileSystem::WriteAllText(PathOf("folder"), "data")) << "target is a folder";
    EXPECT_FALSE(FileSystem::WriteAllText(PathOf("folder/"), "data")) << "no file name";
    EXPECT_EQ(Errors.size(), 3u);
    EXPECT_EQ(Read("blocker"), "I am a file");
    EXPECT_TRUE(FileSystem::DirectoryExists(PathOf("folder/inner")));
    EXPECT_EQ(FileSystem::ListFiles(Root()), std::vector<std::string>{PathOf("blocker")});
    // The folder inside is not listed, so an empty result means that the refused write left no
    // temporary here.
    EXPECT_TRUE(FileSystem::ListFiles(PathOf("folder")).empty());
}

TEST_F(FileSystemTest, ReadFailuresKeepTheOutput) {
    fs::create_directories(PathOf("folder"));
    for (const char* path : {"missing.json", "folder"}) {
        // The preset text must survive a failed read, so a caller can keep a default in the
        // variable.
        std::string out = "untouched";
        EXPECT_FALSE(FileSystem::ReadAllText(PathOf(path), out)) << path;
        EXPECT_EQ(out, "untouched");
    }
    EXPECT_EQ(Errors.size(), 2u);
}

TEST_F(FileSystemTest, ListsEntriesDirectlyInsideSortedByName) {
    Make("dir/b.json", "b");
    Make("dir/a.json", "a");
    Make("dir/C.json", "c");
    Make("dir/sub/deep.json", "deep");
    fs::create_directories(PathOf("dir/another"));
    // Sorting goes by byte value, which puts the capital C before a. The file in dir/sub is
    // missing because the listing does not descend.
    EXPECT_EQ(FileSystem::ListFiles(PathOf("dir")),
              (std::vector<std::string>{PathOf("dir/C.json"), PathOf("dir/a.json"), PathOf("dir/b.json")}));
    EXPECT_EQ(FileSystem::ListDirectories(PathOf("dir")),
              (std::vector<std::string>{PathOf("dir/another"), PathOf("dir/sub")}));
    EXPECT_TRUE(Errors.empty());
    // An empty list alone cannot tell a missing folder from an empty one; the logged error does.
    EXPECT_TRUE(FileSystem::ListFiles(PathOf("nowhere")).empty());
    EXPECT_EQ(Errors.size(), 1u);
}

TEST_F(FileSystemTest, ExistenceChecksTellFilesFromFolders) {
    Make("file.txt", "x");
    // A folder is not a file and a file is not a folder, so a missing path is the one case where
    // both checks are false.
    EXPECT_TRUE(FileSystem::FileExists(PathOf("file.txt")));
    EXPECT_FALSE(FileSystem::DirectoryExists(PathOf("file.txt")));
    EXPECT_TRUE(FileSystem::DirectoryExists(Root()));
    EXPECT_FALSE(FileSystem::FileExists(Root()));
    EXPECT_FALSE(FileSystem::FileExists(PathOf("missing")));
    EXPECT_FALSE(FileSystem::DirectoryExists(PathOf("missing")));
}

TEST_F(FileSystemTest, ReportsFileTimesInUtc) {
    // Two minutes on either side absorb whole-second rounding and coarse file clocks, yet a time
    // wrongly given in a local zone an hour away would fall outside.
    DateTime before = FromUnixSeconds(ToUnixSeconds(DateTime::UtcNow()) - 120);
    DateTime after = FromUnixSeconds(ToUnixSeconds(DateTime::UtcNow()) + 120);
    ASSERT_TRUE(FileSystem::WriteAllText(PathOf("JoystickSettings.json"), "{}"));

    DateTime written;
    ASSERT_TRUE(FileSystem::GetLastWriteTimeUtc(PathOf("JoystickSettings.json"), written));
    EXPECT_LT(before, written);
    EXPECT_LT(written, after);

    DateTime created;
    // Not every file system records a creation time, so failure is accepted here and only a
    // delivered value is checked.
    if (FileSystem::GetCreationTimeUtc(PathOf("JoystickSettings.json"), created)) {
        EXPECT_LT(before, created);
        EXPECT_LT(created, after);
    }
    // Both failing calls share this variable, and neither may write to it.
    DateTime untouched = before;
    EXPECT_FALSE(FileSystem::GetCreationTimeUtc(PathOf("missing.json"), untouched));
    EXPECT_FALSE(FileSystem::GetLastWriteTimeUtc(PathOf("missing.json"), untouched));
    EXPECT_EQ(untouched, before);
}

TEST_F(FileSystemTest, DeletesOnlyTheKindAsked) {
    Make("tree/a.txt", "a");
    Make("tree/sub/b.txt", "b");
    Make("lone.txt", "x");

    // Asking for the wrong kind is an error and must leave the entry and its contents in place.
    EXPECT_FALSE(FileSystem::DeleteFile(PathOf("tree")));
    EXPECT_FALSE(FileSystem::DeleteDirectory(PathOf("lone.txt")));
    EXPECT_EQ(Errors.size(), 2u);
    EXPECT_TRUE(FileSystem::DirectoryExists(PathOf("tree/sub")));
    EXPECT_TRUE(FileSystem::FileExists(PathOf("lone.txt")));

    EXPECT_TRUE(FileSystem::DeleteFile(PathOf("lone.txt")));
    EXPECT_FALSE(FileSystem::FileExists(PathOf("lone.txt")));
    EXPECT_TRUE(FileSystem::DeleteDirectory(PathOf("tree")));
    EXPECT_FALSE(FileSystem::DirectoryExists(PathOf("tree")));

    // Deleting what is already gone counts as success, since the wanted state holds. The error
    // count therefore stays at 2.
    EXPECT_TRUE(FileSystem::DeleteFile(PathOf("lone.txt"))) << "already gone";
    EXPECT_TRUE(FileSystem::DeleteDirectory(PathOf("tree"))) << "already gone";
    EXPECT_EQ(Errors.size(), 2u);
}

TEST_F(FileSystemTest, MovesFilesIntoNewFoldersReplacingTheTarget) {
    Make("SimData/Settings/Audio.json", "audio");
    Make("held/Video.json", "old video");
    Make("SimData/Settings/Video.json", "video");

    // The folder held/Settings does not exist yet, so the move has to create it. The second move
    // meets an existing target and replaces it.
    EXPECT_TRUE(
        FileSystem::MoveFile(PathOf("SimData/Settings/Audio.json"), PathOf("held/Settings/Audio.json")));
    EXPECT_TRUE(FileSystem::MoveFile(PathOf("SimData/Settings/Video.json"), PathOf("held/Video.json")));
    EXPECT_EQ(Read("held/Settings/Audio.json"), "audio");
    EXPECT_EQ(Read("held/Video.json"), "video");
    EXPECT_TRUE(FileSystem::ListFiles(PathOf("SimData/Settings")).empty());

    EXPECT_FALSE(FileSystem::MoveFile(PathOf("missing.json"), PathOf("held/x.json")));
    // The source is a folder, which a bare rename would accept; MoveFile must refuse it.
    EXPECT_FALSE(FileSystem::MoveFile(PathOf("held"), PathOf("elsewhere")));
    EXPECT_EQ(Errors.size(), 2u);
}

TEST_F(FileSystemTest, RenamesFoldersOnlyOntoFreeNames) {
    Make("SimData/a.txt", "a");
    Make("SimData.staging/b.txt", "b");

    // The target name is taken, so nothing may be merged or replaced, and both trees must keep
    // their files.
    EXPECT_FALSE(FileSystem::RenameDirectory(PathOf("SimData"), PathOf("SimData.staging")));
    EXPECT_EQ(Read("SimData/a.txt"), "a");
    EXPECT_EQ(Read("SimData.staging/b.txt"), "b");

    EXPECT_TRUE(FileSystem::RenameDirectory(PathOf("SimData"), PathOf("SimData.old")));
    EXPECT_EQ(Read("SimData.old/a.txt"), "a");
    EXPECT_FALSE(FileSystem::DirectoryExists(PathOf("SimData")));
    // The folder has just been renamed away, so this time the missing source is the reason for the
    // failure.
    EXPECT_FALSE(FileSystem::RenameDirectory(PathOf("SimData"), PathOf("Other")));
    EXPECT_EQ(Errors.size(), 2u);
}

TEST_F(FileSystemTest, CreatesNestedFolders) {
    EXPECT_TRUE(FileSystem::CreateDirectories(PathOf("x/y/z")));
    EXPECT_TRUE(FileSystem::CreateDirectories(PathOf("x/y/z"))) << "already there";
    EXPECT_TRUE(FileSystem::DirectoryExists(PathOf("x/y/z")));
    Make("file", "f");
    // Something existing at the path is not enough for success; it has to be a folder. The next
    // call fails because a file stands where a parent folder is needed.
    EXPECT_FALSE(FileSystem::CreateDirectories(PathOf("file")));
    EXPECT_FALSE(FileSystem::CreateDirectories(PathOf("file/sub")));
    EXPECT_EQ(Errors.size(), 2u);
}

// The id of a process that has ended; the system hands it out again only after cycling through every other.
pid_t EndedProcess() {
    pid_t child = fork();
    // _exit skips the exit handlers and the flushing of buffers that the child inherited from the
    // test process.
    if (child == 0) _exit(0);
    // Until it is waited for, an ended child keeps its process id, and a check for running
    // processes could still find it.
    waitpid(child, nullptr, 0);
    return child;
}

TEST_F(FileSystemTest, OnlyStaleTemporariesOfOurOwnPatternAreRemoved) {
    // The pattern is a dot, the target's name, a dot, the writer's process id, a dash, a number
    // and .tmp. With process 4321 a temporary for Track.json could be .Track.json.4321-17.tmp. It
    // is stale only if that process has ended, hence one dead id and the test's own live one.
    const std::string dead = std::to_string(EndedProcess());
    const std::string own = std::to_string(getpid());
    struct Case {
        std::string Name;
        bool Removed;
    };
    const Case files[] = {
        {"Settings/.GeneralSettings.json." + dead + "-0.tmp", true},
        {"TrackData/Ghosts/Map/.Track.json." + dead + "-17.tmp", true},  // folders below too
        {"Settings/.GeneralSettings.json." + own + "-3.tmp", false},     // being written by us
        {"Settings/.GeneralSettings.json.1-0.tmp", false},               // a process that runs
        {"Settings/GeneralSettings.json", false},
        {"Settings/GeneralSettings.json." + dead + "-0.tmp", false},  // not hidden
        {"Settings/.." + dead + "-0.tmp", false},                     // no target name
        {"Settings/.GeneralSettings.json." + dead + "-0.tmp.bak", false},
        {"Settings/.GeneralSettings.json." + dead + ".tmp", false},
        {"Settings/.GeneralSettings.json." + dead + "-x.tmp", false},
        {"Settings/.notes.tmp", false},
    };
    for (const Case& c : files) Make(c.Name, "x");
    // Only regular files go: a folder or a link of the same name stays, and so does the link's target.
    fs::create_directories(PathOf("Settings/.Folder.json." + dead + "-1.tmp/inside"));
    Make("target.json", "kept");
    fs::create_symlink(PathOf("target.json"), PathOf("Settings/.Link.json." + dead + "-2.tmp"));
    // Opening a pipe for reading can block until a writer appears, so a sweep that opened its
    // candidates could hang here.
    ASSERT_EQ(mkfifo(PathOf("Settings/.Pipe.json." + dead + "-4.tmp").c_str(), 0600), 0);

    // The return value counts the files removed, which are the two rows marked true.
    EXPECT_EQ(FileSystem::RemoveStaleTemporaryFiles(Root()), 2);
    for (const Case& c : files) EXPECT_EQ(fs::exists(PathOf(c.Name)), !c.Removed) << c.Name;
    EXPECT_TRUE(fs::is_directory(PathOf("Settings/.Folder.json." + dead + "-1.tmp/inside")));
    EXPECT_TRUE(fs::is_symlink(PathOf("Settings/.Link.json." + dead + "-2.tmp")));
    EXPECT_EQ(Read("target.json"), "kept");
    EXPECT_TRUE(fs::is_fifo(PathOf("Settings/.Pipe.json." + dead + "-4.tmp")));
    // A missing root is no error here, unlike in ListFiles: the result is 0 and nothing is logged.
    EXPECT_EQ(FileSystem::RemoveStaleTemporaryFiles(PathOf("missing")), 0);
    EXPECT_TRUE(Errors.empty());
}

TEST_F(FileSystemTest, MovesAnyEntryAsideWithoutOpeningIt) {
    fs::create_directories(PathOf("folder/inner"));
    ASSERT_EQ(mkfifo(PathOf("pipe").c_str(), 0600), 0);
    fs::create_symlink(PathOf("nowhere"), PathOf("dangling"));
    // The link points at itself, so resolving it can never succeed. Such an entry is found only by
    // looking at the link and not at its target.
    fs::create_symlink(PathOf("loop"), PathOf("loop"));
    for (const char* name : {"folder", "pipe", "dangling", "loop"}) {
        // None of the four is a regular file, so FileExists is false while the name is still
        // taken. Code that needs a free name has to ask EntryExists.
        EXPECT_TRUE(FileSystem::EntryExists(PathOf(name))) << name;
        EXPECT_FALSE(FileSystem::FileExists(PathOf(name))) << name;
        ASSERT_TRUE(FileSystem::MoveEntry(PathOf(name), PathOf(std::string(name) + ".aside"))) << name;
        EXPECT_FALSE(FileSystem::EntryExists(PathOf(name))) << name;
        EXPECT_TRUE(FileSystem::EntryExists(PathOf(std::string(name) + ".aside"))) << name;
    }
    EXPECT_TRUE(fs::is_directory(PathOf("folder.aside/inner")));
    EXPECT_TRUE(fs::is_fifo(PathOf("pipe.aside")));
    // The link itself was moved: its stored target is unchanged and still does not exist.
    EXPECT_EQ(fs::read_symlink(PathOf("dangling.aside")), PathOf("nowhere"));
    EXPECT_FALSE(FileSystem::EntryExists(PathOf("missing")));
    EXPECT_TRUE(Errors.empty());
    EXPECT_FALSE(FileSystem::MoveEntry(PathOf("missing"), PathOf("elsewhere")));
    EXPECT_EQ(Errors.size(), 1u);
}

// These calls work on the text alone, so none of the paths needs to exist.
TEST(FileSystemPathTest, SplitsAndJoinsPaths) {
    EXPECT_EQ(FileSystem::GetFileName("a/b/Rates.json"), "Rates.json");
    EXPECT_EQ(FileSystem::GetFileName("a/b/"), "");
    EXPECT_EQ(FileSystem::GetFileNameWithoutExtension("a/b/Beginner.json"), "Beginner");
    // Only the last extension is dropped.
    EXPECT_EQ(FileSystem::GetFileNameWithoutExtension("a/b/c.tar.gz"), "c.tar");
    EXPECT_EQ(FileSystem::GetFileNameWithoutExtension("plain"), "plain");
    EXPECT_EQ(FileSystem::GetDirectoryName("a/b/Rates.json"), "a/b");
    EXPECT_EQ(FileSystem::GetDirectoryName("Rates.json"), "");
    EXPECT_EQ(FileSystem::Combine("a", "b.json"), "a/b.json");
    // A slash is added only where one is missing. With an empty first part none is added, or "b"
    // would turn into the absolute path "/b".
    EXPECT_EQ(FileSystem::Combine("a/", "b"), "a/b");
    EXPECT_EQ(FileSystem::Combine("", "b"), "b");
    EXPECT_EQ(FileSystem::Combine("/data/files", "SimDataVersion.txt"), "/data/files/SimDataVersion.txt");
}

}  // namespace
}  // namespace nimbrel
