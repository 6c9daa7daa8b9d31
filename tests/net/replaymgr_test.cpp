/*
 * Takes the replay manager through whole recordings and playbacks, and through files that are cut
 * short or damaged. The fixture records into memory storage, whose bytes can then be altered and
 * loaded into a second manager; one test goes through the disk and the file list instead. A manual
 * clock supplies the time, so packet stamps and due times are exact. Recording has a fixed order:
 * open, header info, snapshot blocks, header flush, data start, clock start. The fixture resets
 * the process-wide playing flags and the chat hook around each test, because the manager reports
 * through them.
 */
#include "net/replaymgr.h"

#include "gamedata/replayflag.h"
#include "net/hexbytes.h"
#include "net/replayfilelist.h"
#include "nlib/bytereader.h"
#include "nlib/replayblock.h"
#include "platform/fs.h"
#include "state/clientstatehooks.h"
#include "support/manualclock.h"
#include "support/replaymemorystorage.h"
#include "support/tempinstallroot.h"
#include "ui/controls/uicontrolhooks.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

using ReplayBytes = std::vector<std::uint8_t>;

const ReplayBytes kReplayFixedPacket = HexBytes("d6010000"); // 0x01D6, 4 bytes
const ReplayBytes kReplayFixed8Packet = HexBytes("9b09010203040506"); // 0x099B, 8 bytes
const ReplayBytes kReplayChatPacket = HexBytes("8d000a00414243444546"); // 0x008D, own length 10
const ReplayBytes kReplayWindowRecord = HexBytes("ae0884030800aaaa"); // the recorder's pseudo id 2222
const ReplayBytes kReplayLoginPacket(55, 0x00); // 0x0064 once its id is set
constexpr std::uint32_t kReplayStartMs = 1000;

// Pads the name with zeros to the record's 20 bytes; a longer name would be copied past the end.
ReplayBytes ReplayMapRecord(std::string_view name)
{
    ReplayBytes record(20, 0);
    std::copy(name.begin(), name.end(), record.begin());
    return record;
}

// Builds the begin, payload and end records with tags that follow from the first: for 1000 they
// are 1000, 1010 and 1001. Each record has a 6-byte head, so "state" makes 23 bytes.
ReplayBytes ReplaySection(std::uint16_t beginTag, std::string_view payload)
{
    ReplayBytes out;
    MakeReplayBlock(out, beginTag, {});
    MakeReplayBlock(out, static_cast<std::uint16_t>(beginTag + 10),
        std::span(reinterpret_cast<const std::uint8_t*>(payload.data()), payload.size()));
    MakeReplayBlock(out, static_cast<std::uint16_t>(beginTag + 1), {});
    return out;
}

struct SReplayStampedPacket {
    std::uint32_t atMs; // after the clock started
    ReplayBytes packet;
};

