/*
 * Drives SimDataDownloader from start to callback against a local test server and compares what is
 * on disk before and after. A typical test lays down installed data, publishes a version text and
 * a zip, runs Check() and then looks at the outcome, the data tree, the recorded version and the
 * log. Check() pumps the engine frames itself until a callback has run or its rounds are used up.
 * Server, downloader, log and current data root are shared by the helpers, so the table-driven
 * tests switch to a new root for each case. Two tests call SimDataInstaller directly, without a
 * download.
 */
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <filesystem>
#include <map>

#include "core/DataRootFixture.h"
#include "core/SimDataDownloader.h"
#include "core/SimDataInstaller.h"
#include "engine/core/Threads.h"
#include "support/RefusingPort.h"
#include "support/TestDataServer.h"
#include "support/ZipWriter.h"

using namespace nimbrel;
using namespace nimbrel::testing;
namespace fs = std::filesystem;

namespace {

// Paths below the server's root. The same constants name what Publish() stores and what the
// request asks for, so a change here keeps both sides in step.
constexpr const char* VERSION_PATH = "Nimbrel/Mobile/SimDataVersion.txt";
constexpr const char* PACKAGE_PATH = "Nimbrel/Mobile/SimData.zip";

// NONE means that no callback has run yet; Check() waits on it, and returns it if its rounds run
// out.
enum class Outcome { NONE, SUCCESS, FAILED };

// A loopback port that accepts connections and never says a word: a hung server.
class SilentListener {
public:
    // Nothing here calls accept(). The kernel completes the handshake for connections waiting in
    // the listen queue, so a client connects and then waits for bytes that never come.
    SilentListener() {
        _socket = ::socket(AF_INET, SOCK_STREAM, 0);
        // Zero-initialised, so the port is 0 and the kernel picks a free one at bind(); no fixed
        // number can clash with another process.
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::bind(_socket, reinterpret_cast<sockaddr*>(&address), sizeof address);
        ::listen(_socket, 4);
        // Reads back the port the kernel chose, in network byte order; a client can be pointed at
        // the listener only after this.
        socklen_t length = sizeof address;
        ::getsockname(_socket, reinterpret_cast<sockaddr*>(&address), &length);
        Port = ntohs(address.sin_port);
    }
    ~SilentListener() { ::close(_socket); }
    int Port = 0;

private:
    int _socket = -1;
};

class SimDataDownloaderTest : public DataRootTest {
protected:
    void SetUp() override {
        DataRootTest::SetUp();
        // A fatal failure in SetUp() makes gtest skip the test body, so no test goes on with a
        // null Downloader.
        ASSERT_TRUE(Server.Started);
        Downloader = GameObject::Create("SimDataDownloader")->AddComponent<SimDataDownloader>();
        PointAt(Server.Url(VERSION_PATH), Server.Url(PACKAGE_PATH));
    }

    void PointAt(const std::string& versionUrl, const std::string& packageUrl) {
        // Version text and package are fetched with the same options; a test that needs shorter
        // limits calls SetServer() itself.
        HttpRequestOptions options = TestDataServer::Options();
        Downloader->SetServer({versionUrl, packageUrl, options, options});
    }

    // Publishes a package: the version text and an archive of `files` (paths below SimData/).
    void Publish(const std::string& version, const std::map<std::string, std::string>& files) {
        // The folder entry goes first and the files follow in the map's path order;
        // Parts/Frame/Five.json, for instance, is stored as SimData/Parts/Frame/Five.json.
        std::vector<ZipEntry> entries{{"SimData/", "", ZipEntry::Kind::FOLDER}};
        for (const auto& [path, bytes] : files) entries.push_back({"SimData/" + path, bytes});
        PublishArchive(version, entries);
    }
    void PublishArchive(const std::string& version, const std::vector<ZipEntry>& entries) {
        Server.Put(VERSION_PATH, version);
        // The empty Put() has to come before WriteZip(): the archive is written straight to the
        // path behind the served name, and a later Put() would replace it with an empty body.
        Server.Put(PACKAGE_PATH, "");
        // An ASSERT in a helper ends only the helper; the calling test goes on, already marked as
        // failed.
        ASSERT_TRUE(WriteZip(Server.Path(PACKAGE_PATH), entries));
    }

