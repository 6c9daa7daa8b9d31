/*
 * Tests how guild emblems are named, requested, received, stored and shown. Asking for a guild's
 * file name queues a download when the file is missing; the per-frame step sends queued requests
 * through a hook, and a finished transfer or a direct store writes a compressed file to the
 * _tmpEmblem folder. The fixture gives each test a temporary install root, a clock moved by hand,
 * hooks that note their calls in static lists, and a fresh manager. The resource manager is shared
 * by the process, so the fixture unloads it before and after each test.
 */
#include "gamedata/emblemfileindex.h"
#include "gamedata/guildhooks.h"
#include "gamedata/guildmgr.h"
#include "gamedata/replayflag.h"
#include "gamedata/serverlistlimits.h"
#include "platform/fs.h"
#include "resource/emblemres.h"
#include "resource/resmgr.h"
#include "support/bmpwriter.h"
#include "support/manualclock.h"
#include "support/tempinstallroot.h"

#include <gtest/gtest.h>

#include <zlib.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

std::vector<std::pair<int, int>> s_downloads;
std::vector<int> s_notifiedEmblemGuilds;
std::vector<int> s_invalidatedWindows;
std::string s_worldName = "W";

SGuildHooks EmblemTestHooks()
{
    SGuildHooks hooks;
    hooks.requestEmblemDownload = [](int guildId, int version) { s_downloads.emplace_back(guildId, version); };
    hooks.notifyEmblemWnds = [](int guildId) { s_notifiedEmblemGuilds.push_back(guildId); };
    hooks.invalidateWindow = [](int windowId) { s_invalidatedWindows.push_back(windowId); };
    // Reads the variable at each call, so a test can change the world name without setting the
    // hooks again.
    hooks.worldName = [] { return s_worldName; };
    return hooks;
}

// The emblem reader asks the manager about bad names, as the program wires it.
SEmblemGuildHooks EmblemReaderHooks()
{
    SEmblemGuildHooks hooks;
    // The manager is looked up when the reader calls, so these hooks can be set before it is
    // created, but they must not be called without one.
    hooks.isBrokenEmblem = [](std::string_view name) { return g_GuildMgr->IsBadEmblemName(name); };
    hooks.addBrokenEmblem = [](std::string_view name) { g_GuildMgr->AddBadEmblemName(name); };
    return hooks;
}

std::vector<std::string> EmblemFolderNames(const std::filesystem::path& root)
{
    std::vector<std::string> names;
    // Throws when the folder does not exist, so tests that expect no file at all check for the
    // folder instead.
    for (const auto& entry : std::filesystem::directory_iterator(root / "_tmpEmblem")) {
        names.push_back(entry.path().filename().string());
    }
    // Directory order is unspecified. The sort goes by byte value, so "W" comes before "_", and
    // "_" before "a".
    std::sort(names.begin(), names.end());
    return names;
}

std::vector<std::uint8_t> ReadEmblemFile(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    // A file that cannot be opened gives an empty vector, not an error.
    return { std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>() };
}

// The clock starts just below the wrap, so the request time-out crosses it.
class GuildEmblems : public ::testing::Test {
protected:
    GuildEmblems()
    {
        s_downloads.clear();
        s_notifiedEmblemGuilds.clear();
        s_invalidatedWindows.clear();
        s_worldName = "W";
        SetGuildHooks(EmblemTestHooks());
        CEmblemRes::SetGuildHooks(EmblemReaderHooks());
        InstanceCResMgr().RegisterType("ebm", CEmblemRes::kFolder, &s_prototype);
        InstanceCResMgr().UnloadAll();
        CGuildMgr::CreateInstance();
    }
    ~GuildEmblems() override
    {
        // The clock and the temporary folder are members, destroyed after this body, so they are
        // still in place while the manager shuts down.
        CGuildMgr::DestroyInstance();
        InstanceCResMgr().UnloadAll();
        SetGuildHooks({});
        CEmblemRes::SetGuildHooks({});
        g_ReplayPlaying = false;
    }

    CGuildMgr& mgr() { return *g_GuildMgr; }
    // Moves the clock before the step runs, so the step sees the new time. Passing 0 runs another
    // frame at the same instant.
    void Frame(std::uint32_t advanceMs = 16)
    {
        clock.AdvanceMs(advanceMs);
        mgr().ProcessEmblemRequests();
    }

