/*
 * Checks which archives the extractor accepts, from single entry names up to whole zips on disk.
 * The extraction tests write a small zip into a temporary folder, extract it into a subfolder
 * named after the case, then compare the returned verdict with what is on disk. A refused archive
 * has to leave no top folder behind, even when some of its entries would be fine alone. Each
 * extraction test clears its folder before and after use.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/io/ZipExtractor.h"
#include "support/ZipWriter.h"

using namespace nimbrel;
using namespace nimbrel::testing;
namespace fs = std::filesystem;

namespace {

TEST(ZipExtractorTest, EntryNamesMustStayInsideTheTopFolder) {
    // A name passes when it starts with the top folder and a slash and each later part is an
    // ordinary name. The bare "SimData" fails for want of the slash, and "SimDataX/a.json" shows
    // that a matching prefix is not enough. Dot parts, empty parts, backslashes, a drive colon and
    // control characters are refused even below the right folder.
    const std::pair<const char*, bool> cases[] = {
        {"SimData/", true},
        {"SimData/a.json", true},
        {"SimData/PIDs (Mobile)/p.json", true},
        {"SimData/Parts/Frame/", true},
        {"SimData", false},
        {"Other/a.json", false},
        {"SimDataX/a.json", false},
        {"/SimData/a.json", false},
        {"../SimData/a.json", false},
        {"SimData/../a.json", false},
        {"SimData/./a.json", false},
        {"SimData//a.json", false},
        {"SimData/a\\..\\..\\b", false},
        {"SimData/C:/a", false},
        {"SimData/a\nb", false},
    };
    for (const auto& [name, safe] : cases)
        EXPECT_EQ(ZipExtractor::IsSafeEntryName(name, "SimData"), safe) << name;
}

// The limits hold before anything is written: a refused archive leaves the destination as it was.
TEST(ZipExtractorTest, LimitsAreCheckedBeforeAnythingIsWritten) {
    // The process id keeps test processes running at the same time out of each other's folders.
    const fs::path folder = fs::temp_directory_path() / ("nimbrel-zip-" + std::to_string(::getpid()));
    fs::remove_all(folder);
    fs::create_directories(folder);
    const std::string zip = (folder / "p.zip").string();
    ASSERT_TRUE(WriteZip(zip, {{"SimData/a.txt", std::string(3000, 'a')},
                               {"SimData/b.txt", std::string(3000, 'b')},
                               {"SimData/c.txt", "c"}}));
    struct Case {
        const char* name;
        ZipLimits limits;
        bool accepted;
    };
    ZipLimits few;
    few.MaxEntries = 2;
    // The three files unpack to 3000 + 3000 + 1 = 6001 bytes, over this limit of 5000, though each
    // one alone is under it.
    ZipLimits small;
    small.MaxTotalBytes = 5000;
    // A run of 3000 equal letters packs to far less than half its size, so it breaks a ratio of 2.
    // The checked minimum is lowered to 1000 bytes so that files this small are measured at all.
    ZipLimits squeezed;
    squeezed.MinRatioCheckedBytes = 1000;
    squeezed.MaxCompressionRatio = 2;
    const Case cases[] = {{"defaults", {}, true},
                          {"too many entries", few, false},
                          {"too large", small, false},
                          {"compressed too far", squeezed, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A separate destination per case keeps the files of the accepted one from being taken for
        // output of a refused one.
        const fs::path out = folder / c.name;
        std::string error;
        EXPECT_EQ(ZipExtractor::Extract(zip, "SimData", out.string(), c.limits, error), c.accepted) << error;
        EXPECT_EQ(fs::exists(out / "SimData"), c.accepted);
        if (c.accepted) {
            EXPECT_EQ(ReadBytes((out / "SimData/b.txt").string()), std::string(3000, 'b'));
        } else {
            EXPECT_FALSE(error.empty());
        }
    }
    fs::remove_all(folder);
}

// Before, an entry recording permission bits without any file type (as common zip writers write plain files)
// was refused as a special file, so a whole package packed that way was refused.
TEST(ZipExtractorTest, EntriesWithoutTypeBitsAreFilesOrFoldersByTheirNameAndOtherTypesAreRefused) {
    const fs::path folder = fs::temp_directory_path() / ("nimbrel-zip-modes-" + std::to_string(::getpid()));
    fs::remove_all(folder);
    fs::create_directories(folder);
    using Kind = ZipEntry::Kind;
    struct Case {
        const char* name;
        ZipEntry entry;
        bool accepted;
    };
    const Case cases[] = {
        {"permission bits only", {"SimData/a.txt", "text", Kind::FILE, 0644}, true},
        {"a folder by its name, permission bits only", {"SimData/folder/", "", Kind::FOLDER, 0755}, true},
        {"a regular file", {"SimData/a.txt", "text", Kind::FILE, S_IFREG | 0644}, true},
        {"a link", {"SimData/a.txt", "/etc/passwd", Kind::FILE, S_IFLNK | 0777}, false},
        {"a FIFO", {"SimData/a.txt", "fifo", Kind::FILE, S_IFIFO | 0644}, false},
        {"a device", {"SimData/a.txt", "device", Kind::FILE, S_IFCHR | 0644}, false},
        {"a socket", {"SimData/a.txt", "socket", Kind::FILE, S_IFSOCK | 0644}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string zip = (folder / "p.zip").string();
        // The plain second entry shows both outcomes: it is extracted after an accepted first
        // entry, and it must not appear when the first is refused.
        ASSERT_TRUE(WriteZip(zip, {c.entry, {"SimData/b.txt", "b"}}));
        const fs::path out = folder / c.name;
        std::string error;
        EXPECT_EQ(ZipExtractor::Extract(zip, "SimData", out.string(), {}, error), c.accepted) << error;
        if (c.accepted) {
            EXPECT_EQ(ReadBytes((out / "SimData/b.txt").string()), "b");
            // The entry with the trailing slash must become a directory and the others must not,
            // although the permission bits alone don't say which is which.
            EXPECT_EQ(fs::is_directory(out / c.entry.Name), c.entry.Type == Kind::FOLDER);
        } else {
            // Matching the message proves that the entry's type caused the refusal, not some other
            // error such as an unreadable zip.
            EXPECT_NE(error.find("is a link or a special file"), std::string::npos) << error;
            EXPECT_FALSE(fs::exists(out / "SimData"));
        }
    }
    fs::remove_all(folder);
}

}  // namespace