    // Runs the check to its callback; the frames keep coming while the workers do their part.
    Outcome Check() {
        Outcome outcome = Outcome::NONE;
        int successes = 0, failures = 0;
        Began = 0;
        // The counts are kept apart from the outcome because a second callback would overwrite the
        // first one's outcome and hide that both had run.
        Downloader->StartChecking([&] { ++successes, outcome = Outcome::SUCCESS; },
                                  [&] { ++failures, outcome = Outcome::FAILED; }, [&] { ++Began; });
        // No frame has run yet, so this requires the third callback to run inside StartChecking()
        // itself, exactly once.
        EXPECT_EQ(Began, 1);
        // Gives up after 6000 rounds of one frame and a 5 ms sleep, about 30 s of sleeping. The
        // outcome is then still NONE and the callback count below is 0, so a hang fails the test
        // instead of blocking the run.
        for (int i = 0; i < 6000 && outcome == Outcome::NONE; ++i) {
            Frames(1);
            if (outcome == Outcome::NONE) SleepMilliseconds(5);
        }
        // Exactly one callback, and none afterwards.
        Frames(5);
        EXPECT_EQ(successes + failures, 1);
        return outcome;
    }

    std::string Beside(const std::string& name) const { return (fs::path(Folder()) / name).string(); }
    std::string InstalledVersion() const { return ReadBytes(Beside("SimDataVersion.txt")); }

    // Every file of the tree with its bytes, to compare trees before and after.
    static std::map<std::string, std::string> Snapshot(const std::string& folder) {
        std::map<std::string, std::string> files;
        // A missing folder compares equal to an empty one, and directories without files leave no
        // trace, so a test that cares whether the root exists asks DataExists().
        if (!fs::exists(folder)) return files;
        for (const auto& entry : fs::recursive_directory_iterator(folder))
            if (entry.is_regular_file())
                files[fs::relative(entry.path(), folder).generic_string()] = ReadBytes(entry.path().string());
        return files;
    }

    // What lies beside the data root, apart from the persistent-data folder itself.
    std::vector<std::string> BesideRoot() const {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(Folder()))
            if (entry.path().filename() != "files") names.push_back(entry.path().filename().string());
        // directory_iterator gives no fixed order; sorted names can be compared with a literal
        // list.
        std::sort(names.begin(), names.end());
        return names;
    }

    // Installs version 1: two package files and seven files that count as the user's. Where a
    // published package holds a file of the same name, its text differs, so the content shows
    // which of the two is on disk.
    void InstallOldData() {
        WriteData("QuadAssembler.txt", "old assembler");
        WriteData("Parts/Frame/Old.json", "{\"old\":true}");
        WriteData("Settings/GeneralSettings.json", "{\"Language\":3}");
        WriteData("Settings/DroneSettings.json", "{\"FlightMode\":1}");
        WriteData("Settings/VideoSettings.json", "{\"Shadows\":1}");
        WriteData("Settings/RateSettings.json", "{\"RateProfile\":2}");
        // The explicit length 24 counts the zero byte inside the name. Without it the string would
        // end after "pad", and the tests would not notice a copy that stops at a zero byte.
        WriteData("Settings/JoystickSettings.json", std::string("{\"JoystickName\":\"pad\0x\"}", 24));
        WriteData("TrackData/Highscores/Stadium/Loop.json", "[1.5,2.5]");
        WriteData("TrackData/Ghosts/Quarry/Dive.json", std::string("\x01\x02\x00\xff", 4));
        // The temporary stream closes at the end of the statement, so the text is written out
        // before a check reads it.
        std::ofstream(Beside("SimDataVersion.txt"), std::ios::binary) << "1";
    }

    TestDataServer Server;
    SimDataDownloader* Downloader = nullptr;
    int Began = 0;
    LogCapture Logs;
};

TEST_F(SimDataDownloaderTest, FirstStartDownloadsUnpacksAndRecordsTheVersion) {
    Publish("3", {{"QuadAssembler.txt", "quad"}, {"Parts/Frame/Five.json", "{}"}});

    EXPECT_EQ(Check(), Outcome::SUCCESS);
    // The SimData/ prefix of the archive entries stands for the root itself, so the files appear
    // directly below it and not in a second SimData folder.
    EXPECT_EQ(Snapshot(DataPath("")), (std::map<std::string, std::string>{{"QuadAssembler.txt", "quad"},
                                                                          {"Parts/Frame/Five.json", "{}"}}));
    EXPECT_EQ(InstalledVersion(), "3");
    // Nothing is left beside the root: no archive, no partial download, no staging or old tree.
    EXPECT_EQ(BesideRoot(), (std::vector<std::string>{"SimData", "SimDataVersion.txt"}));
}

