/*
 * Checks how a file object turns names into paths, keeps reads and seeks inside the file, and
 * writes to disk. Reads use a ten-byte file that the fixture puts in the data folder; writes are
 * judged by reading the result back without CFile. A refused read leaves the position alone,
 * whereas a refused seek ends up at the end of the file.
 */
#include "resource/file.h"
#include "resource/filemgr.h"
#include "support/errorboxrecorder.h"
#include "support/tempinstallroot.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

namespace {


class FileTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_root.WriteFile("data/ten.bin", "0123456789");
    }

    std::string ReadDisk(const std::string& relative) const
    {
        std::ifstream in(m_root.Path() / relative, std::ios::binary);
        std::stringstream all;
        all << in.rdbuf();
        return all.str();
    }

    ErrorBoxRecorder m_boxes;
    TempInstallRoot m_root;
};

} // namespace

TEST(FilePath, MakeDataPath)
{
    // A run of forward slashes shrinks to one while doubled backslashes stay. The data prefix is
    // added unless the name holds an absolute path, which also drops whatever stands before it.
    const std::pair<const char*, const char*> cases[] = {
        { "a//b", "data\\a/b" },
        { "a///b", "data\\a/b" },
        { "a\\\\b", "data\\a\\\\b" },
        { "C:\\x\\y", "C:\\x\\y" },
        { "texture\\/home/game\\captcha\\a.bmp", "/home/game\\captcha\\a.bmp" },
        { "/home/game//a.jpg", "/home/game/a.jpg" },
        { "texture/a.bmp", "data\\texture/a.bmp" },
        { "sprite\\A.spr", "data\\sprite\\A.spr" },
        { "", "data\\" },
    };
    for (const auto& [name, path] : cases) {
        EXPECT_EQ(CFile::MakeDataPath(name), path) << name;
    }
}

TEST_F(FileTest, ReadsStayInsideTheBlock)
{
    CFile file;
    ASSERT_TRUE(file.Open("ten.bin", CFile::kModeRead));
    EXPECT_EQ(file.GetName(), "data\\ten.bin");
    char buffer[16] = {};
    EXPECT_TRUE(file.Read(buffer, 4));
    // 4 + 7 = 11 passes the end at 10, so nothing is consumed and the remaining 6 bytes can still
    // be read.
    EXPECT_FALSE(file.Read(buffer, 7));
    EXPECT_EQ(file.GetPosition(), 4u);
    EXPECT_TRUE(file.Read(buffer, 6));
    EXPECT_EQ(std::string(buffer, 6), "456789");
    EXPECT_EQ(file.GetPosition(), 10u);

    EXPECT_TRUE(file.Seek(10, 0));
    // In 32 bits 10 + 0xFFFFFFFF wraps to 9, so a check on the plain sum would let this through.
    EXPECT_FALSE(file.Read(buffer, 0xFFFFFFFFu));
    EXPECT_EQ(file.Advance(0xFFFFFFFFu), nullptr);
    EXPECT_EQ(file.GetPosition(), 10u);

    EXPECT_TRUE(file.Seek(0, 2));
    EXPECT_EQ(file.GetPosition(), 10u);
    EXPECT_FALSE(file.Seek(11, 0));
    EXPECT_EQ(file.GetPosition(), 10u);
    EXPECT_TRUE(file.Seek(3, 0));
    EXPECT_FALSE(file.Seek(0xFFFFFFFFu, 1));
    // The failed seek started from 3, yet the position is now 10, the end.
    EXPECT_EQ(file.GetPosition(), 10u);

    EXPECT_TRUE(file.Seek(2, 0));
    const std::uint8_t* at = file.Advance(3);
    ASSERT_NE(at, nullptr);
    EXPECT_EQ(at[0], '2');
    EXPECT_EQ(file.GetPosition(), 5u);
    EXPECT_FALSE(file.Write("x", 1));

    EXPECT_TRUE(file.Close());
    EXPECT_FALSE(file.Read(buffer, 1));
    EXPECT_FALSE(file.Seek(0, 0));
    EXPECT_FALSE(file.Open("ten.bin", 2));
}

TEST_F(FileTest, WriteModeCreatesOrTruncatesAndReportsFailures)
{
    {
        CFile file;
        // Opening drops the ten digits; abc is written, then X replaces its first byte. The scope
        // closes the file before the disk is read.
        ASSERT_TRUE(file.Open("data\\ten.bin", CFile::kModeWrite));
        EXPECT_TRUE(file.Write("abc", 3));
        EXPECT_TRUE(file.Seek(0, 0));
        EXPECT_TRUE(file.Write("X", 1));
    }
    EXPECT_EQ(ReadDisk("data/ten.bin"), "Xbc");
    {
        CFile file;
        ASSERT_TRUE(file.Open("DATA\\new.txt", 0x0001));
        EXPECT_EQ(file.GetSize(), 0u);
    }
    EXPECT_EQ(ReadDisk("data/new.txt"), "");
    EXPECT_TRUE(m_boxes.Boxes().empty());

    CFile file;
    // The missing folder is not created, and each failure reports the name as it was passed.
    EXPECT_FALSE(file.Open("nofolder\\x.txt", CFile::kModeWrite));
    EXPECT_FALSE(file.Open("..\\outside.txt", CFile::kModeWrite));
    EXPECT_EQ(m_boxes.Boxes(), (std::vector<std::string> { "nofolder\\x.txt", "..\\outside.txt" }));
}
