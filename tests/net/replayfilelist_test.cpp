/*
 * Runs the replay file list against a temporary folder: listing, selecting, naming and opening
 * files, parking server records, and the start of playback from a loaded head. The fixture ties
 * one list to one replay manager, and OpenFile passes the chosen file on to that manager. The
 * playback tests go round the disk: a helper records a tiny replay into memory and loads it into a
 * manager. Starting playback sets a process-wide flag, which the fixture clears after each test.
 */
#include "net/replayfilelist.h"

#include "gamedata/replayflag.h"
#include "net/replaymgr.h"
#include "nlib/replayblock.h"
#include "platform/fs.h"
#include "state/clientstate.h"
#include "support/replaymemorystorage.h"
#include "support/tempinstallroot.h"
#include "ui/controls/uicontrolhooks.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Members are destroyed in reverse order, so the list goes before the manager it points to, and
// both go before the folder that holds their files.
class ReplayFileListTest : public ::testing::Test {
protected:
    ReplayFileListTest()
    {
        root.MakeFolder("Replay");
        files.SetReplayMgr(&replay);
    }
    ~ReplayFileListTest() override
    {
        // These flags outlive the fixture; left set by a playback test, they would leak into
        // whichever test runs next.
        g_ReplayPlaying = false;
        SetReplayPlaying(false);
    }

    void AddFiles(std::initializer_list<const char*> names)
    {
        for (const char* name : names) {
            root.WriteFile(std::string("Replay/") + name, "x");
        }
    }

    TempInstallRoot root;
    CReplayMgr replay;
    CReplayFileList files;
};

TEST_F(ReplayFileListTest, ListsReplayFilesWithTheirNumbers)
{
    // The .txt file and the folder with a replay extension must both drop out. A number counts
    // only when its digits are whole, so 00x2 lists as 0, like a name with no number.
    AddFiles({ "QuenmarkReplay_0012.rrf", "QuenmarkReplay_00x2.rrf", "b.rrf", "c.txt" });
    root.MakeFolder("Replay/folder.rrf");
    files.Refresh();
    std::vector<std::pair<int, std::string>> listed;
    for (const auto& entry : files.Entries()) {
        listed.emplace_back(entry.number, entry.fileName);
    }
    // The order ignores case: by plain byte values 'Q' would come before 'b'.
    EXPECT_EQ(listed,
        (std::vector<std::pair<int, std::string>> {
            { 0, "b.rrf" }, { 12, "QuenmarkReplay_0012.rrf" }, { 0, "QuenmarkReplay_00x2.rrf" } }));
    EXPECT_FALSE(files.Select(-1));
    // An index past the end is pulled back to the last entry, here 2, while a negative one is
    // refused.
    EXPECT_TRUE(files.Select(7));
    EXPECT_EQ(files.GetSelected(), 2);
    EXPECT_EQ(files.GetEntryName(1), "QuenmarkReplay_0012.rrf");
    EXPECT_EQ(files.GetEntryName(3), std::nullopt);
}

TEST_F(ReplayFileListTest, AutomaticNamesTakeTheSmallestFreeNumber)
{
    files.SetUserDefinedName(false);
    ASSERT_EQ(files.OpenFile(CReplayMgr::kFileWrite), 1);
    EXPECT_EQ(files.GetNameBuffer(), "Replay\\QuenmarkReplay_0001.rrf");
    // The same manager opens the next file, so what the first open left in it is cleared before
    // the second.
    replay.ResetHeader();

    AddFiles({ "QuenmarkReplay_0005.rrf", "QuenmarkReplay_0002.rrf" });
    // Number 1 was taken by the first open, 2 and 5 by the files just added, so 3 is the lowest
    // gap. No Refresh is called here: the open has to notice the new files itself.
    ASSERT_EQ(files.OpenFile(CReplayMgr::kFileWrite), 1);
    EXPECT_EQ(files.GetNameBuffer(), "Replay\\QuenmarkReplay_0003.rrf");
    EXPECT_TRUE(plat::IsRegularFile("Replay\\QuenmarkReplay_0003.rrf"));
}

// Results are 1 for an opened file, 0 for no usable name and -2 for a name already listed.
// Separators turn into underscores, and a name made of dots alone has its dots replaced too. The
// last case follows a successful open, so its empty buffer shows that the old path does not
// linger.
TEST_F(ReplayFileListTest, TypedNamesBecomeOneSafeFileName)
{
    AddFiles({ "taken.rrf" });
    struct SCase {
        const char* typed;
        int result;
        const char* path; // the name buffer afterwards
    };
    const SCase cases[] = {
        { "taken", -2, "" },
        { "Taken", -2, "" }, // the disk would take it for the listed file
        { "..\\a", 1, "Replay\\.._a.rrf" },
        { "a/b", 1, "Replay\\a_b.rrf" },
        { "..", 1, "Replay\\__.rrf" },
        { "", 0, "" },
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.typed);
        files.SetCustomName(c.typed);
        EXPECT_EQ(files.OpenFile(CReplayMgr::kFileWrite), c.result);
        EXPECT_EQ(files.GetNameBuffer(), c.path);
        replay.ResetHeader();
    }
    EXPECT_TRUE(plat::IsRegularFile("Replay\\a_b.rrf"));
    // With its separator kept, "..\a" would have landed here, one folder above Replay.
    EXPECT_FALSE(plat::IsRegularFile("a.rrf"));

    files.SetRepeatedNameCheck(false);
    files.SetCustomName("taken");
    // With the check off, a name that is already on the disk opens for writing instead of giving
    // -2.
    EXPECT_EQ(files.OpenFile(CReplayMgr::kFileWrite), 1);
}

