/*
 * Checks where a requested file comes from when archives and a loose folder tree may both hold it.
 * Archives are searched from the last one added back to the first, then the disk, unless
 * folder-first reading is on or the caller asks for the disk alone. The archive list and the
 * folder-first setting are static and would outlast a test, so the fixture resets both in
 * TearDown. Further tests cover names that climb out of the root, a file above the block limit and
 * reads from two threads.
 */
#include "resource/file.h"
#include "resource/filemgr.h"
#include "resource/hpak.h"
#include "support/archivewriter.h"
#include "support/bytestext.h"
#include "support/membufferfile.h"
#include "support/tempinstallroot.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <thread>

#include <sys/resource.h>

namespace {

// Joins 3000 numbers of up to three digits, starting 0, 919, 838, so each call gives the same long
// text to pack and to compare with.
std::string DigitsText()
{
    std::string s;
    for (int i = 0; i < 3000; ++i) {
        s += std::to_string(i * 7919 % 1000);
    }
    return s;
}

class FileMgrTest : public ::testing::Test {
protected:
    void TearDown() override
    {
        CFileMgr::RemoveArchives();
        CFileMgr::SetReadFolderFirst(false);
    }

    // The whole file as CFile reads it with the data-folder flag, or nullopt.
    static std::optional<std::string> ReadData(std::string_view name, bool diskOnly = false)
    {
        CFile file;
        // nullopt keeps a refused open apart from a file that opened with no bytes, which the
        // empty.txt cases depend on.
        if (!file.Open(name, CFile::kModeRead, true, diskOnly)) {
            return std::nullopt;
        }
        std::string out(file.GetSize(), '\0');
        EXPECT_TRUE(file.Read(out.data(), file.GetSize()));
        return out;
    }

    TempInstallRoot m_root;
};

} // namespace

TEST_F(FileMgrTest, NewestArchiveFirstThenOlderThenDisk)
{
    ArchiveWriter data(0x200);
    data.Add("data\\both.txt", "from data", 1);
    data.Add("data\\onlydata.txt", "only data", 3);
    data.Add("data\\damagedlater.txt", DigitsText(), 1);
    data.Add("data\\ondisk.txt", "archived", 0);
    // A plain entry is copied from its stored bytes; its packed size says nothing about it.
    data.Add("data\\smallpacked.txt", "stored whole", 0).packedSize = 2;
    ArchiveWriter event(0x103);
    event.Add("data\\both.txt", "from event", 1);
    event.Add("data\\onlyevent.gat", "only event", 1);
    // The same text sits undamaged in data.vxa, so a correct read means the damaged newer entry
    // was passed over for the older one.
    event.Add("data\\damagedlater.txt", DigitsText(), 1).damage = true;
    event.Add("data\\empty.txt", "", 0);
    m_root.WriteFile("data.vxa", AsText(data.Build()));
    m_root.WriteFile("event.vxa", AsText(event.Build()));
    m_root.WriteFile("data/ondisk.txt", "loose");
    m_root.WriteFile("data/onlydisk.txt", "loose only");
    m_root.WriteFile("data/empty.txt", "");

    EXPECT_TRUE(CFileMgr::AddArchive("data.vxa"));
    EXPECT_FALSE(CFileMgr::AddArchive("missing.vxa"));
    EXPECT_TRUE(CFileMgr::AddArchive("event.vxa"));

    const std::pair<const char*, std::optional<std::string>> cases[] = {
        { "both.txt", "from event" },
        { "BOTH.TXT", "from event" },
        { "onlydata.txt", "only data" },
        { "onlyevent.gat", "only event" },
        { "damagedlater.txt", DigitsText() },
        { "ondisk.txt", "archived" },
        { "smallpacked.txt", "stored whole" },
        { "onlydisk.txt", "loose only" },
        { "empty.txt", "" },
        { "nowhere.txt", std::nullopt },
    };
    for (const auto& [name, expected] : cases) {
        EXPECT_EQ(ReadData(name), expected) << name;
    }
    EXPECT_EQ(ReadData("ondisk.txt", true), "loose");
    EXPECT_EQ(ReadData("onlydata.txt", true), std::nullopt);
    // A loose file with no bytes counts as unreadable, so the empty text in the table above came
    // from the archive.
    EXPECT_EQ(ReadData("empty.txt", true), std::nullopt);

    CFileMgr::SetReadFolderFirst(true);
    EXPECT_EQ(ReadData("ondisk.txt"), "loose");
    // There is no loose both.txt, so folder-first reading still falls back to the archives.
    EXPECT_EQ(ReadData("both.txt"), "from event");

    EXPECT_TRUE(CFile::IsFileExist("onlyevent.gat", false));
    EXPECT_FALSE(CFile::IsFileExist("onlyevent.gat", true));
    // Wildcards work on the disk: onlydisk.txt is the match, since onlydata.txt exists just in an
    // archive.
    EXPECT_TRUE(CFile::IsFileExist("only*.txt", true));
    EXPECT_FALSE(CFile::IsFileExist("nowhere.txt", false));
}

