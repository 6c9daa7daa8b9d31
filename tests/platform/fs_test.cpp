/*
 * These tests check that Windows-style names, with backslashes, any letter case and code-page
 * bytes, reach the right entries below a temporary install root, and that names leading outside it
 * are refused. The fixture fills a new root before each test. The tests then act through the
 * platform functions and often confirm the outcome on the disk with std::filesystem, which does no
 * case folding of its own. The install root and the ANSI code page are global settings, so small
 * scope objects set them and put them back; the code page in force decides how a name is split and
 * how a new one is spelled.
 */
#include "nlib/sourcecharset.h"
#include "platform/codepage.h"
#include "platform/fs.h"
#include "support/tempinstallroot.h"

#include <algorithm>
#include <atomic>
#include <gtest/gtest.h>
#include <string>
#include <sys/stat.h>
#include <thread>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Sets the install's ANSI code page for one scope.
class ScopedAnsiCodePage {
public:
    // The old code page is read in the initializer list, before the body replaces it. Swapping the
    // two would make the destructor restore the new value.
    explicit ScopedAnsiCodePage(int codePage)
        : m_previous(plat::AnsiCodePage())
    {
        plat::SetAnsiCodePage(codePage);
    }
    ~ScopedAnsiCodePage() { plat::SetAnsiCodePage(m_previous); }
    // A copy would restore the code page a second time when it is destroyed.
    ScopedAnsiCodePage(const ScopedAnsiCodePage&) = delete;
    ScopedAnsiCodePage& operator=(const ScopedAnsiCodePage&) = delete;

private:
    int m_previous;
};

// This is only a view: the text must outlive the span. The callers pass literals.
std::span<const std::uint8_t> Bytes(std::string_view text)
{
    return { reinterpret_cast<const std::uint8_t*>(text.data()), text.size() };
}

// A missing file becomes a marker text, so it cannot be confused with an empty file, which gives
// an empty string.
std::string Text(const std::optional<std::vector<std::uint8_t>>& bytes)
{
    return bytes ? std::string(bytes->begin(), bytes->end()) : std::string("<none>");
}

// The same marker for mapped bytes, so that reading and mapping can be held against one expected
// text.
std::string Text(const std::optional<plat::SharedBytes>& bytes)
{
    return bytes ? std::string(bytes->Span().begin(), bytes->Span().end()) : std::string("<none>");
}

// Keeps the order of the entries, because the order of a listing is part of what the tests check.
std::vector<std::string> Names(const std::vector<plat::FolderEntry>& entries)
{
    std::vector<std::string> names;
    for (const plat::FolderEntry& entry : entries) {
        names.push_back(entry.name);
    }
    return names;
}

// Reads the real spelling from the disk, bypassing the functions under test. The iteration order
// is unspecified, so the names are sorted, by bytes: upper case comes before lower case.
std::vector<std::string> DiskNames(const fs::path& folder)
{
    std::vector<std::string> names;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder)) {
        names.push_back(entry.path().filename().native());
    }
    std::sort(names.begin(), names.end());
    return names;
}

class FsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_root.WriteFile("data/texture/A.bmp", "A");
        m_root.WriteFile(u8"data/유저인터페이스/basic_interface/Btn.bmp", "button");
        // In code page 949 this letter is the bytes 81 41. The second byte equals an ASCII "A", so
        // lower-casing byte by byte turns the pair into 81 61.
        m_root.WriteFile(u8"data/갂.txt", "trail");
        m_root.MakeFolder("data/texture/sub");
        // Unpacked by a tool that kept the CP949 bytes: not UTF-8 on the disk.
        m_root.WriteFile(std::string("raw/\xC0\xAF"
                                     "Ab.txt"),
            "raw");
    }

    // Takes the exact spelling on the disk, as nothing here ignores case.
    fs::path Disk(const fs::path& relative) const { return m_root.Path() / relative; }

    TempInstallRoot m_root;
};