    // Static, since its address goes to the resource manager, which is not torn down with the
    // fixture.
    static inline CEmblemRes s_prototype;
    TempInstallRoot root;
    // 0x1000 = 4096 ms before the 32-bit counter wraps, far less than the 60000 ms that a request
    // waits.
    ManualClock clock { 0xFFFFF000u };
    // Declared after the clock it refers to, so it is destroyed first.
    ScopedClock scopedClock { clock };
};

TEST_F(GuildEmblems, FileNamesOffsetTheVersionAsUnsigned)
{
    // The offset is 0x7FFFFFFF: version 1 gives 1 + 2147483647 = 2147483648, and version 5 gives
    // 2147483652.
    EXPECT_EQ(CGuildMgr::MakeEmblemFileName(42, 1), "W_42_2147483648.ebm");
    EXPECT_EQ(CGuildMgr::MakeEmblemFileName(7, 5), "W_7_2147483652.ebm");
    // Guild -1 prints as 4294967295. The smallest int is 0x80000000 as unsigned, and adding
    // 0x7FFFFFFF gives 0xFFFFFFFF, the same number.
    EXPECT_EQ(CGuildMgr::MakeEmblemFileName(-1, -0x7FFFFFFF - 1), "W_4294967295_4294967295.ebm");
    s_worldName = "a*b\\..\\x";
    const std::string name = CGuildMgr::MakeEmblemFileName(1, 1);
    EXPECT_EQ(name, plat::SafeComponent(name));
    EXPECT_EQ(name.find_first_of("*\\/"), std::string::npos);
}

TEST_F(GuildEmblems, UnknownGuildOrVersionZeroGivesNoNameAndNoRequest)
{
    EXPECT_EQ(mgr().GetEmblemFileName(42), "");
    mgr().SetEmblemVersion(43, 0);
    EXPECT_EQ(mgr().GetEmblemFileName(43), "");
    // A negative version is kept as given, but it yields no name, just like 0.
    mgr().SetEmblemVersion(44, -3);
    EXPECT_EQ(mgr().GetEmblemFileName(44), "");
    Frame();
    EXPECT_TRUE(s_downloads.empty());
    EXPECT_EQ(mgr().GetEmblemVersion(43), 0);
    EXPECT_EQ(mgr().GetEmblemVersion(44), -3);
}

TEST_F(GuildEmblems, MissingEmblemIsDownloadedOncePerMinuteAndOncePerFrame)
{
    mgr().SetEmblemVersion(42, 1);
    mgr().SetEmblemVersion(43, 1);
    EXPECT_EQ(mgr().GetEmblemFileName(42), "W_42_2147483648.ebm");
    // The repeated call must not queue guild 42 twice; a second entry would show up as an early
    // download in the loop below.
    mgr().GetEmblemFileName(42);
    mgr().GetEmblemFileName(43);
    Frame(0);
    EXPECT_EQ(s_downloads, (std::vector<std::pair<int, int>> { { 42, 1 } })) << "one download per frame";
    Frame(0);
    EXPECT_EQ(s_downloads.size(), 2u);
    s_downloads.clear();
    // Asked for every frame: the next request leaves exactly 60000 ms after the first.
    for (std::uint32_t elapsed = 16; elapsed <= 60000 + 32; elapsed += 16) {
        mgr().GetEmblemFileName(42);
        Frame();
        if (elapsed < 60000) {
            ASSERT_TRUE(s_downloads.empty()) << elapsed;
        }
    }
    EXPECT_EQ(s_downloads, (std::vector<std::pair<int, int>> { { 42, 1 } }));
}