// The helpers form a chain: StartRecording and Record fill a memory file, RecordFile wraps both
// and closes it, Load starts playback from such bytes and Drain empties what is due.
class ReplayMgrTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        g_ReplayPlaying = false;
        SetReplayPlaying(false);
        // The current hooks are copied first so that just one of them changes and the rest stay as
        // they were.
        SClientStateHooks hooks = ClientStateHooks();
        hooks.addChatLine = [](std::string_view text, int, std::uint32_t) { s_lines.emplace_back(text); };
        SetClientStateHooks(hooks);
        s_lines.clear();
    }
    void TearDown() override
    {
        SClientStateHooks hooks = ClientStateHooks();
        hooks.addChatLine = nullptr;
        SetClientStateHooks(hooks);
        g_ReplayPlaying = false;
        SetReplayPlaying(false);
    }

    // Starts a recording into memory as the game mode does, without the file list.
    std::shared_ptr<ReplayBytes> StartRecording(CReplayMgr& replay, std::uint64_t writeLimit = 1u << 30)
    {
        auto storage = std::make_unique<ReplayMemoryStorage>();
        storage->SetWriteLimit(writeLimit);
        // This shared pointer outlives the move of the storage, so a test can watch the bytes
        // during a recording and after it.
        auto bytes = storage->Bytes();
        clock.SetMs(kReplayStartMs);
        // EXPECT is used because ASSERT needs a function that returns void.
        EXPECT_TRUE(replay.OpenStorage(std::move(storage), CReplayMgr::kFileWrite, "Replay\\mem.rrf"));
        const ReplayBytes map = ReplayMapRecord("prontera");
        EXPECT_TRUE(replay.SetHeaderInfo(
            PackReplayDate(2024, 5, 6), PackReplayTime(7, 8, 9), "Tester", map, 1, 150, 160, 3, 0, 2, 1));
        replay.SetMode(CReplayMgr::kRecording);
        // The snapshot is appended before the data stream starts; MarkDataStart fixes where the
        // packets begin, so nothing but packets may follow it.
        replay.WriteIndexBlock(3, ReplaySection(1000, "state"), CReplayMgr::kAppend);
        replay.FlushHeader(CReplayMgr::kFlushStart);
        replay.MarkDataStart();
        replay.StartClock();
        return bytes;
    }

    void Record(CReplayMgr& replay, const std::vector<SReplayStampedPacket>& packets)
    {
        for (const SReplayStampedPacket& p : packets) {
            // The time counts from the start of the recording, not from the packet before: an atMs
            // of 20 sets the clock to 1020 and the stamp comes out as 20.
            clock.SetMs(kReplayStartMs + p.atMs);
            EXPECT_TRUE(replay.RecordPacket(p.packet, CReplayMgr::kStampNow));
        }
    }

    // A closed recording of the packets.
    ReplayBytes RecordFile(const std::vector<SReplayStampedPacket>& packets)
    {
        CReplayMgr replay;
        auto bytes = StartRecording(replay);
        Record(replay, packets);
        replay.SetMode(CReplayMgr::kIdle);
        clock.SetMs(kReplayStartMs + 5000);
        // The total is taken at 5000 ms and before the close, which completes the index and
        // header; a recording left open here could not be loaded.
        replay.SetTotalTime();
        replay.CloseFile();
        return *bytes;
    }

    // Opens the bytes for playback and starts playing at 50000 ms.
    bool Load(CReplayMgr& replay, const ReplayBytes& file)
    {
        if (!replay.OpenStorage(std::make_unique<ReplayMemoryStorage>(file), CReplayMgr::kFileRead)) {
            return false;
        }
        replay.SetMode(CReplayMgr::kLoaded);
        replay.ResetCounters();
        replay.Rewind();
        // Playback starts at a clock far from the recording's 1000 ms, so a packet comes due by
        // elapsed time and not by the clock's own value.
        clock.SetMs(50000);
        replay.StartClock();
        replay.SetMode(CReplayMgr::kPlaying);
        return true;
    }

    // Every packet whose time has come.
    static std::vector<ReplayBytes> Drain(CReplayMgr& replay)
    {
        // The loop stops at the first packet that is not due yet, and equally at the end of the
        // stream or at a block that cannot be used. The id handed out has to match the packet's
        // first two bytes, low byte first.
        std::vector<ReplayBytes> out;
        ReplayBytes packet;
        int id = 0;
        while (replay.ReadNextPacket(packet, id)) {
            EXPECT_EQ(id, packet[0] | packet[1] << 8);
            out.push_back(packet);
        }
        return out;
    }

    // Declared before the scope object that refers to it, so it is destroyed after it.
    ManualClock clock { kReplayStartMs };
    ScopedClock scopedClock { clock };
    // Static so that the hook, a lambda without captures, can reach it; SetUp empties it because
    // it lives on between tests.
    static inline std::vector<std::string> s_lines;
};