TEST_F(FsTest, ResolvesNamesForReading)
{
    struct Case {
        std::string name;
        std::optional<fs::path> disk; // nullopt: not found or refused
    };
    const std::string rootName = plat::InstallRootName();
    // The names that must resolve vary in case, slashes, dots and code-page bytes. The refused
    // ones climb above the root, carry a drive or a foreign absolute path, go on past a file, or
    // hold a zero byte. That last string needs its explicit length of 20: 18 characters of path,
    // the zero and the "x".
    const std::vector<Case> cases = {
        { "data\\texture\\A.bmp", "data/texture/A.bmp" },
        { "DATA\\Texture\\a.BMP", "data/texture/A.bmp" },
        { "data/texture//a.bmp", "data/texture/A.bmp" },
        { "data\\\\texture\\\\A.bmp\\", "data/texture/A.bmp" },
        { "data\\유저인터페이스\\Basic_Interface\\btn.bmp", u8"data/유저인터페이스/basic_interface/Btn.bmp" },
        // The resource manager lower-cases every byte, second bytes of Korean letters too.
        { "data\\\x81"
          "a.txt",
            u8"data/갂.txt" },
        { "RAW\\\xC0\xAF"
          "aB.TXT",
            std::string("raw/\xC0\xAF"
                        "Ab.txt") },
        { "data\\.\\sprite\\..\\texture\\a.bmp", "data/texture/A.bmp" },
        { "data\\texture\\sub", "data/texture/sub" },
        { "", "" },
        { rootName + "\\data\\texture\\a.bmp", "data/texture/A.bmp" },
        { rootName + "/data/../data/texture/A.bmp", "data/texture/A.bmp" },
        { "data\\texture\\missing.bmp", std::nullopt },
        { "data\\texture\\A.bmp\\more", std::nullopt },
        { "data\\..\\..\\etc\\passwd", std::nullopt },
        { "..\\" + m_root.Path().filename().native() + "\\data\\texture\\A.bmp", std::nullopt },
        { rootName + "\\..\\x", std::nullopt },
        { "/etc/passwd", std::nullopt },
        { "C:\\data\\texture\\A.bmp", std::nullopt },
        { "c:data\\texture\\A.bmp", std::nullopt },
        { "\\data\\texture\\A.bmp", std::nullopt },
        { "\\\\server\\share\\A.bmp", std::nullopt },
        { std::string("data\\texture\\A.bmp\0x", 20), std::nullopt },
    };
    // Names of existing entries must be found under either code page, including the Korean ones
    // while the ANSI code page is a western one.
    for (const int codePage : { 1252, 949 }) {
        ScopedAnsiCodePage ansi(codePage);
        for (const Case& c : cases) {
            const std::optional<fs::path> resolved = plat::ResolvePath(c.name, plat::PathUse::Read);
            std::optional<fs::path> expected;
            if (c.disk) {
                // An empty expected path stands for the root itself. Joining an empty path to the
                // root would add a trailing separator, and the two paths would no longer compare
                // equal.
                expected = c.disk->empty() ? m_root.Path() : Disk(*c.disk);
            }
            EXPECT_EQ(resolved, expected) << "name " << c.name << ", ANSI code page " << codePage;
        }
    }
}

// The resource manager lower-cases the names it is given, the working folder formatted into a
// picture's name too: the root is matched without regard to ASCII case, and only the root.
TEST_F(FsTest, AnAbsoluteNameMatchesTheRootWhateverItsCase)
{
    m_root.WriteFile("Game Folder/Captcha/Pic.bmp", "pic");
    const fs::path root = m_root.Path() / "Game Folder";
    // Moves the root to a folder with capitals in its name, so that lower-casing the root name
    // really changes it.
    ASSERT_TRUE(plat::SetInstallRoot(root));
    std::string lowered = plat::InstallRootName();
    // Lowers ASCII letters only, byte by byte and independent of the locale; other bytes pass
    // unchanged.
    std::transform(lowered.begin(), lowered.end(), lowered.begin(),
        [](char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; });
    EXPECT_EQ(plat::ResolvePath(lowered + "\\captcha\\pic.bmp", plat::PathUse::Read), root / "Captcha" / "Pic.bmp");
    EXPECT_EQ(plat::ReadWholeFile(lowered + "\\captcha\\pic.bmp"), (std::vector<std::uint8_t> { 'p', 'i', 'c' }));
    EXPECT_FALSE(plat::ResolvePath(lowered + "\\..\\x", plat::PathUse::Read)) << "still nothing above the root";
    // The added "x" makes a longer folder name that merely begins like the root. The match has to
    // end at a separator.
    EXPECT_FALSE(plat::ResolvePath(lowered + "x\\captcha\\pic.bmp", plat::PathUse::Read)) << "another folder";
}