// More guilds than the queue holds: the queue stops at its bound, and an emblem it refused is
// asked for again when it is drawn next.
TEST_F(GuildEmblems, PendingRequestsStopAtTheirBound)
{
    const int guilds = int(kMaxPendingEmblemRequests) + 5;
    for (int id = 1; id <= guilds; ++id) {
        mgr().SetEmblemVersion(id, 1);
        mgr().GetEmblemFileName(id);
    }
    // One download leaves per frame, so as many frames as there are guilds would bring out any
    // request queued past the bound.
    for (int frame = 0; frame < guilds; ++frame) {
        Frame(0);
    }
    EXPECT_EQ(s_downloads.size(), kMaxPendingEmblemRequests);
    // The request of the last guild was refused above. Asked for again once the others have been
    // sent, it goes through.
    mgr().GetEmblemFileName(guilds);
    Frame(0);
    ASSERT_FALSE(s_downloads.empty());
    EXPECT_EQ(s_downloads.back(), std::make_pair(guilds, 1));
}

TEST_F(GuildEmblems, AMissingNameIsKnownUntilTheEmblemIsStored)
{
    mgr().SetEmblemVersion(42, 1);
    const std::string name = mgr().GetEmblemFileName(42);
    EXPECT_TRUE(mgr().IsEmblemMissing(name));
    EXPECT_TRUE(mgr().IsEmblemMissing("w_42_2147483648.EBM")) << "letter case is ignored";
    // Ten equal bytes are no picture, yet they end the missing state: storing the file counts, not
    // decoding it.
    mgr().StoreEmblem(std::vector<std::uint8_t>(10, 1), 42, 1);
    EXPECT_FALSE(mgr().IsEmblemMissing(name));
}

TEST_F(GuildEmblems, NewVersionQueuesItsOwnPairAndReplayQueuesNothing)
{
    mgr().SetEmblemVersion(42, 1);
    mgr().GetEmblemFileName(42);
    Frame(0);
    // No time passes here, so the wait of a minute belongs to the pair of guild and version, not
    // to the guild alone.
    mgr().SetEmblemVersion(42, 2);
    EXPECT_EQ(mgr().GetEmblemFileName(42), "W_42_2147483649.ebm");
    Frame(0);
    EXPECT_EQ(s_downloads, (std::vector<std::pair<int, int>> { { 42, 1 }, { 42, 2 } }));

    // During a replay the name is still given, but even a frame one minute later sends nothing.
    g_ReplayPlaying = true;
    mgr().SetEmblemVersion(50, 1);
    EXPECT_EQ(mgr().GetEmblemFileName(50), "W_50_2147483648.ebm");
    Frame(60000);
    EXPECT_EQ(s_downloads.size(), 2u);
}

TEST_F(GuildEmblems, WithoutDownloaderRequestsWait)
{
    SGuildHooks hooks = EmblemTestHooks();
    hooks.requestEmblemDownload = nullptr;
    SetGuildHooks(hooks);
    mgr().SetEmblemVersion(42, 1);
    mgr().GetEmblemFileName(42);
    // This frame finds no downloader. The request has to survive it and leave in the next frame
    // without being asked for again.
    Frame();
    SetGuildHooks(EmblemTestHooks());
    Frame();
    EXPECT_EQ(s_downloads, (std::vector<std::pair<int, int>> { { 42, 1 } }));
}

TEST_F(GuildEmblems, StoreReplacesOnlyThisGuildsFiles)
{
    // The first two names belong to world W and guild 7, in either letter case, and have to go.
    // Guild 70, world V and the text file share only part of the pattern and have to stay.
    for (const char* name :
        { "W_7_2147483651.ebm", "w_7_1.EBM", "W_70_2147483651.ebm", "V_7_2147483651.ebm", "W_7_note.txt" }) {
        root.WriteFile(std::filesystem::path("_tmpEmblem") / name, "old");
    }
    mgr().SetEmblemVersion(7, 5);
    EXPECT_EQ(mgr().GetEmblemFileName(7), "W_7_2147483652.ebm");
    Frame();
    const std::string picture(3000, 'p');
    mgr().StoreEmblem(std::span(reinterpret_cast<const std::uint8_t*>(picture.data()), picture.size()), 7, 5);
    EXPECT_EQ(EmblemFolderNames(root.Path()),
        (std::vector<std::string> {
            "V_7_2147483651.ebm", "W_70_2147483651.ebm", "W_7_2147483652.ebm", "W_7_note.txt" }));
    const std::vector<std::uint8_t> stored = ReadEmblemFile(root.Path() / "_tmpEmblem" / "W_7_2147483652.ebm");
    // The file is a bare zlib stream with no size in front, so the buffer is made as large as the
    // known picture. unpackedBytes goes in as the capacity and comes back as the length.
    std::vector<std::uint8_t> unpacked(picture.size());
    uLongf unpackedBytes = unpacked.size();
    ASSERT_EQ(uncompress(unpacked.data(), &unpackedBytes, stored.data(), stored.size()), Z_OK);
    EXPECT_EQ(std::string(unpacked.begin(), unpacked.begin() + long(unpackedBytes)), picture);

    // The single download is the one from the first frame. A minute later a missing file would be
    // asked for again, but this one exists.
    mgr().GetEmblemFileName(7);
    Frame(60000);
    EXPECT_EQ(s_downloads.size(), 1u) << "the written file is found";
}