TEST_F(ReplayMgrTest, RecordingPlaysBackInTimeAtTheChosenSpeed)
{
    TempInstallRoot root;
    root.MakeFolder("Replay");
    clock.SetLocalTime({ 2024, 5, 6, 1, 7, 8, 9, 0 });
    CReplayMgr recorder;
    ReplayBytes readBack;
    // The recorder fills in only the save half of each snapshot and the player below only the load
    // half.
    recorder.RegisterSnapshot({ 3, 1000, [] { return ReplaySection(1000, "state"); }, {} });
    recorder.RegisterSnapshot({ 23, 8000, [] { return ReplaySection(8000, "route"); }, {} });
    recorder.RegisterSnapshot({ 4, 2000, [] { return ReplayBytes {}; }, {} }); // empty: not written
    recorder.StorePacketCopy(0x099B, kReplayFixed8Packet);
    recorder.RegisterInitialStatePackets([] { return std::vector<ReplayBytes> { kReplayFixedPacket }; });
    CReplayFileList files;
    files.SetCustomName("trip");
    clock.SetMs(kReplayStartMs);
    // Opening writes two packets at time 0: the stored copy of 0x099B first, then the one from the
    // initial state callback.
    ASSERT_EQ(recorder.BeginRecording(files, { "Tester", ReplayMapRecord("prontera"), 1, 150, 160, 3, 0, 2, 1 }), 1);
    EXPECT_EQ(recorder.GetMode(), CReplayMgr::kRecording);
    Record(recorder, { { 200, kReplayChatPacket }, { 400, kReplayFixedPacket }, { 900, kReplayWindowRecord }, { 1500, kReplayFixedPacket },
                         { 2000, kReplayFixed8Packet } });
    clock.SetMs(kReplayStartMs + 2500);
    const std::string line = recorder.EndRecording();
    EXPECT_EQ(recorder.GetMode(), CReplayMgr::kIdle);
    EXPECT_FALSE(recorder.IsFileOpen());
    EXPECT_NE(line.find("Replay\\trip.rrf"), std::string::npos);

    // The bytes on the disk: magic, date and time words, and the index's slot 24.
    const auto file = plat::ReadWholeFile("Replay\\trip.rrf");
    ASSERT_TRUE(file);
    // The 12 bytes at 100 are stored unscrambled. The index follows at 112, and its slot 24 starts
    // at 112 + 24 * 10 = 352.
    EXPECT_EQ(ReplayBytes(file->begin() + 100, file->begin() + 112), HexBytes("054e4551e807050600070809"));
    EXPECT_EQ(ReplayBytes(file->begin() + 352, file->begin() + 362), HexBytes("6f000000000000000000"));

    CReplayMgr player;
    ReplayBytes state;
    ReplayBytes route;
    player.RegisterSnapshot({ 3, 1000, {}, [&](std::span<const std::uint8_t> b) { state.assign(b.begin(), b.end()); } });
    player.RegisterSnapshot({ 23, 8000, {}, [&](std::span<const std::uint8_t> b) { route.assign(b.begin(), b.end()); } });
    files.Refresh();
    ASSERT_TRUE(files.Select(0));
    // From here the list opens files into the player; left on another manager, the head would be
    // read into the wrong one.
    files.SetReplayMgr(&player);
    ASSERT_EQ(files.OpenFile(CReplayMgr::kFileRead), 1);
    const SReplayHead& head = player.Head();
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(head.name.data())), "Tester");
    EXPECT_EQ(head.mapRecord, recorder.Head().mapRecord);
    EXPECT_EQ(head.dateWord, PackReplayDate(2024, 5, 6));
    EXPECT_EQ(head.timeWord, PackReplayTime(7, 8, 9));
    EXPECT_EQ(std::tie(head.mapType, head.cellX, head.cellY, head.direction, head.serverType, head.sex),
        std::tie(recorder.Head().mapType, recorder.Head().cellX, recorder.Head().cellY, recorder.Head().direction,
            recorder.Head().serverType, recorder.Head().sex));
    EXPECT_EQ(head.totalTimeMs, 2500u);
    EXPECT_EQ(head.blockCount, 7u); // two opening packets and five recorded
    // The snapshot for slot 4 produced no bytes, so its slot was not filled.
    EXPECT_EQ(player.FindIndexEntry(4), -1);
    player.ReadSnapshots();
    EXPECT_EQ(state, ReplaySection(1000, "state"));
    EXPECT_EQ(route, ReplaySection(8000, "route"));

    player.SetMode(CReplayMgr::kLoaded);
    EXPECT_TRUE(g_ReplayPlaying);
    player.ResetCounters();
    player.Rewind();
    clock.SetMs(50000);
    player.StartClock();
    player.SetMode(CReplayMgr::kPlaying);
    // At double speed 250 ms on the clock make 500 ms of playback, enough for the packets stamped
    // 200 and 400 but not for 900.
    player.SetSpeed(2.0f);
    EXPECT_EQ(Drain(player), (std::vector<ReplayBytes> { kReplayFixed8Packet, kReplayFixedPacket }));
    clock.AdvanceMs(250);
    ASSERT_TRUE(player.Tick());
    EXPECT_EQ(player.GetPlayTimeMs(), 500);
    EXPECT_EQ(Drain(player), (std::vector<ReplayBytes> { kReplayChatPacket, kReplayFixedPacket }));
    clock.AdvanceMs(250);
    ASSERT_TRUE(player.Tick());
    EXPECT_EQ(Drain(player), (std::vector<ReplayBytes> { kReplayWindowRecord }));
    // The clock has now moved 999 ms, which is 1998 ms of playback, so the packet stamped 2000
    // still waits. One more millisecond reaches 2000 exactly, and a packet is due at its own
    // stamp.
    clock.AdvanceMs(499);
    ASSERT_TRUE(player.Tick());
    EXPECT_EQ(Drain(player), (std::vector<ReplayBytes> { kReplayFixedPacket }));
    clock.AdvanceMs(1);
    ASSERT_TRUE(player.Tick());
    EXPECT_EQ(Drain(player), (std::vector<ReplayBytes> { kReplayFixed8Packet }));
    clock.AdvanceMs(250);
    // Playback time reaches the recorded total of 2500, so Tick reports the end and the mode falls
    // back to loaded.
    EXPECT_FALSE(player.Tick());
    EXPECT_EQ(player.GetMode(), CReplayMgr::kLoaded);
    EXPECT_EQ(player.GetPlayTimeMs(), 2500);
}

