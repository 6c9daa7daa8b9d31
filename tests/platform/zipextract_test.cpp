/*
 * Checks that a zip archive is unpacked below a target folder and nowhere else, and that its
 * limits hold. Each test builds an archive with ZipWriter, stores it as skin.zip in a temporary
 * install root and calls plat::ExtractZip on it. The result's counters are then compared with what
 * is really on disk, by reading single files back or by listing the whole tree.
 */
#include "platform/zipextract.h"

#include "support/tempinstallroot.h"
#include "support/zipwriter.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace {

namespace fs = std::filesystem;

class ZipExtractTest : public ::testing::Test {
protected:
    void SetUp() override { m_root.MakeFolder("out/Red"); }
    // Replaces skin.zip, so a test may call it before each extraction.
    void WriteZip(const ZipWriter& zip) const
    {
        const std::vector<std::uint8_t> bytes = zip.Build();
        m_root.WriteFile("skin.zip", std::string(bytes.begin(), bytes.end()));
    }
    std::string Read(const fs::path& relative) const
    {
        // A file that is missing reads as an empty string, so comparing with expected text also
        // proves that the file exists.
        std::ifstream in(m_root.Path() / relative, std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }
    // Every entry below the root, as relative names.
    std::vector<std::string> Tree() const
    {
        std::vector<std::string> names;
        for (const auto& entry : fs::recursive_directory_iterator(m_root.Path())) {
            names.push_back(entry.path().lexically_relative(m_root.Path()).generic_string());
        }
        // Directory iteration has no fixed order, and the tests compare with a literal list.
        std::sort(names.begin(), names.end());
        return names;
    }

    TempInstallRoot m_root;
};

} // namespace

TEST_F(ZipExtractTest, WritesFilesAndFoldersBelowTheTarget)
{
    WriteZip(ZipWriter().Add("a.txt", "alpha").Add("sub/b.txt", "beta").Add("sub\\c.txt", "gamma").Add("d/", ""));
    const plat::ZipExtractResult result = plat::ExtractZip("skin.zip", "out\\Red");
    EXPECT_TRUE(result.opened);
    // Four entries, but "d/" is a folder and counts neither as written nor as skipped.
    EXPECT_EQ(result.filesWritten, 3u);
    EXPECT_EQ(result.entriesSkipped, 0u);
    EXPECT_EQ(Read("out/Red/a.txt"), "alpha");
    EXPECT_EQ(Read("out/Red/sub/b.txt"), "beta");
    EXPECT_EQ(Read("out/Red/sub/c.txt"), "gamma");
    EXPECT_TRUE(fs::is_directory(m_root.Path() / "out/Red/d"));
}

TEST_F(ZipExtractTest, HostileEntriesWriteNothingOutsideAndNoLinks)
{
    // Ten entries, of which only the first ok.txt may be written. The octal numbers are Unix file
    // modes: 0120777 is a symbolic link and 020644 a character device.
    WriteZip(ZipWriter()
                 .Add("../x", "up")
                 .Add("/abs", "absolute")
                 .Add("a\\..\\..\\x", "up again")
                 .Add("C:x", "drive")
                 .Add("ctl\x01.txt", "control")
                 .Add("link", "/etc/passwd", 0120777)
                 .Add("dev", "", 020644)
                 .Add("enc.txt", "secret", 0100644, true)
                 .Add("ok.txt", "fine", 0100644)
                 .Add("ok.txt", "again"));
    const plat::ZipExtractResult result = plat::ExtractZip("skin.zip", "out\\Red");
    EXPECT_TRUE(result.opened);
    EXPECT_EQ(result.filesWritten, 1u);
    EXPECT_EQ(result.entriesSkipped, 9u);
    EXPECT_EQ(Read("out/Red/ok.txt"), "fine"); // nothing is overwritten
    // Listing the whole root also catches a file that landed beside the target or above it.
    EXPECT_EQ(Tree(), (std::vector<std::string> { "out", "out/Red", "out/Red/ok.txt", "skin.zip" }));
}

TEST_F(ZipExtractTest, CapsAndBrokenArchives)
{
    WriteZip(ZipWriter().Add("small.txt", "1234").Add("big.txt", std::string(20, 'x')).Add("late.txt", "z"));
    // At most 10 entries and 8 bytes. The first file takes 4, and the next 20 would pass the cap.
    // late.txt would still fit with its single byte but is not written either, so extraction ends
    // at the cap.
    const plat::ZipExtractResult capped = plat::ExtractZip("skin.zip", "out\\Red", { 10, 8 });
    EXPECT_TRUE(capped.sizeCapHit);
    EXPECT_EQ(Tree(), (std::vector<std::string> { "out", "out/Red", "out/Red/small.txt", "skin.zip" }));

    EXPECT_FALSE(plat::ExtractZip("skin.zip", "out\\Red", { 2, 1000 }).opened); // too many entries
    m_root.WriteFile("skin.zip", "PK\x03\x04 not really");
    EXPECT_FALSE(plat::ExtractZip("skin.zip", "out\\Red").opened);
    EXPECT_FALSE(plat::ExtractZip("missing.zip", "out\\Red").opened);
    EXPECT_FALSE(plat::ExtractZip("skin.zip", "..\\elsewhere").opened);
}