// Earlier sessions left the emblems of many guilds. A new emblem replaces only its own guild's
// files: a player who met thousands of guilds keeps every one's emblem for the next session.
TEST_F(GuildEmblems, TheFolderKeepsEveryGuildsFileAcrossSessions)
{
    constexpr int kGuilds = 3000;
    const std::filesystem::path folder = root.Path() / "_tmpEmblem";
    for (int n = 0; n < kGuilds; ++n) {
        root.WriteFile(std::filesystem::path("_tmpEmblem") / ("W_" + std::to_string(1000 + n) + "_2147483648.ebm"),
            std::string(700, 'e'));
    }
    root.WriteFile("_tmpEmblem/W_7_2147483648.ebm", "old");
    const std::vector<std::uint8_t> picture(10, 1);
    for (const int guild : { 7, 9000, 9001 }) {
        mgr().StoreEmblem(picture, guild, 2);
    }
    // The 3000 files of other guilds stay, and guilds 7, 9000 and 9001 have one file each, which
    // makes 3003.
    EXPECT_EQ(EmblemFolderNames(root.Path()).size(), std::size_t(kGuilds + 3));
    EXPECT_FALSE(std::filesystem::exists(folder / "W_7_2147483648.ebm"));
    for (const char* kept : { "W_7_2147483649.ebm", "W_1000_2147483648.ebm", "W_3999_2147483648.ebm",
             "W_9000_2147483649.ebm", "W_9001_2147483649.ebm" }) {
        EXPECT_TRUE(std::filesystem::exists(folder / kept)) << kept;
    }
}