TEST_F(ReplayMgrTest, AnUnclosedRecordingTakesTheTimeOfItsNextToLastBlock)
{
    CReplayMgr replay;
    auto bytes = StartRecording(replay);
    for (std::uint32_t i = 1; i <= 50; ++i) {
        Record(replay, { { i * 10, kReplayFixedPacket } });
    }
    // Makes 1199 running calls, one short of the interval; the flush made at the start of the
    // recording does not count towards it.
    for (int call = 1; call < CReplayMgr::kFlushInterval; ++call) {
        replay.FlushHeader(CReplayMgr::kFlushRunning);
    }
    // Until the 1200th call the index was never written: the file cannot be read.
    CReplayMgr early;
    EXPECT_FALSE(early.OpenStorage(std::make_unique<ReplayMemoryStorage>(*bytes), CReplayMgr::kFileRead));
    replay.FlushHeader(CReplayMgr::kFlushRunning);
    Record(replay, { { 990, kReplayFixedPacket } }); // after the rewrite: not counted there
    // Copied while the recorder still has the file open, which leaves the bytes as a crash would.
    const ReplayBytes crashed = *bytes;

    CReplayMgr player;
    ASSERT_TRUE(player.OpenStorage(std::make_unique<ReplayMemoryStorage>(crashed), CReplayMgr::kFileRead));
    EXPECT_EQ(player.Head().magic, kReplayMagic);
    // This copy still marks the recording as open, which is why the reader works out the total
    // time itself instead of taking a stored one.
    EXPECT_EQ(player.Head().magicCopy, kReplayMagicOpen);
    EXPECT_EQ(player.Head().blockCount, 50u);
    // The rewritten header counts 50 packets, stamped 10 to 500. The 49th has 490, and the packet
    // at 990 was written after the count.
    EXPECT_EQ(player.Head().totalTimeMs, 490u);
}