TEST_F(FsTest, DriveAndEscapingNamesAreRefusedForWriting)
{
    // Each name is tried three ways, since resolving, writing and creating folders must all refuse
    // it.
    for (const std::string name : { "C:\\evil.txt", "..\\evil.txt", "data\\..\\..\\evil.txt", "/tmp/evil.txt" }) {
        EXPECT_FALSE(plat::ResolvePath(name, plat::PathUse::Write)) << name;
        EXPECT_FALSE(plat::WriteWholeFile(name, Bytes("x"))) << name;
        EXPECT_FALSE(plat::CreateFolderPath(name)) << name;
    }
    // Both names that climb with ".." would put their file here, directly beside the root.
    EXPECT_FALSE(fs::exists(m_root.Path().parent_path() / "evil.txt"));
}

TEST_F(FsTest, SplitsAfterDoubleByteCharactersOfTheAnsiCodePage)
{
    // In code page 932 the second byte of "表" (95 5C) is a backslash.
    ScopedAnsiCodePage ansi(932);
    m_root.WriteFile(u8"表/a.txt", "hyou");
    // The name starts with the bytes 95 5C 5C. The first 5C completes the character and only the
    // second separates, so splitting at every backslash would look for the wrong folder.
    EXPECT_EQ(Text(plat::ReadWholeFile("\x95\x5C\\A.TXT")), "hyou");
    // The same character now appears as the folder and as the new file's name, and it must come
    // out whole in both.
    ASSERT_TRUE(plat::WriteWholeFile("\x95\x5C\\\x95\x5C.txt", Bytes("new")));
    EXPECT_TRUE(fs::is_regular_file(Disk(u8"表/表.txt")));
}

TEST_F(FsTest, ReadsOnlyRegularFiles)
{
    // Opening a FIFO for reading normally waits for a writer, and none ever comes here. A read
    // that did not refuse it would hang the test.
    ASSERT_EQ(mkfifo(Disk("data/pipe").c_str(), 0600), 0);
    m_root.WriteFile("empty.txt");
    // Read or mapped, the same names give the same bytes; a FIFO is refused at once.
    const std::pair<const char*, const char*> cases[] = {
        { "DATA\\TEXTURE\\a.bmp", "A" },
        { "data\\texture\\sub", "<none>" },
        { "data\\pipe", "<none>" },
        { "data\\missing", "<none>" },
        { "EMPTY.txt", "" },
    };
    for (const auto& [name, expected] : cases) {
        SCOPED_TRACE(name);
        EXPECT_EQ(Text(plat::ReadWholeFile(name)), expected);
        // The empty file must give a value without bytes here too, although mmap itself fails for
        // a length of zero.
        EXPECT_EQ(Text(plat::MapWholeFile(name)), expected);
    }
    EXPECT_TRUE(plat::IsRegularFile("data\\texture\\a.bmp"));
    EXPECT_FALSE(plat::IsRegularFile("data\\pipe"));
    EXPECT_FALSE(plat::IsRegularFile("data\\texture"));
    EXPECT_TRUE(plat::IsFolder("Data\\Texture"));
    EXPECT_FALSE(plat::IsFolder("data\\texture\\a.bmp"));
}

TEST_F(FsTest, MappedBytesOutliveTheFileName)
{
    // At 70000 bytes the file covers many memory pages, so the check of the last byte reaches far
    // beyond the first one.
    m_root.WriteFile("data/font.eot", std::string(70000, 'f'));
    std::optional<plat::SharedBytes> bytes = plat::MapWholeFile("data\\font.eot");
    ASSERT_TRUE(bytes.has_value());
    // The copy shares the bytes. Once the original is reset and the file deleted, this copy alone
    // must keep them readable.
    const plat::SharedBytes share = *bytes;
    bytes.reset();
    ASSERT_TRUE(plat::DeleteFile("data\\font.eot"));
    EXPECT_EQ(share.size, 70000u);
    EXPECT_EQ(share.data[69999], 'f');
}