// An earlier session left the folder at its disk budget: four large files (sparse, so that the
// test writes little) and eight that take a block each. Writes keep it within the budget, the
// oldest file by its time going first, and find a guild's older version in the index the first
// write built from one listing: a file put there behind the index's back is not seen until the
// next session.
TEST_F(GuildEmblems, PastItsDiskBudgetTheFolderDropsItsOldestFilesAndIsListedOnce)
{
    const std::filesystem::path folder = root.Path() / "_tmpEmblem";
    const auto writeAged = [&](const std::string& name, std::uint64_t sizeBytes, int ageHours) {
        root.WriteFile(std::filesystem::path("_tmpEmblem") / name, "old");
        // Makes the file longer without writing the added bytes. It also changes the file's time,
        // so the age has to be set after it.
        std::filesystem::resize_file(folder / name, sizeBytes);
        const auto now = std::filesystem::last_write_time(folder / name);
        std::filesystem::last_write_time(folder / name, now - std::chrono::hours(ageHours));
    };
    constexpr std::uint64_t kBlock = CEmblemFileIndex::kBlockBytes;
    constexpr int kSmallFiles = 7;
    // Four large files and eight blocks, seven small files and the one of guild 7, fill the
    // budget, so one block more is too much. A small file of 100 to 106 bytes still counts as a
    // whole block.
    constexpr std::uint64_t kLargeBytes = (kMaxEmblemFolderBytes - (kSmallFiles + 1) * kBlock) / 4;
    // A large file that ended inside a block would be rounded up and put the folder over its
    // budget before the first store.
    static_assert(kLargeBytes % kBlock == 0);
    for (int n = 0; n < 4; ++n) {
        writeAged("W_" + std::to_string(2000 + n) + "_2147483648.ebm", kLargeBytes, 1 + n);
    }
    // Guild 1000 + n is 10 + n hours old, so the names and the ages run in opposite orders.
    for (int n = 0; n < kSmallFiles; ++n) {
        writeAged("W_" + std::to_string(1000 + n) + "_2147483648.ebm", 100 + n, 10 + n);
    }
    writeAged("W_7_2147483648.ebm", 3, 0);
    const std::vector<std::uint8_t> picture(10, 1);
    mgr().StoreEmblem(picture, 7, 2);
    EXPECT_FALSE(std::filesystem::exists(folder / "W_7_2147483648.ebm"));
    // Four large files, seven small ones and guild 7's make 12. Nothing else had to go, because
    // the old version gave back the block that the new one takes.
    EXPECT_EQ(EmblemFolderNames(root.Path()).size(), std::size_t(kSmallFiles + 5))
        << "the new version took the old one's place";

    root.WriteFile("_tmpEmblem/W_9_2147483648.ebm", "behind the index");
    for (const int guild : { 9, 8001 }) {
        mgr().StoreEmblem(picture, guild, 2);
    }
    // The 12 files, the one put there unseen and the two stored make 15, less the two oldest: 13.
    // Guild 1006 is 16 hours old and guild 1005 is 15, so they go first, although 1000 is the
    // first by name.
    EXPECT_EQ(EmblemFolderNames(root.Path()).size(), std::size_t(kSmallFiles + 6));
    for (const char* gone : { "W_1006_2147483648.ebm", "W_1005_2147483648.ebm" }) {
        EXPECT_FALSE(std::filesystem::exists(folder / gone)) << gone;
    }
    for (const char* kept : { "W_7_2147483649.ebm", "W_9_2147483648.ebm", "W_9_2147483649.ebm", "W_8001_2147483649.ebm",
             "W_1004_2147483648.ebm", "W_1000_2147483648.ebm", "W_2003_2147483648.ebm" }) {
        EXPECT_TRUE(std::filesystem::exists(folder / kept)) << kept;
    }
}

// The disk work waits for the background worker, which carries the files out in the order they
// came; until a file is written, its emblem shows from the bytes in memory.
TEST_F(GuildEmblems, TheWorkerWritesTheFilesInOrderAndTheEmblemShowsAtOnce)
{
    // Static, so that the lambda reaches it without a capture. It keeps its writers after the test
    // ends, hence the clear.
    static std::vector<std::shared_ptr<CEmblemFileWriter>> s_posted;
    s_posted.clear();
    SGuildHooks hooks = EmblemTestHooks();
    hooks.postEmblemFileWrites = [](std::shared_ptr<CEmblemFileWriter> writer) {
        s_posted.push_back(std::move(writer));
        return true;
    };
    SetGuildHooks(hooks);
    SEmblemGuildHooks reader = EmblemReaderHooks();
    reader.largestEmblemSize = [] { return std::uint32_t(CGuildMgr::kEmblemSizeBase); };
    reader.unwrittenEmblemFile = [](std::string_view name) { return g_GuildMgr->UnwrittenEmblemFile(name); };
    CEmblemRes::SetGuildHooks(reader);
    root.WriteFile("_tmpEmblem/W_7_2147483648.ebm", "version 1");
    const auto picture
        = [](std::uint32_t colour) { return WriteBmp24(24, 24, std::vector<std::uint32_t>(24 * 24, colour)); };

    mgr().StoreEmblem(picture(0x102030), 7, 2);
    mgr().StoreEmblem(picture(0x405060), 7, 3);
    ASSERT_EQ(s_posted.size(), 1u) << "one worker takes the whole queue";
    EXPECT_EQ(EmblemFolderNames(root.Path()), std::vector<std::string> { "W_7_2147483648.ebm" })
        << "nothing is written on the main thread";
    // FindEmblem goes by the version known for the guild, so version 3 has to be set before its
    // picture is asked for.
    mgr().SetEmblemVersion(7, 3);
    const CEmblemRes* shown = mgr().FindEmblem(7);
    ASSERT_NE(shown, nullptr);
    // The mask leaves out the top byte and compares only the colour, which differs between
    // versions 2 and 3.
    EXPECT_EQ(shown->Picture().GetPixel(5, 5) & 0xFFFFFF, 0x405060u);
    ASSERT_TRUE(mgr().ReadEmblemFile("W_7_2147483650.ebm"));

    // Plays the worker on this thread; WriteNext returns false when nothing is left to write.
    while (s_posted.front()->WriteNext()) { }
    EXPECT_EQ(EmblemFolderNames(root.Path()), std::vector<std::string> { "W_7_2147483650.ebm" })
        << "version 2 replaced version 1 and was replaced by version 3, in that order";
    // With the file written there are no waiting bytes to hand out any more, so ReadEmblemFile has
    // to give what is in the folder.
    EXPECT_EQ(mgr().UnwrittenEmblemFile("..\\_tmpEmblem\\w_7_2147483650.ebm"), nullptr);
    EXPECT_EQ(mgr().ReadEmblemFile("W_7_2147483650.ebm").value_or(std::vector<std::uint8_t> {}),
        ReadEmblemFile(root.Path() / "_tmpEmblem" / "W_7_2147483650.ebm"));
    mgr().StoreEmblem(picture(0x708090), 8, 1);
    EXPECT_EQ(s_posted.size(), 2u) << "an emptied queue asks for a worker again";
}