TEST_F(SimDataDownloaderTest, ANewerVersionReplacesThePackageAndKeepsTheUsersFilesByteForByte) {
    InstallOldData();
    std::map<std::string, std::string> before = Snapshot(DataPath(""));
    // GeneralSettings.json is in the package too, with Language 0; the user's file with Language 3
    // has to win. Beginner.json lies in a subfolder of Settings and is package data, so it has to
    // arrive.
    Publish("2", {{"QuadAssembler.txt", "new assembler"},
                  {"Parts/Frame/New.json", "{\"new\":true}"},
                  {"Settings/GeneralSettings.json", "{\"Language\":0}"},
                  {"Settings/Rates/Beginner.json", "{}"}});

    EXPECT_EQ(Check(), Outcome::SUCCESS);
    std::map<std::string, std::string> after = Snapshot(DataPath(""));
    // Uses count() and not [], because [] would add the missing key and the size check below would
    // then see one file too many.
    EXPECT_EQ(after.count("Parts/Frame/Old.json"), 0u) << "files the new package no longer holds are gone";
    EXPECT_EQ(after["QuadAssembler.txt"], "new assembler");
    EXPECT_EQ(after["Parts/Frame/New.json"], "{\"new\":true}");
    EXPECT_EQ(after["Settings/Rates/Beginner.json"], "{}");
    for (const char* user :
         {"Settings/GeneralSettings.json", "Settings/DroneSettings.json", "Settings/VideoSettings.json",
          "Settings/RateSettings.json", "Settings/JoystickSettings.json",
          "TrackData/Highscores/Stadium/Loop.json", "TrackData/Ghosts/Quarry/Dive.json"})
        EXPECT_EQ(after[user], before[user]) << user;
    // Seven user files, QuadAssembler.txt, New.json and Beginner.json make 10; the packaged
    // GeneralSettings.json adds none, as its name is already counted. An unexpected extra file
    // shows up here.
    EXPECT_EQ(after.size(), 10u);
    EXPECT_EQ(InstalledVersion(), "2");
    EXPECT_EQ(BesideRoot(), (std::vector<std::string>{"SimData", "SimDataVersion.txt"}));
}

// What the system itself keeps beside the settings files is the user's too: calibrations discarded for
// another controller and files set aside as unreadable. Whatever else sits in the folder came with a package.
TEST_F(SimDataDownloaderTest, CopiesKeptBesideTheSettingsFilesSurviveAStagedUpdate) {
    InstallOldData();
    const std::map<std::string, std::string> kept = {
        {"Settings/JoystickSettings (Old Radio - Old Radio).json.backup", "{\"JoystickName\":\"Old Radio\"}"},
        {"Settings/JoystickSettings (Pad).json.backup", "{\"JoystickName\":\"Pad\"}"},
        {"Settings/GeneralSettings.json.corrupt", "{\"Language\":"},
        {"Settings/VideoSettings.json.corrupt", std::string("\0\x01", 2)}};
    for (const auto& [path, bytes] : kept) WriteData(path, bytes);
    // This file and the next match no pattern for user files, so they count as data of the old
    // package and have to go with it.
    WriteData("Settings/Notes.txt", "old package");
    WriteData("Settings/Calibrations/Old Pad.json", "{}");
    std::map<std::string, std::string> before = Snapshot(DataPath(""));
    // The Pad backup is in the package as well, to show that the kept copy wins over a packaged
    // file of the same name.
    Publish("2", {{"QuadAssembler.txt", "new assembler"},
                  {"Settings/JoystickSettings (Pad).json.backup", "from the package"},
                  {"Settings/Calibrations/New Pad.json", "{}"}});

    EXPECT_EQ(Check(), Outcome::SUCCESS);
    std::map<std::string, std::string> after = Snapshot(DataPath(""));
    for (const auto& [path, bytes] : kept) EXPECT_EQ(after[path], bytes) << path;
    for (const char* user : {"Settings/GeneralSettings.json", "Settings/JoystickSettings.json",
                             "TrackData/Highscores/Stadium/Loop.json", "TrackData/Ghosts/Quarry/Dive.json"})
        EXPECT_EQ(after[user], before[user]) << user;
    EXPECT_EQ(after.count("Settings/Notes.txt"), 0u);
    EXPECT_EQ(after.count("Settings/Calibrations/Old Pad.json"), 0u);
    EXPECT_EQ(after["Settings/Calibrations/New Pad.json"], "{}");
    EXPECT_EQ(BesideRoot(), (std::vector<std::string>{"SimData", "SimDataVersion.txt"}));
}