TEST_F(FsTest, WritesReuseFoldersWhateverTheirCase)
{
    // The folder gets its lower-case spelling here; the writes below name it differently and must
    // not create a second one beside it.
    ASSERT_TRUE(plat::CreateFolderPath("savedata"));
    ASSERT_TRUE(plat::WriteWholeFile("SaveData\\OptionInfo.lua", Bytes("options")));
    ASSERT_TRUE(plat::WriteWholeFile("savedata\\MiniPartyInfo.lua", Bytes("party")));
    EXPECT_EQ(Text(plat::ReadWholeFile("savedata\\optioninfo.lua")), "options");
    EXPECT_EQ(Text(plat::ReadWholeFile("SAVEDATA\\miniPartyInfo.LUA")), "party");
    // Counts the folders on the disk itself: "SaveData" and "savedata" could both exist on a
    // case-sensitive file system.
    EXPECT_EQ(DiskNames(m_root.Path()), (std::vector<std::string> { "data", "raw", "savedata" }));

    // An existing file is overwritten under its own spelling; missing folders take the
    // spelling of the name.
    ASSERT_TRUE(plat::WriteWholeFile("SAVEDATA\\optioninfo.lua", Bytes("changed")));
    ASSERT_TRUE(plat::WriteWholeFile("SaveData\\Replay\\Day1\\a.rpl", Bytes("replay")));
    // The folder "Replay" exists by now, so it is reused under that spelling and only "Day2" is
    // new.
    EXPECT_TRUE(plat::CreateFolderPath("SAVEDATA\\replay\\Day2"));
    EXPECT_EQ(
        DiskNames(Disk("savedata")), (std::vector<std::string> { "MiniPartyInfo.lua", "OptionInfo.lua", "Replay" }));
    EXPECT_EQ(DiskNames(Disk("savedata/Replay")), (std::vector<std::string> { "Day1", "Day2" }));
    EXPECT_EQ(Text(plat::ReadWholeFile("savedata\\OptionInfo.lua")), "changed");
    // Resolving for writing succeeds even where the folder and the file are missing. The existing
    // part takes its spelling from the disk, the rest from the name.
    EXPECT_EQ(plat::ResolvePath("savedata\\new\\x.txt", plat::PathUse::Write), Disk("savedata/new/x.txt"));

    // A new name is spelled from the ANSI code page, as a Windows install in that code
    // page would spell it; either way it reads back under the same name.
    {
        ScopedAnsiCodePage korean(949);
        ASSERT_TRUE(plat::WriteWholeFile("SaveData\\캐릭터.txt", Bytes("k")));
        EXPECT_TRUE(fs::is_regular_file(Disk(u8"savedata/캐릭터.txt")));
    }
    {
        ScopedAnsiCodePage western(1252);
        // The six bytes of the three Korean letters are taken as six western characters, and each
        // of those needs two bytes in UTF-8.
        ASSERT_TRUE(plat::WriteWholeFile("SaveData\\캐릭터2.txt", Bytes("k2")));
        // "Ä³¸¯ÅÍ2.txt": the CP949 bytes read as CP1252, in UTF-8.
        EXPECT_TRUE(fs::is_regular_file(Disk("savedata/\xC3\x84\xC2\xB3\xC2\xB8\xC2\xAF\xC3\x85\xC3\x8D"
                                             "2.txt")));
        // Reading back ignores the case of the extension although the stem was spelled through the
        // western code page.
        EXPECT_EQ(Text(plat::ReadWholeFile("savedata\\캐릭터2.TXT")), "k2");
    }

    // Folders are not files: no write over one, no folder over a file.
    EXPECT_FALSE(plat::WriteWholeFile("savedata\\replay", Bytes("x")));
    EXPECT_FALSE(plat::CreateFolderPath("savedata\\OptionInfo.lua"));
    // The refused write must have left the folder and its contents in place.
    EXPECT_TRUE(plat::IsFolder("savedata\\replay\\day1"));
}