// Windows ask for their guild's emblem every frame. What they are shown follows a new version,
// a stored emblem and a missing one's repeated download; a picture no window asked for during
// the resource manager's idle time is freed by the per-frame step, one in use stays.
TEST_F(GuildEmblems, ShownEmblemsFollowTheirGuildAndUnusedPicturesAreFreed)
{
    SEmblemGuildHooks reader = EmblemReaderHooks();
    reader.largestEmblemSize = [] { return std::uint32_t(CGuildMgr::kEmblemSizeBase); };
    CEmblemRes::SetGuildHooks(reader);
    const std::vector<std::uint8_t> picture = WriteBmp24(24, 24, std::vector<std::uint32_t>(24 * 24, 0x123456));
    for (const int guild : { 1, 2 }) {
        mgr().SetEmblemVersion(guild, 1);
        mgr().StoreEmblem(picture, guild, 1);
    }
    // Asked for again in each frame of the loop below, which keeps the picture loaded and this
    // pointer the same.
    CEmblemRes* inUse = mgr().FindEmblem(1);
    ASSERT_NE(inUse, nullptr);
    ASSERT_NE(mgr().FindEmblem(2), nullptr);
    EXPECT_EQ(InstanceCResMgr().CachedCount(), 2u);

    mgr().SetEmblemVersion(2, 2);
    EXPECT_EQ(mgr().FindEmblem(2), nullptr) << "the new version is not downloaded yet";
    Frame(0);
    EXPECT_EQ(s_downloads, (std::vector<std::pair<int, int>> { { 2, 2 } }));
    // Runs for the idle time plus one sweep interval, so that a sweep falls after the old picture
    // of guild 2 has become idle, while guild 1's is used every 100 ms.
    for (std::uint32_t elapsed = 0; elapsed <= CResMgr::kIdleUnloadMs + CGuildMgr::kEmblemSweepMs; elapsed += 100) {
        EXPECT_EQ(mgr().FindEmblem(1), inUse);
        mgr().FindEmblem(2);
        Frame(100);
    }
    EXPECT_EQ(InstanceCResMgr().CachedCount(), 1u) << "version 1 of guild 2 is shown nowhere";
    EXPECT_EQ(mgr().FindEmblem(1), inUse);
    clock.AdvanceMs(CGuildEmblemReqBundle::kRequestTimeoutMs);
    mgr().FindEmblem(2);
    Frame(0);
    // The first entry is from the frame after the version change. The loop sent none, although it
    // asked in each frame, and the second came with the time-out.
    EXPECT_EQ(s_downloads, (std::vector<std::pair<int, int>> { { 2, 2 }, { 2, 2 } }))
        << "a missing emblem that windows still ask for is downloaded again";
    mgr().StoreEmblem(picture, 2, 2);
    EXPECT_NE(mgr().FindEmblem(2), nullptr);
}