TEST(SimDataInstaller, TheUsersFilesAreTheSettingsWithTheirKeptCopiesHighscoresAndGhosts) {
    // Only the path decides; none of these files exist here. The near misses mark the borders of
    // the rule: a .backup counts for JoystickSettings with a non-empty name in parentheses, a
    // settings name in a subfolder or outside Settings does not count, and the Highscores folder
    // without a file below it does not either.
    const std::pair<const char*, bool> cases[] = {
        {"Settings/RateSettings.json", true},
        {"Settings/DroneSettings.json.corrupt", true},
        {"Settings/JoystickSettings (Pad - Pad).json.backup", true},
        {"TrackData/Highscores/Stadium/Loop.json", true},
        {"TrackData/Ghosts/Quarry/Dive.json", true},
        {"Settings/AudioSettings.json", false},
        {"Settings/GeneralSettings.json.backup", false},
        {"Settings/JoystickSettings ().json.backup", false},
        {"Settings/JoystickSettings (Pad).json", false},
        {"Settings/Calibrations/JoystickSettings.json", false},
        {"Settings/Rates/RateSettings.json", false},
        {"Settings/Notes.txt", false},
        {"TrackData/Tracks/Stadium/Loop.json", false},
        {"TrackData/Highscores", false},
        {"JoystickSettings.json", false},
    };
    for (const auto& [path, user] : cases) EXPECT_EQ(SimDataInstaller::IsUserFile(path), user) << path;
}