TEST_F(FileMgrTest, BlocksEndInZeroBytesAndNamesOutsideTheDataFolderWork)
{
    ArchiveWriter data(0x200);
    data.Add("SaveData\\inpak.lua", "x", 0);
    CFileMgr::AddArchive(std::make_unique<MemBufferFile>(data.Build()));
    m_root.WriteFile("SaveData/OptionInfo.lua", "abc");

    std::uint32_t size = 0;
    std::uint8_t* block = CFileMgr::LoadFile("savedata\\optioninfo.lua", size, true);
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(size, 3u);
    // The eight bytes after the content belong to the block and are zero, though size counts just
    // the 3 real ones.
    for (int i = 0; i < 8; ++i) {
        EXPECT_EQ(block[3 + i], 0);
    }
    CFileMgr::FreeFile(block);

    CFile file;
    EXPECT_TRUE(file.Open("SaveData\\inpak.lua", CFile::kModeRead, false, false));
    EXPECT_FALSE(file.Open("SaveData\\inpak.lua", CFile::kModeRead, false, true));
    EXPECT_FALSE(file.Open("data\\..\\..\\etc\\passwd", CFile::kModeRead, false, true));
    EXPECT_FALSE(file.Open("SaveData", CFile::kModeRead, false, true));
}

TEST_F(FileMgrTest, DiskNamesResolveInsideTheRootWhateverTheirCaseAndCodePage)
{
    m_root.WriteFile("licence.txt", "licence");
    m_root.WriteFile(u8"data/유저인터페이스/Basic.BMP", "bitmap");
    // The data folder is put in front first, so one step up lands in the root and is allowed,
    // while two steps leave it and fail.
    EXPECT_EQ(ReadData("..\\licence.txt"), "licence");
    EXPECT_EQ(ReadData("..\\..\\etc\\passwd"), std::nullopt);
    EXPECT_EQ(ReadData("C:\\Windows\\win.ini"), std::nullopt);
    EXPECT_EQ(ReadData("유저인터페이스\\basic.bmp"), "bitmap");
    EXPECT_EQ(ReadData("유저인터페이스"), std::nullopt);
}

TEST_F(FileMgrTest, AFileAboveTheBlockLimitIsRefusedByItsSizeUnread)
{
    // Sparse: the file claims its size without holding the bytes, so only a reader that
    // allocates and reads it first would make the process grow by a gigabyte.
    m_root.WriteFile("data/huge.gnd");
    // One byte over: the limit is 1073741824, and the note checked below gives 1073741825.
    std::filesystem::resize_file(m_root.Path() / "data/huge.gnd", CHPak::kMaxBlockBytes + 1);
    // ru_maxrss is a high-water mark, in kilobytes on Linux, so even a block freed again before
    // the second reading would show. The check leaves 64 MB for other growth.
    const auto peakResidentKb = [] {
        rusage usage {};
        getrusage(RUSAGE_SELF, &usage);
        return usage.ru_maxrss;
    };
    const long peakBefore = peakResidentKb();
    testing::internal::CaptureStderr();
    std::uint32_t size = 0;
    EXPECT_EQ(CFileMgr::LoadFile("data\\huge.gnd", size, false), nullptr);
    EXPECT_EQ(ReadData("huge.gnd", true), std::nullopt);
    const std::string notes = testing::internal::GetCapturedStderr();
    EXPECT_EQ(size, 0u);
    EXPECT_LT(peakResidentKb() - peakBefore, 64 * 1024) << "the file was allocated or read";
    EXPECT_NE(notes.find("quenmark: the file data\\huge.gnd is 1073741825 bytes"), std::string::npos) << notes;
}

TEST_F(FileMgrTest, TwoThreadsReadOneArchiveAtOnce)
{
    ArchiveWriter data(0x200);
    for (int i = 0; i < 20; ++i) {
        // Each entry has its own letter and length, 5000 to 5019, so bytes mixed up between the
        // threads would show as wrong text.
        data.Add("data\\" + std::to_string(i), std::string(5000 + i, static_cast<char>('a' + i)), i % 2 ? 3 : 1);
    }
    CFileMgr::AddArchive(std::make_unique<MemBufferFile>(data.Build()));
    auto reader = [](int first, int* failures) {
        for (int round = 0; round < 50; ++round) {
            for (int i = first; i < 20; i += 2) {
                const auto text = ReadData(std::to_string(i));
                if (text != std::string(5000 + i, static_cast<char>('a' + i))) {
                    ++*failures;
                }
            }
        }
    };
    // One counter per thread, so neither needs a lock; they are summed after the join. This thread
    // reads the even entries, the other the odd ones.
    int failures[2] = { 0, 0 };
    std::thread other(reader, 1, &failures[1]);
    reader(0, &failures[0]);
    other.join();
    EXPECT_EQ(failures[0] + failures[1], 0);
}