TEST_F(GuildEmblems, HostileWorldNameDeletesNoOtherFile)
{
    root.WriteFile("_tmpEmblem/W_1_2147483648.ebm", "other");
    // Lies one level above the emblem folder, where a ".." read as a path step would lead.
    root.WriteFile("keep.ebm", "outside");
    // In a file name "*" and the backslash both become "_", so this world gives
    // "__1_2147483648.ebm". Read as a pattern, "*" would also match the file of world W for the
    // same guild.
    s_worldName = "*";
    mgr().StoreEmblem(std::vector<std::uint8_t>(10, 1), 1, 1);
    s_worldName = "a*b\\..\\x";
    mgr().StoreEmblem(std::vector<std::uint8_t>(10, 1), 1, 1);
    EXPECT_EQ(EmblemFolderNames(root.Path()),
        (std::vector<std::string> { "W_1_2147483648.ebm", "__1_2147483648.ebm", "a_b_.._x_1_2147483648.ebm" }));
    EXPECT_TRUE(std::filesystem::exists(root.Path() / "keep.ebm"));
}

TEST_F(GuildEmblems, TransferStoresOnlyMatchingRecords)
{
    const std::vector<std::uint8_t> part1(600, 'a');
    const std::vector<std::uint8_t> part2(400, 'b');
    const std::vector<std::uint8_t> foreign(100, 'x');
    using K = CGuildMgr::EEmblemRecord;
    // Each record carries a guild and a version, and only those equal to the pair of Begin count.
    // The foreign bytes for guild 8 and for version 4 are left out without breaking off the
    // transfer.
    mgr().OnEmblemRecord(K::Begin, 9, 3, {});
    mgr().OnEmblemRecord(K::Data, 9, 3, part1);
    mgr().OnEmblemRecord(K::Data, 8, 3, foreign);
    mgr().OnEmblemRecord(K::Data, 9, 4, foreign);
    mgr().OnEmblemRecord(K::Data, 9, 3, part2);
    mgr().OnEmblemRecord(K::End, 9, 4, {});
    EXPECT_FALSE(std::filesystem::exists(root.Path() / "_tmpEmblem")) << "a mismatched end stores nothing";
    EXPECT_TRUE(s_notifiedEmblemGuilds.empty());

    // The mismatched end did not close the transfer, so the matching one still stores both parts,
    // 600 + 400 bytes.
    mgr().OnEmblemRecord(K::End, 9, 3, {});
    const std::vector<std::uint8_t> stored = ReadEmblemFile(root.Path() / "_tmpEmblem" / "W_9_2147483650.ebm");
    // Larger than the 1000 bytes expected, so surplus bytes would show in the comparison instead
    // of making uncompress fail.
    std::vector<std::uint8_t> unpacked(2000);
    uLongf unpackedBytes = unpacked.size();
    ASSERT_EQ(uncompress(unpacked.data(), &unpackedBytes, stored.data(), stored.size()), Z_OK);
    unpacked.resize(unpackedBytes);
    std::vector<std::uint8_t> expected = part1;
    expected.insert(expected.end(), part2.begin(), part2.end());
    EXPECT_EQ(unpacked, expected);
    EXPECT_EQ(s_notifiedEmblemGuilds, std::vector<int> { 9 });
    EXPECT_EQ(s_invalidatedWindows, std::vector<int> { 60 });
}