TEST_F(ReplayMgrTest, RecordingKeepsOnlyTheMarkedPackets)
{
    CReplayMgr replay;
    StartRecording(replay);
    ReplayBytes login = kReplayLoginPacket;
    login[0] = 0x64;
    EXPECT_FALSE(replay.RecordPacket(login, CReplayMgr::kStampNow));
    EXPECT_TRUE(replay.RecordPacket(kReplayWindowRecord, CReplayMgr::kStampNow));
    EXPECT_TRUE(replay.RecordPacket(kReplayChatPacket, CReplayMgr::kStampNow));
    // Turning off the last of the seven options stops the chat packet that was accepted a moment
    // ago, while the fixed packet still goes through.
    const std::uint8_t noChat[] = { 1, 1, 1, 1, 1, 1, 0 };
    replay.SetRecordOptions(noChat);
    EXPECT_FALSE(replay.RecordPacket(kReplayChatPacket, CReplayMgr::kStampNow));
    EXPECT_TRUE(replay.RecordPacket(kReplayFixedPacket, CReplayMgr::kStampNow));
    EXPECT_FALSE(replay.RecordPacket(HexBytes("d6"), CReplayMgr::kStampNow));
    EXPECT_FALSE(replay.RecordPacket({}, CReplayMgr::kStampNow));

    // Only the two opening packets are kept, whatever else is stored.
    replay.StorePacketCopy(-1, kReplayFixedPacket);
    replay.StorePacketCopy(CReplayMgr::kMaxCopiedId + 1, kReplayFixedPacket);
    replay.StorePacketCopy(0x01D6, kReplayFixedPacket);
    replay.RecordInitialState();
    replay.SetMode(CReplayMgr::kIdle);
    replay.CloseFile();
    // Three packets were accepted above: the window record, one chat packet and one fixed packet.
    // The fourth is the stored copy of 0x01D6, written by RecordInitialState. The ids -1 and
    // kMaxCopiedId + 1 fall outside the range and add nothing.
    EXPECT_EQ(replay.Head().blockCount, 4u);
}

TEST_F(ReplayMgrTest, TheFirstWriteErrorEndsTheRecordingWithOneLine)
{
    CReplayMgr replay;
    // With a limit of 0 a write fails while StartRecording is still under way. The steps after it
    // run on a manager that has already given up, and must neither revive it nor report a second
    // time.
    auto bytes = StartRecording(replay, 0);
    EXPECT_EQ(replay.GetMode(), CReplayMgr::kIdle);
    EXPECT_FALSE(replay.IsFileOpen());
    ASSERT_EQ(s_lines.size(), 1u);
    EXPECT_NE(s_lines[0].find("Replay\\mem.rrf"), std::string::npos);
    EXPECT_EQ(s_lines[0].substr(s_lines[0].size() - 14), " (write error)");
    EXPECT_FALSE(replay.RecordPacket(kReplayFixedPacket, CReplayMgr::kStampNow));

    CReplayMgr later;
    // The header ends after 112 bytes of text head and magic, 250 of index, the snapshot section
    // and the header block.
    const std::size_t headerEnd = 362 + ReplaySection(1000, "state").size() + MakeReplayHeaderBlock({}).size();
    // Leaves room for one whole block, a 10-byte head and a 4-byte packet, plus 5 bytes. The
    // second packet therefore fails inside its own head.
    bytes = StartRecording(later, headerEnd + 10 + kReplayFixedPacket.size() + 5);
    EXPECT_EQ(later.GetMode(), CReplayMgr::kRecording);
    EXPECT_TRUE(later.RecordPacket(kReplayFixedPacket, CReplayMgr::kStampNow));
    EXPECT_FALSE(later.RecordPacket(kReplayFixedPacket, CReplayMgr::kStampNow));
    EXPECT_EQ(later.GetMode(), CReplayMgr::kIdle);
    EXPECT_EQ(s_lines.size(), 2u);
}

