#include "sampledataset.h"
#include "samplefiles.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace {

CSampleFiles BuildSet(int port)
{
    SSampleManifest manifest;
    manifest.port = port;
    CSampleFiles files;
    std::string error;
    EXPECT_TRUE(BuildSampleDataSet(manifest, files, error)) << error;
    return files;
}

// The names of the loose files whose bytes differ between two sets of the same names.
std::set<std::string> ChangedDiskFiles(const CSampleFiles& a, const CSampleFiles& b)
{
    std::set<std::string> changed;
    for (const auto& [path, bytes] : a.Disk()) {
        const auto other = b.Disk().find(path);
        if (other == b.Disk().end() || other->second != bytes) {
            changed.insert(path);
        }
    }
    return changed;
}

TEST(SampleDataSetBuild, SameSourcesGiveTheSameBytesAndThePortChangesOnlyTheConfiguration)
{
    const CSampleFiles first = BuildSet(6900);
    const CSampleFiles second = BuildSet(6900);
    const CSampleFiles otherPort = BuildSet(7000);

    EXPECT_TRUE(ChangedDiskFiles(first, second).empty());
    EXPECT_EQ(first.Archive(), second.Archive());
    EXPECT_EQ(first.BuildArchive(), second.BuildArchive());

    ASSERT_EQ(first.Disk().size(), otherPort.Disk().size());
    EXPECT_EQ(ChangedDiskFiles(first, otherPort),
        (std::set<std::string> { "data/clientinfo.xml", SSampleManifest::kFileName }));
    EXPECT_EQ(first.BuildArchive(), otherPort.BuildArchive());
}

TEST(SampleDataSetBuild, LooseFilesHaveAsciiNamesOnly)
{
    const CSampleFiles files = BuildSet(6900);
    for (const auto& [path, bytes] : files.Disk()) {
        for (const char c : path) {
            EXPECT_TRUE(c > 0x20 && c < 0x7F && c != '\\') << path;
        }
    }
}

// A name added twice, in the archive or on the disk, also in another case as the program's
// look-ups ignore it, is a conflict that names the file and both writers.
TEST(SampleDataSetBuild, AFileWithTwoWritersIsAConflictNamingBoth)
{
    CSampleFiles files;
    files.SetWriter("first");
    files.AddArchiveText("data\\texture\\Win_Mid.bmp", "a");
    files.AddDiskText("data/clientinfo.xml", "b");
    files.SetWriter("second");
    files.AddArchiveText("data\\texture\\win_left.bmp", "c");
    files.AddArchiveText("data\\texture\\win_mid.BMP", "d");
    files.AddDiskText("data/clientinfo.xml", "e");

    EXPECT_EQ(files.Conflicts(),
        (std::vector<std::string> { "data\\texture\\win_mid.BMP is written by first and again by second",
            "data/clientinfo.xml is written by first and again by second" }));
}

} // namespace