TEST_F(GuildEmblems, OversizedTransferWritesNothingAndMarksTheNameBad)
{
    using K = CGuildMgr::EEmblemRecord;
    const std::vector<std::uint8_t> chunk(1010, 'z');
    mgr().SetEmblemVersion(9, 3);
    mgr().GetEmblemFileName(9);
    Frame();
    mgr().OnEmblemRecord(K::Begin, 9, 3, {});
    // The loop sends one chunk for each multiple of 1010 up to the limit, 0 included, so the total
    // goes past kEmblemBufferBytes by 1 to 1010 bytes.
    for (std::uint32_t sent = 0; sent <= CGuildMgr::kEmblemBufferBytes; sent += 1010) {
        mgr().OnEmblemRecord(K::Data, 9, 3, chunk);
    }
    mgr().OnEmblemRecord(K::End, 9, 3, {});
    EXPECT_FALSE(std::filesystem::exists(root.Path() / "_tmpEmblem"));
    EXPECT_TRUE(mgr().IsBadEmblemName("..\\_tmpemblem\\w_9_2147483650.ebm"));
    mgr().GetEmblemFileName(9);
    // The one download left before the transfer began. After a full minute a missing emblem would
    // be due again, a bad name is not.
    Frame(60000);
    EXPECT_EQ(s_downloads.size(), 1u) << "a bad name shows blank and is not asked for again";

    // Bytes that do not compress into the buffer are refused the same way.
    std::vector<std::uint8_t> noise(CGuildMgr::kEmblemBufferBytes);
    // A fixed seed gives the same bytes in each run. The top byte is used because the low bits of
    // such a generator repeat in short cycles and would compress well; zlib makes data that does
    // not compress slightly longer than the input.
    std::uint32_t seed = 1;
    for (std::uint8_t& byte : noise) {
        seed = seed * 1103515245u + 12345u;
        byte = static_cast<std::uint8_t>(seed >> 24);
    }
    mgr().StoreEmblem(noise, 10, 1);
    EXPECT_FALSE(std::filesystem::exists(root.Path() / "_tmpEmblem"));
    EXPECT_TRUE(mgr().IsBadEmblemName("W_10_2147483648.ebm"));
}

TEST_F(GuildEmblems, BadNamesAreKeyedByTheNameAfterTheLastBackslash)
{
    mgr().AddBadEmblemName("W_1_2.ebm");
    EXPECT_TRUE(mgr().IsBadEmblemName("x\\y\\W_1_2.ebm"));
    EXPECT_TRUE(mgr().IsBadEmblemName("..\\_tmpemblem\\w_1_2.ebm")) << "as the resource manager asks";
    // Nothing follows the last backslash here, so the key is empty and matches no entry.
    EXPECT_FALSE(mgr().IsBadEmblemName("W_1_2.ebm\\"));
    EXPECT_FALSE(mgr().IsBadEmblemName("W_1_3.ebm"));
    // Adding cuts off the path as well, so the name is found without it.
    mgr().AddBadEmblemName("a\\b\\W_2_2.ebm");
    EXPECT_TRUE(mgr().IsBadEmblemName("W_2_2.ebm"));
}

// A server that names a new guild, or a new emblem version, with every actor keeps the guild
// table at its bound, and the caches of names found missing or broken start over there; the
// guilds kept still change.
TEST_F(GuildEmblems, FloodsOfGuildsAndNamesStopAtTheirBound)
{
    for (int guild = 1; guild <= int(kMaxKnownGuilds) + 1; ++guild) {
        mgr().SetEmblemVersion(guild, 1);
    }
    EXPECT_EQ(mgr().GetEmblemVersion(int(kMaxKnownGuilds)), 1);
    EXPECT_EQ(mgr().GetEmblemVersion(int(kMaxKnownGuilds) + 1), 0) << "a further guild is not kept";
    // Guild 1 is already in the full table, so this changes an entry and needs no new place.
    mgr().SetEmblemVersion(1, 2);
    EXPECT_EQ(mgr().GetEmblemVersion(1), 2);

    const std::string first = mgr().GetEmblemFileName(1);
    // Versions 3 to kMaxKnownGuilds + 3 are kMaxKnownGuilds + 1 different names, which takes both
    // caches past their bound.
    for (int version = 3; version <= int(kMaxKnownGuilds) + 3; ++version) {
        mgr().SetEmblemVersion(2, version);
        mgr().GetEmblemFileName(2);
        mgr().AddBadEmblemName(CGuildMgr::MakeEmblemFileName(3, version));
    }
    EXPECT_FALSE(mgr().IsEmblemMissing(first)) << "the missing names started over";
    EXPECT_TRUE(mgr().IsEmblemMissing(mgr().GetEmblemFileName(2)));
    EXPECT_FALSE(mgr().IsBadEmblemName(CGuildMgr::MakeEmblemFileName(3, 3)));
    // The latest name came in after the cache was emptied, so starting over does not lose the name
    // that caused it.
    EXPECT_TRUE(mgr().IsBadEmblemName(CGuildMgr::MakeEmblemFileName(3, int(kMaxKnownGuilds) + 3)));
}

} // namespace