// Each case breaks a good three-packet file in one way; the reader refuses it or the playback
// ends cleanly where the damage begins.
struct SMalformedReplay {
    const char* name;
    std::function<void(ReplayBytes& file, const ReplayIndex& index)> damage;
    bool opens;
    std::size_t packetsHandedOut;
};

void ReplayPutU16(ReplayBytes& file, std::size_t at, std::uint16_t value)
{
    file[at] = static_cast<std::uint8_t>(value);
    file[at + 1] = static_cast<std::uint8_t>(value >> 8);
}
void ReplayPutU32(ReplayBytes& file, std::size_t at, std::uint32_t value)
{
    ReplayPutU16(file, at, static_cast<std::uint16_t>(value));
    ReplayPutU16(file, at + 2, static_cast<std::uint16_t>(value >> 16));
}
// The index starts at 112 with 10 bytes a slot, so slot 2 is at 132. Within a slot the kind is at
// +0, the length at +2 and the offset at +6.
std::size_t ReplaySlotAt(int slot)
{
    return 112 + 10 * static_cast<std::size_t>(slot);
}
// Changes a byte of a scrambled block from what it holds unscrambled to another value.
void ReplayChangeScrambled(ReplayBytes& file, std::size_t at, std::uint8_t was, std::uint8_t becomes)
{
    // Scrambling is an XOR with a key, so flipping the bits in which the two values differ changes
    // the plain byte without knowing the key. Going from 0xB6 to 0xB7 flips bit 0.
    file[at] ^= static_cast<std::uint8_t>(was ^ becomes);
}

// A data block has a 10-byte head, with the packet length at +8 in plain form, and then the
// scrambled packet. The first packet has 4 bytes, so the second block starts at +14, its length is
// at 14 + 8 and the chat packet's own length field at 14 + 12. Cutting 2 bytes off the file splits
// the last packet; cutting 8 leaves 6 bytes of its head. The expected count is the number of
// packets before the damage.
TEST_F(ReplayMgrTest, MalformedFilesFailCleanly)
{
    const ReplayBytes good = RecordFile({ { 10, kReplayFixedPacket }, { 20, kReplayChatPacket }, { 30, kReplayFixedPacket } });
    const SMalformedReplay cases[] = {
        { "good", [](ReplayBytes&, const ReplayIndex&) {}, true, 3 },
        { "wrong magic", [](ReplayBytes& f, const ReplayIndex&) { f[103] = 0x52; }, false, 0 },
        { "all-zero index", [](ReplayBytes& f, const ReplayIndex&) { std::fill(f.begin() + 112, f.begin() + 362, 0); },
            false, 0 },
        { "a kind above 24 ends the index before the header slot",
            [](ReplayBytes& f, const ReplayIndex&) { ReplayPutU16(f, ReplaySlotAt(1), kReplayIndexEndKind); }, false, 0 },
        { "header not beginning with 950",
            [](ReplayBytes& f, const ReplayIndex& i) { ReplayChangeScrambled(f, i[2].offset, 0xB6, 0xB7); }, false, 0 },
        { "header offset past the end",
            [](ReplayBytes& f, const ReplayIndex&) { ReplayPutU32(f, ReplaySlotAt(2) + 6, static_cast<std::uint32_t>(f.size() + 10)); },
            false, 0 },
        { "header length 2^32 - 1", [](ReplayBytes& f, const ReplayIndex&) { ReplayPutU32(f, ReplaySlotAt(2) + 2, 0xFFFFFFFF); },
            false, 0 },
        { "header record longer than its block",
            [](ReplayBytes& f, const ReplayIndex& i) { ReplayChangeScrambled(f, i[2].offset + 9, 0, 0x10); }, false, 0 },
        { "no data stream slot",
            [](ReplayBytes& f, const ReplayIndex&) { std::fill(f.begin() + 122, f.begin() + 132, 0); }, true, 0 },
        { "truncated last block", [](ReplayBytes& f, const ReplayIndex&) { f.resize(f.size() - 2); }, true, 2 },
        { "truncated last head", [](ReplayBytes& f, const ReplayIndex&) { f.resize(f.size() - 8); }, true, 2 },
        { "packet length 1",
            [](ReplayBytes& f, const ReplayIndex& i) { ReplayPutU16(f, i[1].offset + 14 + 8, 1); }, true, 1 },
        { "packet length 0",
            [](ReplayBytes& f, const ReplayIndex& i) { ReplayPutU16(f, i[1].offset + 8, 0); }, true, 0 },
        { "fixed id with another length",
            [](ReplayBytes& f, const ReplayIndex& i) {
                // Turns id 0x01D6 into 0x099B, which needs 8 bytes, while the block still holds 4.
                ReplayChangeScrambled(f, i[1].offset + 10, 0xD6, 0x9B);
                ReplayChangeScrambled(f, i[1].offset + 11, 0x01, 0x09);
            },
            true, 0 },
        { "variable id whose own length differs",
            [](ReplayBytes& f, const ReplayIndex& i) { ReplayChangeScrambled(f, i[1].offset + 14 + 12, 0x0A, 0x0B); }, true, 1 },
    };
    CReplayMgr probe;
    ASSERT_TRUE(probe.OpenStorage(std::make_unique<ReplayMemoryStorage>(good), CReplayMgr::kFileRead));
    // The offsets come from the undamaged file, since several of the damaged ones do not open at
    // all.
    const ReplayIndex index = probe.Index();
    for (const SMalformedReplay& c : cases) {
        SCOPED_TRACE(c.name);
        ReplayBytes file = good;
        c.damage(file, index);
        CReplayMgr replay;
        ASSERT_EQ(Load(replay, file), c.opens);
        if (!c.opens) {
            // A refused file must leave neither a head nor index entries behind, even when the
            // reader had got past some of them.
            EXPECT_EQ(replay.Head().blockCount, 0u);
            EXPECT_EQ(replay.FindIndexEntry(2), -1);
            continue;
        }
        // One second is well past the last stamp of 30 ms and well short of the 5000 ms total, so
        // a missing packet is due to the damage and not to the time.
        clock.AdvanceMs(1000);
        replay.Tick();
        EXPECT_EQ(Drain(replay).size(), c.packetsHandedOut);
        ReplayBytes packet;
        int id = 0;
        // Once stopped, the stream stays stopped: another read must not pick up again behind the
        // damage.
        EXPECT_FALSE(replay.ReadNextPacket(packet, id));
    }
}