// The version comparison: what is on the device, what the server says, and whether a download follows. The
// published archive holds a marker, so a download shows in the data.
TEST_F(SimDataDownloaderTest, TheVersionsDecideWhetherToDownload) {
    struct Case {
        const char* name;
        const char* localText;  // nullptr: no version file
        bool dataPresent;
        const char* serverText;
        Outcome outcome;
        bool downloads;
    };
    // Worked through: "+3" reads as 3, which server version 2 does not exceed, so nothing is
    // fetched; "abc" reads as 0, so 1 is newer and 0 is not. Without a version file even server
    // version 0 leads to a download, and so do equal versions when the data is gone.
    const Case cases[] = {
        {"equal", "5", true, "5", Outcome::SUCCESS, false},
        {"spaces", "  7 \n", true, "7", Outcome::SUCCESS, false},
        {"plus sign, server older", "+3", true, "2", Outcome::SUCCESS, false},
        {"not a number counts as 0", "abc", true, "0", Outcome::SUCCESS, false},
        {"not a number, server 1", "abc", true, "1", Outcome::SUCCESS, true},
        {"no version file, server 0", nullptr, true, "0", Outcome::SUCCESS, true},
        {"version file without data", "5", false, "5", Outcome::SUCCESS, true},
        // An unreadable answer is a failed update: the data on the device carries on, if there is any.
        {"server text not a number", "1", true, "v2", Outcome::SUCCESS, false},
        {"server text not a number, no data", nullptr, false, "v2", Outcome::FAILED, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets a root of its own, so files left by one row cannot decide the next.
        UseRoot(c.name);
        if (c.dataPresent) WriteData("QuadAssembler.txt", "installed");
        if (c.localText) std::ofstream(Beside("SimDataVersion.txt"), std::ios::binary) << c.localText;
        Publish(c.serverText, {{"QuadAssembler.txt", "downloaded"}});
        Logs.Lines.clear();

        EXPECT_EQ(Check(), c.outcome);
        EXPECT_EQ(ReadData("QuadAssembler.txt"),
                  c.downloads ? "downloaded" : (c.dataPresent ? "installed" : ""));
        // Checked only after a download: otherwise the version file still holds its own text, such
        // as "+3", or is absent.
        if (c.downloads) {
            EXPECT_EQ(InstalledVersion(), c.serverText);
        }
        // Built as a std::string so that == compares the text and not two pointers.
        const bool unreadable = std::string(c.serverText) == "v2";
        // Tells a failed update apart from a device that is up to date, since both end in SUCCESS
        // when data is present.
        EXPECT_EQ(Downloader->KeptOldData(), unreadable && c.dataPresent);
        EXPECT_EQ(Downloader->LastProblem(),
                  unreadable ? SimDataDownloader::Problem::SERVER_ERROR : SimDataDownloader::Problem::NONE);
        if (unreadable) {
            EXPECT_TRUE(
                Logs.Contains("SimDataDownloader :: CheckServerVersionCoroutine :: Failed to parse the "
                              "server's SimDataVersion.txt content!"));
        }
    }
}

// Without an answer the device's data is good enough; without data there is nothing to start with.
TEST_F(SimDataDownloaderTest, AnUnreachableOrRefusingServerFailsOnlyWithoutData) {
    struct Case {
        const char* name;
        bool dataPresent;
        bool serverListens;  // false: nothing on the port; true: the version file is missing (404)
        Outcome outcome;
        const char* message;
    };
    const Case cases[] = {
        {"no server, data", true, false, Outcome::SUCCESS, nullptr},
        {"no server, no data", false, false, Outcome::FAILED, "Message: ConnectionError"},
        {"404, data", true, true, Outcome::SUCCESS, nullptr},
        {"404, no data", false, true, Outcome::FAILED, "Message: HttpError"},
    };
    // Held for the whole loop, so its port keeps refusing while the cases run.
    RefusingPort closed;
    ASSERT_TRUE(closed.Bound);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        UseRoot(c.name);
        if (c.dataPresent) WriteData("QuadAssembler.txt", "installed");
        // Removed in every round; it matters for the 404 rows, where the server answers but has no
        // version file to give.
        Server.Remove(VERSION_PATH);
        if (c.serverListens)
            PointAt(Server.Url(VERSION_PATH), Server.Url(PACKAGE_PATH));
        else
            PointAt(closed.Url(VERSION_PATH), closed.Url(PACKAGE_PATH));
        Logs.Lines.clear();

        EXPECT_EQ(Check(), c.outcome);
        EXPECT_EQ(ReadData("QuadAssembler.txt"), c.dataPresent ? "installed" : "");
        if (c.message) {
            EXPECT_TRUE(Logs.Contains(std::string("SimDataDownloader :: CheckServerVersionCoroutine :: "
                                                  "Downloading SimData Version.txt file failed! ") +
                                      c.message));
        } else {
            // With data on the device, doing without the server is not an error, so nothing may be
            // logged at that level.
            EXPECT_EQ(Logs.Count(LogLevel::ERROR), 0);
        }
    }
}