TEST_F(ReplayFileListTest, OpeningForPlaybackNeedsASelectionAndAReadableFile)
{
    EXPECT_EQ(files.OpenFile(CReplayMgr::kFileRead), 0);
    AddFiles({ "broken.rrf" });
    files.Refresh();
    files.Select(0);
    // The file holds the single byte "x", far too short for a replay head, and a failed open must
    // not leave the manager holding it.
    EXPECT_EQ(files.OpenFile(CReplayMgr::kFileRead), 0);
    EXPECT_FALSE(replay.IsFileOpen());
    CReplayFileList detached;
    EXPECT_FALSE(detached.SetReplayMgr(nullptr));
    EXPECT_EQ(detached.OpenFile(CReplayMgr::kFileRead), 0);
}

TEST_F(ReplayFileListTest, ParksAtMostAHundredServers)
{
    std::vector<SServerRecord> servers(120);
    servers[99].name = "last";
    files.ParkServerList(servers);
    ASSERT_EQ(files.ParkedServerList().size(), SServerRecord::kMaxRecords);
    // The first hundred records are the ones kept: index 99 survives and the twenty after it are
    // dropped.
    EXPECT_EQ(files.ParkedServerList()[99].name, "last");
}

// A replay loaded for playback with a head naming this map.
void LoadReplayNamingMap(CReplayMgr& replay, std::string_view mapName)
{
    CReplayMgr recorder;
    auto storage = std::make_unique<ReplayMemoryStorage>();
    // Taken before the storage moves into the recorder, so the written bytes can still be reached
    // afterwards.
    auto bytes = storage->Bytes();
    ASSERT_TRUE(recorder.OpenStorage(std::move(storage), CReplayMgr::kFileWrite));
    std::array<std::uint8_t, 20> map {};
    std::copy(mapName.begin(), mapName.end(), map.begin());
    // A nonzero byte behind the name: the name read back has to stop at the null, at index 8 for
    // "prontera".
    map[16] = 9;
    ASSERT_TRUE(recorder.SetHeaderInfo(1, 2, "Watcher", map, 1, 55, 66, 5, 0, 2, 1));
    std::vector<std::uint8_t> section;
    MakeReplayBlock(section, 1000, {});
    MakeReplayBlock(section, 1001, {});
    recorder.WriteIndexBlock(3, section, CReplayMgr::kAppend);
    recorder.FlushHeader(CReplayMgr::kFlushStart);
    recorder.MarkDataStart();
    // Closing completes the index on the storage; without it the bytes could not be opened for
    // reading.
    recorder.CloseFile();
    ASSERT_TRUE(replay.OpenStorage(std::make_unique<ReplayMemoryStorage>(*bytes), CReplayMgr::kFileRead));
}

TEST_F(ReplayFileListTest, StartingPlaybackHandsTheHeadToTheClientState)
{
    LoadReplayNamingMap(replay, "prontera");
    int snapshotReads = 0;
    // The save half is left empty because this manager only loads; StartPlayback must run the load
    // half exactly once.
    replay.RegisterSnapshot({ 3, 1000, {}, [&](std::span<const std::uint8_t>) { ++snapshotReads; } });
    CClientState state;
    const std::optional<std::string> world = replay.StartPlayback(state);
    // The returned world name carries the .rsw extension, while the client state keeps the bare
    // map name.
    EXPECT_EQ(world, "prontera.rsw");
    EXPECT_EQ(replay.GetMode(), CReplayMgr::kLoaded);
    EXPECT_TRUE(g_ReplayPlaying);
    EXPECT_EQ(state.GetCharName(), "Watcher");
    EXPECT_EQ(std::string(state.m_mapName.data()), "prontera");
    EXPECT_EQ(std::tie(state.m_posX, state.m_posY, state.m_dir), std::make_tuple(55, 66, 5));
    // As after a finished login: leaving the character selection goes back to the login screen.
    EXPECT_EQ(state.m_loginWndShown, 1);
    EXPECT_EQ(snapshotReads, 1);
}

// The map name comes out of the file and becomes part of a file name, so separators, dots alone
// and an empty name each stop the start. A refusal leaves the manager idle and the playing flag
// down, with nothing half started.
TEST_F(ReplayFileListTest, AMapNameThatIsNoPlainFileNameRefusesThePlayback)
{
    for (const char* mapName : { "..", "../login", "a\\b", "" }) {
        SCOPED_TRACE(mapName);
        CReplayMgr loaded;
        LoadReplayNamingMap(loaded, mapName);
        CClientState state;
        EXPECT_EQ(loaded.StartPlayback(state), std::nullopt);
        EXPECT_EQ(loaded.GetMode(), CReplayMgr::kIdle);
        EXPECT_FALSE(g_ReplayPlaying);
    }
}

} // namespace