TEST_F(ReplayMgrTest, SnapshotBlocksOutsideTheFileReadEmpty)
{
    ReplayBytes file = RecordFile({ { 10, kReplayFixedPacket } });
    CReplayMgr probe;
    ASSERT_TRUE(probe.OpenStorage(std::make_unique<ReplayMemoryStorage>(file), CReplayMgr::kFileRead));
    EXPECT_FALSE(probe.ReadIndexBlock(3).empty());
    EXPECT_TRUE(probe.ReadIndexBlock(0).empty());
    // The slots run from 0 to 24, so 25 is the first index outside the table; slot 0 is inside it
    // but was never filled.
    EXPECT_TRUE(probe.ReadIndexBlock(25).empty());
    // Slot 3 keeps its offset but claims a length of 0xFFFFFFFF. The file still opens, because the
    // header block is intact, and only this snapshot is lost: its block reads empty and its load
    // callback is not run.
    ReplayPutU32(file, ReplaySlotAt(3) + 2, 0xFFFFFFFF);
    CReplayMgr replay;
    int reads = 0;
    replay.RegisterSnapshot({ 3, 1000, {}, [&](std::span<const std::uint8_t>) { ++reads; } });
    ASSERT_TRUE(replay.OpenStorage(std::make_unique<ReplayMemoryStorage>(file), CReplayMgr::kFileRead));
    EXPECT_TRUE(replay.ReadIndexBlock(3).empty());
    EXPECT_FALSE(replay.ReadSnapshot(3));
    EXPECT_EQ(reads, 0);
}

} // namespace