// Whatever comes instead of a good package, the device keeps its data and the user's files, and start-up goes
// on with them; only a device without data fails.
TEST_F(SimDataDownloaderTest, ABrokenOrHostilePackageIsRefusedWithTheOldDataIntact) {
    // The bytes of a good archive, of which the truncated case serves the first half. A zip keeps
    // its directory at the end, so the cut removes it and the archive does not open.
    std::string validZip;
    {
        const std::string path = Beside("valid.zip");
        ASSERT_TRUE(WriteZip(path, {{"SimData/QuadAssembler.txt", std::string(4096, 'q')},
                                    {"SimData/Parts/Frame/A.json", std::string(4096, 'a')}}));
        validZip = ReadBytes(path);
        fs::remove(path);
    }
    using K = ZipEntry::Kind;
    struct Case {
        const char* name;
        const char* reason;
        std::vector<ZipEntry> entries;  // empty: `body` is served as it stands
        std::string body;
        // Only the package is missing; the version text is still served, so the check gets as far
        // as the download.
        bool missing = false;
        bool alsoWithoutData = false;
    };
    const std::vector<Case> cases = {
        {"404",
         "DownloadSimDataCoroutine :: Downloading SimData.zip file failed! Message: HttpError",
         {},
         "",
         true,
         true},
        {"garbage", "does not open", {}, "<html>Service unavailable</html>", false, true},
        {"truncated", "does not open", {}, validZip.substr(0, validZip.size() / 2)},
        {"parent entry", "'../evil.txt' lies outside", {{"SimData/ok.txt", "x"}, {"../evil.txt", "evil"}}},
        {"parent inside the folder",
         "'SimData/../../evil.txt' lies outside",
         {{"SimData/../../evil.txt", "evil"}}},
        {"absolute",
         "'/tmp/nimbrel-evil.txt' lies outside",
         {{"SimData/ok.txt", "x"}, {"/tmp/nimbrel-evil.txt", "evil"}}},
        {"outside the data folder",
         "'evil.txt' lies outside",
         {{"SimData/ok.txt", "x"}, {"evil.txt", "evil"}}},
        {"symlink",
         "'SimData/link' is a link",
         {{"SimData/ok.txt", "x"}, {"SimData/link", "/etc/passwd", K::LINK}}},
        {"zip bomb", "compressed more than", {{"SimData/zeros.bin", std::string(24 * 1024 * 1024, '\0')}}},
    };
    // Version 9 is above the installed 1, so each case reaches the package. The missing flag is
    // tested first because the 404 case has no entries either and would otherwise be served as an
    // empty body.
    auto serve = [&](const Case& c) {
        Server.Put(VERSION_PATH, "9");
        if (c.missing)
            Server.Remove(PACKAGE_PATH);
        else if (c.entries.empty())
            Server.Put(PACKAGE_PATH, c.body);
        else
            PublishArchive("9", c.entries);
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A package that never arrived counts as a server error; one that arrived and was turned
        // down counts as refused, whether it did not open or held a bad entry.
        const SimDataDownloader::Problem problem = c.missing ? SimDataDownloader::Problem::SERVER_ERROR
                                                             : SimDataDownloader::Problem::REFUSED_PACKAGE;
        if (c.alsoWithoutData) {
            UseRoot(std::string(c.name) + " without data");
            serve(c);
            EXPECT_EQ(Check(), Outcome::FAILED);
            EXPECT_EQ(Downloader->LastProblem(), problem);
            EXPECT_FALSE(Downloader->KeptOldData());
            // A failed first start leaves no data root at all.
            EXPECT_FALSE(DataExists(""));
        }
        UseRoot(c.name);
        InstallOldData();
        const std::map<std::string, std::string> before = Snapshot(DataPath(""));
        serve(c);
        Logs.Lines.clear();

        EXPECT_EQ(Check(), Outcome::SUCCESS);
        EXPECT_TRUE(Downloader->KeptOldData());
        EXPECT_EQ(Downloader->LastProblem(), problem);
        EXPECT_TRUE(Logs.Contains("going on with the data on the device"));
        EXPECT_EQ(Snapshot(DataPath("")), before);
        // Still 1 and not 9, so the update stays due for the next check.
        EXPECT_EQ(InstalledVersion(), "1");
        EXPECT_EQ(BesideRoot(), (std::vector<std::string>{"SimData", "SimDataVersion.txt"}));
        // The ../ and absolute entries point to places that Snapshot() and BesideRoot() do not
        // look at, so these are checked by hand.
        EXPECT_FALSE(fs::exists("/tmp/nimbrel-evil.txt"));
        EXPECT_FALSE(fs::exists(fs::path(Folder()).parent_path() / "evil.txt"));
        EXPECT_TRUE(Logs.Contains("SimDataDownloader :: DownloadSimDataCoroutine :: "));
        EXPECT_TRUE(Logs.Contains(c.reason));
    }
}

// A server that accepts the connection and then says nothing ends in a failure after the bounded wait, while
// the frames go on.
TEST_F(SimDataDownloaderTest, ASilentServerEndsInAFailureWithoutStoppingTheFrames) {
    SilentListener silent;
    const std::string base = "https://127.0.0.1:" + std::to_string(silent.Port) + "/";
    HttpRequestOptions options = TestDataServer::Options();
    options.ConnectTimeoutSeconds = 1;
    options.LowSpeedSeconds = 1;
    // Two seconds for a whole request is far below the 30 s or so that Check() waits, so the
    // failure comes from the request's own limits and not from the loop running out.
    options.TotalTimeoutSeconds = 2;
    Downloader->SetServer({base + VERSION_PATH, base + PACKAGE_PATH, options, options});

    long long firstFrame = Time::FrameCount();
    EXPECT_EQ(Check(), Outcome::FAILED);
    // Check() runs five frames after the callback, so more than 10 means that at least six ran
    // during the wait.
    EXPECT_GT(Time::FrameCount() - firstFrame, 10);
    EXPECT_FALSE(DataExists(""));
}