TEST_F(FsTest, ListsMatchesSortedIgnoringCase)
{
    // The names mix upper and lower case, a name without a dot and a Korean one, so that both the
    // sorting and the patterns have something to get wrong.
    for (const fs::path name : { u8"b.txt", u8"A.txt", u8"c", u8"D.TXT", u8"a2.txt", u8"가.txt" }) {
        m_root.WriteFile("list" / name, "12345");
    }
    m_root.MakeFolder("list/Sub");
    struct Case {
        std::string pattern;
        std::vector<std::string> names;
    };
    // As on Windows, "*.*" also matches names without a dot, and "c.*" matches plain "c". A "?"
    // takes one whole character, so it matches the double-byte letter. Wildcards work in the last
    // part only, which leaves "l*\*.txt" empty. "A.txt" precedes "a2.txt" because the dot sorts
    // before the digit.
    const std::vector<Case> cases = {
        { "list\\*.txt", { "A.txt", "a2.txt", "b.txt", "D.TXT", "가.txt" } },
        { "LIST/*.*", { "A.txt", "a2.txt", "b.txt", "c", "D.TXT", "Sub", "가.txt" } },
        { "list\\*", { "A.txt", "a2.txt", "b.txt", "c", "D.TXT", "Sub", "가.txt" } },
        { "list\\?.TXT", { "A.txt", "b.txt", "D.TXT", "가.txt" } },
        { "list\\a*", { "A.txt", "a2.txt" } },
        { "list\\c.*", { "c" } },
        { "list\\a.TXT", { "A.txt" } },
        { "list\\가.*", { "가.txt" } },
        { "list\\*.bmp", {} },
        { "l*\\*.txt", {} },
        { "missing\\*.*", {} },
        { "..\\*.*", {} },
    };
    for (const int codePage : { 1252, 949 }) {
        ScopedAnsiCodePage ansi(codePage);
        for (const Case& c : cases) {
            EXPECT_EQ(Names(plat::ListFolder(c.pattern)), c.names) << c.pattern << ", ANSI code page " << codePage;
        }
    }
    const std::vector<plat::FolderEntry> entries = plat::ListFolder("list\\*.*");
    // Six files and the folder "Sub".
    ASSERT_EQ(entries.size(), 7u);
    EXPECT_FALSE(entries[0].isFolder);
    EXPECT_EQ(entries[0].sizeBytes, 5u);
    // A lower bound in seconds is enough to catch a time that was left at zero or counted from a
    // later epoch.
    EXPECT_GT(entries[0].modifiedUnix, 1'600'000'000);
    // In the sorted list, index 5 is "Sub", after the five ASCII file names and before the Korean
    // one.
    EXPECT_TRUE(entries[5].isFolder);
}

TEST_F(FsTest, DeletesTreesWithoutFollowingLinks)
{
    m_root.WriteFile("keep/precious.txt", "keep");
    m_root.WriteFile("victim/a.txt", "a");
    m_root.WriteFile("victim/deep/deeper/b.txt", "b");
    // The links sit inside the tree to be deleted and point out of it. Following one would remove
    // the file in "keep".
    fs::create_directory_symlink(Disk("keep"), Disk("victim/deep/folderlink"));
    fs::create_symlink(Disk("keep/precious.txt"), Disk("victim/filelink"));
    fs::create_directory_symlink(Disk("keep"), Disk("keeplink"));

    EXPECT_TRUE(plat::IsFolder("VICTIM\\Deep\\FolderLink")); // primes the listings
    EXPECT_FALSE(plat::DeleteFolderTree("keep\\precious.txt"));
    // An empty name and "data\.." both lead to the root itself, which must never be deleted.
    EXPECT_FALSE(plat::DeleteFolderTree(""));
    EXPECT_FALSE(plat::DeleteFolderTree("data\\.."));
    EXPECT_FALSE(plat::DeleteFolderTree("missing"));
    ASSERT_TRUE(plat::DeleteFolderTree("VICTIM"));
    EXPECT_FALSE(fs::exists(Disk("victim")));
    // The folder was looked up before the deletion, so a listing remembered from then would still
    // show it.
    EXPECT_FALSE(plat::IsFolder("victim"));
    EXPECT_FALSE(plat::IsFolder("victim\\deep"));
    EXPECT_EQ(Text(plat::ReadWholeFile("keep\\precious.txt")), "keep");

    // A link named as the folder goes, the folder it points to stays.
    ASSERT_TRUE(plat::DeleteFolderTree("KeepLink"));
    // Asks about the link itself; a plain exists would follow it and answer for the target.
    EXPECT_FALSE(fs::exists(fs::symlink_status(Disk("keeplink"))));
    EXPECT_TRUE(fs::is_regular_file(Disk("keep/precious.txt")));
}

TEST_F(FsTest, DeletesAndRenamesFiles)
{
    m_root.WriteFile("files/one.txt", "1");
    m_root.WriteFile("files/two.txt", "2");
    // DeleteFile refuses folders; those go through DeleteFolderTree.
    EXPECT_FALSE(plat::DeleteFile("files"));
    EXPECT_TRUE(plat::IsRegularFile("FILES\\ONE.TXT"));
    ASSERT_TRUE(plat::DeleteFile("FILES\\ONE.TXT"));
    EXPECT_FALSE(plat::IsRegularFile("files\\one.txt"));
    EXPECT_FALSE(plat::DeleteFile("files\\one.txt"));

    // The old name is found whatever its case. The folder of the new name is matched to the
    // existing one, while the last part is taken as spelled.
    EXPECT_TRUE(plat::RenamePath("files\\TWO.txt", "Files\\Three.txt"));
    EXPECT_EQ(DiskNames(Disk("files")), (std::vector<std::string> { "Three.txt" }));
    m_root.WriteFile("files/four.txt", "4");
    EXPECT_FALSE(plat::RenamePath("files\\four.txt", "files\\THREE.TXT")); // the target exists
    EXPECT_FALSE(plat::RenamePath("files\\four.txt", "files\\new\\four.txt")); // no such folder
    EXPECT_FALSE(plat::RenamePath("files\\missing.txt", "files\\five.txt"));
    EXPECT_FALSE(plat::RenamePath("files\\four.txt", "..\\four.txt"));
    // Ignoring case, the target already exists, but it is the source itself, so this must not be
    // refused like "THREE.TXT" above.
    EXPECT_TRUE(plat::RenamePath("files\\four.txt", "files\\FOUR.txt")); // only the case changes
    EXPECT_EQ(DiskNames(Disk("files")), (std::vector<std::string> { "FOUR.txt", "Three.txt" }));
    EXPECT_TRUE(plat::RenamePath("FILES", "moved"));
    // After the folder has moved, its files must be found under the new name, and the next check
    // rejects the old one.
    EXPECT_EQ(Text(plat::ReadWholeFile("moved\\three.txt")), "2");
    EXPECT_FALSE(plat::IsFolder("files"));
}

TEST_F(FsTest, ListingCacheSeesChangesMadeByOthers)
{
    m_root.WriteFile("cache/old.txt", "old");
    // The miss is intentional: it makes the folder's listing known before the other program adds
    // the file.
    EXPECT_FALSE(plat::IsRegularFile("cache\\NEW.TXT"));
    EXPECT_EQ(plat::ListFolder("cache\\*.*").size(), 1u);

    // Another program adds a file; the folder's times change with it. The explicit step
    // keeps the test exact on file systems with coarse timestamps.
    const fs::file_time_type before = fs::last_write_time(Disk("cache"));
    m_root.WriteFile("cache/new.txt", "new");
    // Moves the folder's time two seconds past the one seen before, so the change shows even if
    // the write fell into the same clock tick.
    fs::last_write_time(Disk("cache"), before + std::chrono::seconds(2));
    EXPECT_EQ(Text(plat::ReadWholeFile("cache\\NEW.TXT")), "new");
    EXPECT_EQ(Names(plat::ListFolder("cache\\*.*")), (std::vector<std::string> { "new.txt", "old.txt" }));

    fs::remove(Disk("cache/new.txt"));
    // Four seconds, not two: a time equal to the one set after the first change would make the
    // removal invisible.
    fs::last_write_time(Disk("cache"), before + std::chrono::seconds(4));
    EXPECT_FALSE(plat::IsRegularFile("cache\\NEW.TXT"));
    EXPECT_EQ(Names(plat::ListFolder("cache\\*.*")), (std::vector<std::string> { "old.txt" }));
}

TEST_F(FsTest, ResolvesFromManyThreadsWhileFilesChange)
{
    m_root.WriteFile("shared/Stable.txt", "stable");
    // The readers only set this flag, and the main thread reports the result once, after they have
    // finished.
    std::atomic<bool> failed { false };
    std::vector<std::thread> readers;
    for (int t = 0; t < 4; ++t) {
        readers.emplace_back([&failed] {
            for (int i = 0; i < 200; ++i) {
                // The file never changes, so any other result means a lookup was disturbed by the
                // changes going on beside it.
                if (Text(plat::ReadWholeFile("SHARED\\stable.TXT")) != "stable") {
                    failed = true;
                }
            }
        });
    }
    // Each pass adds an entry and removes it again, so the folder the readers are looking through
    // changes a hundred times.
    for (int i = 0; i < 50; ++i) {
        const std::string name = "shared\\Churn" + std::to_string(i) + ".txt";
        // EXPECT rather than ASSERT matters here: an early return would destroy threads that are
        // not yet joined, which ends the program.
        EXPECT_TRUE(plat::WriteWholeFile(name, Bytes("x")));
        EXPECT_TRUE(plat::DeleteFile(name));
    }
    // All readers must be done before the flag is read and before it goes out of scope, as they
    // hold a reference to it.
    for (std::thread& reader : readers) {
        reader.join();
    }
    EXPECT_FALSE(failed);
}

// Runs without the fixture, which would already have replaced the root that is recorded here as
// the previous one.
TEST(FsRoot, TempRootIsSetAndRestored)
{
    const fs::path previous = plat::InstallRoot();
    fs::path made;
    {
        TempInstallRoot root;
        made = root.Path();
        EXPECT_EQ(plat::InstallRoot(), made);
        EXPECT_EQ(plat::InstallRootName(), made.native());
        root.WriteFile("sub/file.txt", "x");
        EXPECT_TRUE(plat::IsRegularFile("Sub\\File.txt"));
    }
    EXPECT_FALSE(fs::exists(made));
    EXPECT_EQ(plat::InstallRoot(), previous);
    // The folder was deleted with its owner. Setting it as the root must fail and leave the
    // current root untouched.
    EXPECT_FALSE(plat::SetInstallRoot(made));
    EXPECT_EQ(plat::InstallRoot(), previous);
}

TEST(FsSafeComponent, MakesOneHarmlessComponent)
{
    ScopedAnsiCodePage ansi(949);
    // Separators, colons, wildcards, control characters and zero bytes each become one underscore.
    // Dots are replaced only when the name consists of nothing else: ".." gives "__", but
    // "..\..\x" gives ".._.._x". An empty name becomes "_", so there is always something to
    // create.
    const std::pair<std::string, std::string> cases[] = {
        { "Hero", "Hero" },
        { "홍길동", "홍길동" },
        { "..", "__" },
        { ".", "_" },
        { "...", "___" },
        { "", "_" },
        { "..\\..\\x", ".._.._x" },
        { "a/b", "a_b" },
        { "C:\\Windows", "C__Windows" },
        { "/etc/passwd", "_etc_passwd" },
        { "a*b?c", "a_b_c" },
        { "tab\there\nline", "tab_here_line" },
        { std::string("nul\0x", 5), "nul_x" },
        { "name.", "name." },
        // A lead byte cut off at the end, and one before a backslash that is no second
        // byte in CP949: the backslash must not hide inside a character.
        { "\xB0", "_" },
        { "\xB0\\x", "__x" },
    };
    for (const auto& [input, expected] : cases) {
        EXPECT_EQ(plat::SafeComponent(input), expected) << input;
        // Whatever it was, it now names one entry directly in the root.
        EXPECT_EQ(
            plat::ResolvePath(plat::SafeComponent(input), plat::PathUse::Write).value_or(fs::path()).parent_path(),
            plat::InstallRoot());
    }
    // In code page 932 a second byte may be 0x5C; the character stays whole.
    ScopedAnsiCodePage japanese(932);
    // The bytes are 95 5C 5C 78. The first 5C belongs to the character and stays, the second is a
    // separator and becomes an underscore.
    EXPECT_EQ(plat::SafeComponent("\x95\x5C\\x"), "\x95\x5C_x");
}

} // namespace