// A start that finds the old tree set aside and no new one (the process died between the two renames) puts
// the old tree back before anything else.
TEST_F(SimDataDownloaderTest, AnInterruptedSwapIsUndoneAtTheNextStart) {
    WriteData("QuadAssembler.txt", "kept");
    // Moves the whole tree away, which gives the state between the two renames: SimData.old is
    // present and SimData is absent.
    fs::rename(DataPath(""), Beside("SimData.old"));
    fs::create_directories(Beside("SimData.staging/SimData"));
    std::ofstream(Beside("SimDataVersion.txt"), std::ios::binary) << "4";
    // Same version as the local file, so nothing is due once the old tree is back. If it were not
    // put back first, the missing data would cause a download and the text would read
    // "downloaded".
    Publish("4", {{"QuadAssembler.txt", "downloaded"}});

    EXPECT_EQ(Check(), Outcome::SUCCESS);
    EXPECT_EQ(ReadData("QuadAssembler.txt"), "kept");
    EXPECT_EQ(BesideRoot(), (std::vector<std::string>{"SimData", "SimDataVersion.txt"}));
}

}  // namespace

// The new tree cannot be moved into place after the old one was set aside (here the staging folder went
// along with the old tree): the old tree is put back whole and nothing of the attempt is left.
TEST_F(SimDataDownloaderTest, ARenameThatFailsDuringTheSwapIsUndoneAndLeavesTheOldDataWhole) {
    InstallOldData();
    const std::map<std::string, std::string> before = Snapshot(DataPath(""));
    SimDataInstaller::Locations locations = SimDataInstaller::Locations::Current();
    // Renaming the old tree takes this folder along, so the second rename finds nothing at the
    // staging path and fails at the same step every time.
    locations.Staging = DataPath("staging-inside-the-old-tree");
    ASSERT_TRUE(WriteZip(locations.Zip, {{"SimData/QuadAssembler.txt", "new assembler"}}));

    std::string error;
    EXPECT_FALSE(SimDataInstaller::Install(locations, 9, ZipLimits{}, error));
    EXPECT_NE(error.find("could not move the new data into place"), std::string::npos) << error;
    // Equal snapshots also show that the files unpacked into the staging folder inside the tree
    // are gone again.
    EXPECT_EQ(Snapshot(DataPath("")), before);
    EXPECT_EQ(InstalledVersion(), "1");
    EXPECT_EQ(BesideRoot(), (std::vector<std::string>{"SimData", "SimDataVersion.txt"}));
}

// A new check stops the download of the one before: the package it was fetching never replaces the data the
// new check went on with.
TEST_F(SimDataDownloaderTest, StartingAgainStopsARunningDownload) {
    InstallOldData();
    Publish("9", {{"QuadAssembler.txt", "downloaded"}});
    // Set by either callback of the first check: a check that has been replaced may report neither
    // success nor failure.
    bool firstFinished = false;
    Downloader->StartChecking([&] { firstFinished = true; }, [&] { firstFinished = true; });
    // Waits for the log line that marks the decision to download, so the second check starts when
    // the first is past its version request. The assertion below catches a wait that ran out after
    // 2000 rounds.
    for (int i = 0; i < 2000 && !Logs.Contains("; downloading"); ++i) {
        Frames(1);
        SleepMilliseconds(1);
    }
    ASSERT_TRUE(Logs.Contains("; downloading"));

    // The second check finds the server out of reach and goes on with the installed data.
    RefusingPort closed;
    ASSERT_TRUE(closed.Bound);
    PointAt(closed.Url(VERSION_PATH), closed.Url(PACKAGE_PATH));
    EXPECT_EQ(Check(), Outcome::SUCCESS);
    // 300 rounds with 2 ms each, about 0.6 s, give a download that was still running time to show
    // itself in the data, the version file or the log.
    for (int i = 0; i < 300; ++i) {
        Frames(1);
        SleepMilliseconds(2);
    }
    EXPECT_FALSE(firstFinished);
    EXPECT_EQ(ReadData("QuadAssembler.txt"), "old assembler");
    EXPECT_EQ(InstalledVersion(), "1");
    EXPECT_FALSE(Logs.Contains("installed version 9"));
    EXPECT_EQ(BesideRoot(), (std::vector<std::string>{"SimData", "SimDataVersion.txt"}));
}
